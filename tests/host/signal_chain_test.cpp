/*
 * Feeds a 440 Hz sine through the plug-in and checks the volume and pitch stages by what comes
 * out. The volume test runs two instances in step, queues a change to one of them, and divides
 * their outputs sample by sample to recover the gain, which it compares with a ramp computed here.
 * The pitch test uses one instance and compares the strongest output frequency before and after
 * new source and target frequencies are queued. Both tests warm up first, so that the shifter's
 * start does not enter the measurement.
 */
#include "host_test.h"
#include "parameter_values.h"
#include "plugin_ids.h"
#include "signal_run.h"
#include "signals.h"

#include <cmath>

using namespace vantore::host;
using namespace vantore::test;
using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{
constexpr double inputFrequency = 440.0;
constexpr float inputLevel = 0.5f;
constexpr double warmUpSeconds = 0.5;
constexpr int analysisLength = 16384;
constexpr double relativeFrequencyTolerance = 1.0e-3;

// The rate is captured by value because the returned source outlives this call. The channel is
// ignored, so each channel gets the same sine, and the phase follows from the sample index n
// alone.
SignalRun::Source inputSine (double sampleRate)
{
    return [sampleRate] (int, std::int64_t n)
    { return sineSample (inputFrequency, sampleRate, n, inputLevel); };
}

/** The gains of a linear ramp from 1 to target over `steps` samples, one per
    sample from its first on, taken step by step in single precision as the
    ramp itself takes them, then held at the target. */
std::vector<float> rampGains (float target, int steps, std::size_t length)
{
    std::vector<float> gains;
    auto current = 1.0f;
    // For -6 dB over 9600 steps this is (0.5012 - 1) / 9600, about -0.000052 per sample.
    const auto increment = (target - current) / static_cast<float> (steps);

    for (std::size_t i = 0; i < length; ++i)
    {
        // Sample i has taken i + 1 steps, so the first sample is already one increment away from
        // 1. With 9600 steps, sample 9599 is set to the target itself, which drops the rounding
        // error gathered by the additions.
        current = static_cast<int> (i) + 1 < steps ? current + increment : target;
        gains.push_back (current);
    }

    return gains;
}
} // namespace

//==============================================================================
struct VolumeRamp
{
    const char* name;
    double sampleRate;
    int steps; // a fifth of a second
    // Where in the block the change is queued. The expected gains do not depend on it.
    int32 offset;
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the struct's
// raw bytes.
void PrintTo (const VolumeRamp& r, std::ostream* os)
{
    *os << r.name;
}

class VolumeRamps : public PluginTest,
                    public testing::WithParamInterface<VolumeRamp>
{
};

// Two instances fed the same sine, one of them given -6 dB with a block: the
// shifter is deterministic, so sample by sample the ratio of the outputs is the
// gain that the volume change applied.
TEST_P (VolumeRamps, QueuedVolumeChangeRampsTheGainOverAFifthOfASecond)
{
    const auto& ramp = GetParam();
    const ProcessingSetup setup {ramp.sampleRate, 512, SpeakerArr::kStereo};
    constexpr double decibels = -6.0;
    const auto targetGain = std::pow (10.0f, static_cast<float> (decibels) * 0.05f);

    PluginInstance reference (bundle);
    ASSERT_TRUE (reference.ready());
    ASSERT_TRUE (plugin->startProcessing (setup));
    ASSERT_TRUE (reference.startProcessing (setup));

    SignalRun changed (*plugin, setup, inputSine (setup.sampleRate));
    SignalRun unchanged (reference, setup, inputSine (setup.sampleRate));

    ASSERT_TRUE (changed.runSeconds (warmUpSeconds));
    ASSERT_TRUE (unchanged.runSeconds (warmUpSeconds));

    // Index of the first sample after the warm-up; the change is queued with the run that begins
    // here, so gains[0] belongs to this sample.
    const auto start = static_cast<std::size_t> (changed.position());
    // The 2048 samples past the ramp check that the gain then stays at the target.
    const auto length = static_cast<std::size_t> (ramp.steps) + 2048;

    ASSERT_TRUE (changed.run (static_cast<std::int64_t> (length), [&] (ParameterChanges& c)
                              { c.add (ids::volume, normalised::volume (decibels), ramp.offset); }));
    ASSERT_TRUE (unchanged.run (static_cast<std::int64_t> (length)));

    // Below this the ratio says little about the gain.
    constexpr float audible = 0.01f;
    constexpr double gainTolerance = 1.0e-5; // a twentieth of one ramp step

    for (int ch = 0; ch < changed.numChannels(); ++ch)
    {
        SCOPED_TRACE (testing::Message() << "channel " << ch);
        const auto& a = changed.output (ch);
        const auto& b = unchanged.output (ch);

        // Exact equality is intended: the ratio below is a gain only if both instances produce
        // identical samples until the change.
        ASSERT_TRUE (std::equal (a.begin(), a.begin() + static_cast<std::ptrdiff_t> (start), b.begin()))
            << "the two instances differ before the change";

        const auto gains = rampGains (targetGain, ramp.steps, length);
        std::size_t compared = 0, mismatches = 0;

        for (std::size_t i = 0; i < length; ++i)
        {
            const auto unscaled = b[start + i];

            // Near the sine's zero crossings the divisor is tiny, and rounding in the samples
            // would swamp the ratio.
            if (std::abs (unscaled) < audible)
                continue;

            ++compared;
            const auto gain = static_cast<double> (a[start + i]) / static_cast<double> (unscaled);

            // Each mismatch is counted, but only the first five are printed, since a wrong ramp
            // could fail at thousands of samples.
            if (std::abs (gain - static_cast<double> (gains[i])) > gainTolerance && mismatches++ < 5)
                ADD_FAILURE() << "sample " << i << " after the change has gain " << gain << ", expected " << gains[i];
        }

        EXPECT_EQ (mismatches, 0u);
        // Without this a silent output would pass, as each sample would be skipped and no mismatch
        // counted.
        EXPECT_GT (compared, length / 2);
    }
}

// The client applies a queue's last point before the block, whatever its offset.
INSTANTIATE_TEST_SUITE_P (SignalChain, VolumeRamps,
                          testing::Values (VolumeRamp {"At48kHz", 48000.0, 9600, 0},
                                           VolumeRamp {"At44k1Hz", 44100.0, 8820, 0},
                                           VolumeRamp {"PointLateInTheBlock", 48000.0, 9600, 300}),
                          [] (const testing::TestParamInfo<VolumeRamp>& p)
                          { return std::string (p.param.name); });

//==============================================================================
struct PitchChange
{
    const char* name;
    double source, target;
};

void PrintTo (const PitchChange& c, std::ostream* os)
{
    *os << c.name;
}

class PitchChanges : public PluginTest,
                     public testing::WithParamInterface<PitchChange>
{
};

TEST_P (PitchChanges, QueuedFrequenciesMoveThePitchByTheirRatio)
{
    const auto& change = GetParam();
    const ProcessingSetup setup {48000.0, 512, SpeakerArr::kStereo};

    ASSERT_TRUE (plugin->startProcessing (setup));
    SignalRun run (*plugin, setup, inputSine (setup.sampleRate));

    // Asks for the output afresh on each call, as the recording grows between runs. The count must
    // not exceed the position, or the pointer would fall before the first sample.
    const auto frequencyOfTheLast = [&] (int count)
    {
        // Anywhere below Nyquist: the strongest partial is the shifted sine.
        return estimateFrequency (run.output (1).data() + run.position() - count, count,
                                  setup.sampleRate, 0.0, 0.5 * setup.sampleRate);
    };

    // The analysis window of 16384 samples lasts about 0.341 s at 48 kHz, so the extra 0.35 s
    // keeps it clear of the first half second.
    ASSERT_TRUE (run.runSeconds (warmUpSeconds + 0.35));
    // A new instance shifts from 440 to 432, so the 440 Hz input is expected at 432 Hz, within
    // 0.432 Hz.
    const auto before = inputFrequency * 432.0 / 440.0;
    EXPECT_NEAR (frequencyOfTheLast (analysisLength), before, before * relativeFrequencyTolerance);

    ASSERT_TRUE (run.runSeconds (warmUpSeconds, [&] (ParameterChanges& c)
                                 {
                                     c.add (ids::sourceFrequency, normalised::frequency (change.source));
                                     c.add (ids::targetFrequency, normalised::frequency (change.target)); }));
    // The window measured next is exactly this run, so the half second in which the pitch moves
    // stays out of it.
    ASSERT_TRUE (run.run (analysisLength));

    // From 380 to 460, for example, the input should come out at 440 * 460 / 380, about 532.6 Hz.
    const auto after = inputFrequency * change.target / change.source;
    EXPECT_NEAR (frequencyOfTheLast (analysisLength), after, after * relativeFrequencyTolerance);
}

INSTANTIATE_TEST_SUITE_P (SignalChain, PitchChanges,
                          testing::Values (PitchChange {"UpFrom380To460", 380.0, 460.0},
                                           PitchChange {"DownFrom460To380", 460.0, 380.0},
                                           PitchChange {"BaroqueToModern", 415.0, 440.0},
                                           PitchChange {"NoShift", 440.0, 440.0}),
                          [] (const testing::TestParamInfo<PitchChange>& p)
                          { return std::string (p.param.name); });
