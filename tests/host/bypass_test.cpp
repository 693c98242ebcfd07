#include "host_test.h"
#include "plugin_ids.h"
#include "signal_run.h"
#include "signals.h"

#include <cstring>

using namespace vantore::host;
using namespace vantore::test;
using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{
constexpr float noiseLevel = 0.5f;

float inputNoise (int channel, std::int64_t n)
{
    return whiteNoiseSample (channel, n, noiseLevel);
}

bool sameBits (float a, float b)
{
    return std::memcmp (&a, &b, sizeof (float)) == 0;
}

/** Success if every sample of output[from, from + count) is the input of
    `latency` samples earlier, bit for bit, and silence before the input began. */
testing::AssertionResult isDelayedInput (const std::vector<float>& input, const std::vector<float>& output,
                                         std::size_t from, std::size_t count, std::size_t latency)
{
    for (auto i = from; i < from + count; ++i)
    {
        const auto expected = i >= latency ? input[i - latency] : 0.0f;

        if (!sameBits (output[i], expected))
            return testing::AssertionFailure() << "sample " << i << " is " << output[i] << ", expected " << expected
                                               << (i >= latency ? " (the input at " + std::to_string (i - latency) + ")" : " (silence)");
    }

    return testing::AssertionSuccess();
}
} // namespace

struct BypassPattern
{
    const char* name;
    ProcessingSetup setup;
    std::vector<std::pair<int, bool>> runs; // blocks, and whether they are bypassed
};

void PrintTo (const BypassPattern& p, std::ostream* os)
{
    *os << p.name;
}

class BypassPatterns : public PluginTest,
                       public testing::WithParamInterface<BypassPattern>
{
};

// Bypass switched through the processing queue. The dry signal is delayed by
// the latency the host compensates, and the delay is fed while processing too,
// so a bypassed block continues the input where the processed one left it.
TEST_P (BypassPatterns, BypassedBlocksAreTheInputDelayedByTheLatency)
{
    const auto& pattern = GetParam();
    ASSERT_TRUE (plugin->startProcessing (pattern.setup));
    const auto latency = static_cast<std::size_t> (plugin->processor().getLatencySamples());

    SignalRun run (*plugin, pattern.setup, inputNoise);
    bool bypassed = false;
    int bypassedBlocks = 0;

    for (const auto& [blocks, bypass] : pattern.runs)
    {
        for (int b = 0; b < blocks; ++b)
        {
            const auto from = static_cast<std::size_t> (run.position());
            SignalRun::Changes changes;

            if (bypass != bypassed)
                changes = [on = bypass] (ParameterChanges& c) { c.add (ids::bypass, on ? 1.0 : 0.0); };

            ASSERT_TRUE (run.run (pattern.setup.maxBlockSize, changes));
            bypassed = bypass;

            if (!bypass)
                continue;

            ++bypassedBlocks;

            for (int ch = 0; ch < run.numChannels(); ++ch)
                ASSERT_TRUE (isDelayedInput (run.input (ch), run.output (ch), from,
                                             static_cast<std::size_t> (pattern.setup.maxBlockSize), latency))
                    << "channel " << ch << ", latency " << latency;
        }
    }

    EXPECT_GT (bypassedBlocks, 0);
}

INSTANTIATE_TEST_SUITE_P (Bypass, BypassPatterns,
                          testing::Values (BypassPattern {"StereoToggledWhileProcessing", {48000.0, 512, SpeakerArr::kStereo}, {{8, false}, {6, true}, {4, false}, {4, true}}},
                                           BypassPattern {"MonoBlocksShorterThanTheLatency", {44100.0, 64, SpeakerArr::kMono}, {{60, false}, {50, true}, {3, false}, {40, true}}},
                                           BypassPattern {"BypassedFromTheFirstBlock", {48000.0, 256, SpeakerArr::kStereo}, {{20, true}}}),
                          [] (const testing::TestParamInfo<BypassPattern>& p)
                          { return std::string (p.param.name); });
