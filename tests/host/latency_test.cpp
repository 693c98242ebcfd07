#include "host_test.h"
#include "signal_run.h"
#include "signals.h"

#include <algorithm>

using namespace vantore::host;
using namespace vantore::test;
using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{
using Call = RecordingComponentHandler::Call;

constexpr float noiseLevel = 0.5f;
constexpr double silenceSeconds = 0.25; // the shifter fills with silence first
constexpr double burstSeconds = 1.0;
constexpr int envelopeWindow = 256;
constexpr double delayTolerance = 64.0;

bool latencyChangeAnnounced (PluginInstance& plugin)
{
    const auto restarts = plugin.handler().recordsOf (Call::restartComponent);
    return std::any_of (restarts.begin(), restarts.end(),
                        [] (const auto& r)
                        { return (r.flags & kLatencyChanged) != 0; });
}

/** Where the short-term RMS first reaches half the level that it holds once
    the burst is under way; -1 if it never does. */
int burstOnset (const std::vector<float>& samples, std::size_t steadyFrom)
{
    const auto numSamples = static_cast<int> (samples.size());
    const auto steadyLevel = rms (samples.data() + steadyFrom, numSamples - static_cast<int> (steadyFrom));
    return envelopeOnset (samples.data(), numSamples, envelopeWindow, steadyLevel);
}
} // namespace

class Latency : public PluginTest,
                public testing::WithParamInterface<double>
{
};

// A host delays every other track by the latency it reads, so the shifted
// output must lag the input by just that much.
TEST_P (Latency, HostReadsTheDelayMeasuredOnTheOutput)
{
    const ProcessingSetup setup {GetParam(), 512, SpeakerArr::kStereo};
    ASSERT_TRUE (plugin->startProcessing (setup));

    const auto latency = static_cast<double> (plugin->processor().getLatencySamples());
    EXPECT_GT (latency, 0.0);
    EXPECT_TRUE (bundle.host().runUntil ([&]
                                         { return latencyChangeAnnounced (*plugin); },
                                         std::chrono::milliseconds (200)))
        << "the host was not asked to read the latency again";

    const auto burstStart = static_cast<std::int64_t> (silenceSeconds * setup.sampleRate);
    SignalRun run (*plugin, setup, [burstStart] (int channel, std::int64_t n)
                   { return n < burstStart ? 0.0f : whiteNoiseSample (channel, n, noiseLevel); });
    ASSERT_TRUE (run.runSeconds (silenceSeconds + burstSeconds));

    // Late enough in the burst for the output to have settled, whatever the delay.
    const auto steadyFrom = static_cast<std::size_t> ((silenceSeconds + 0.6 * burstSeconds) * setup.sampleRate);

    for (int ch = 0; ch < run.numChannels(); ++ch)
    {
        SCOPED_TRACE (testing::Message() << "channel " << ch);
        const auto inputOnset = burstOnset (run.input (ch), steadyFrom);
        const auto outputOnset = burstOnset (run.output (ch), steadyFrom);
        ASSERT_GE (inputOnset, 0);
        ASSERT_GE (outputOnset, 0) << "the burst never came out";

        const auto measured = static_cast<double> (outputOnset - inputOnset);
        EXPECT_NEAR (measured, latency, delayTolerance) << "measured " << measured << ", reported " << latency;
        RecordProperty ("latency", static_cast<int> (latency));
        RecordProperty ("measuredDelay" + std::to_string (ch), static_cast<int> (measured));
    }
}

INSTANTIATE_TEST_SUITE_P (Processing, Latency, testing::Values (44100.0, 48000.0),
                          [] (const testing::TestParamInfo<double>& p)
                          { return "At" + std::to_string (static_cast<int> (p.param)) + "Hz"; });
