#include "host_test.h"
#include "parameter_values.h"
#include "plugin_ids.h"
#include "signal_run.h"
#include "signals.h"

#include <cmath>
#include <optional>

using namespace vantore::host;
using namespace vantore::test;
using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{
using Call = RecordingComponentHandler::Call;

constexpr double normalisedTolerance = 1.0e-6;
constexpr double inputFrequency = 440.0;
constexpr float inputLevel = 0.5f;

// Long enough for the shifter to fill and for the audio from before a
// change to have left it.
constexpr double warmUpSeconds = 0.5;
constexpr int analysisLength = 16384;

// Loose: it tells the presets apart (their ratios differ by 0.5 % and more),
// not the shifter's accuracy.
constexpr double relativeFrequencyTolerance = 1.0e-3;

struct Preset
{
    double source, target;
};

constexpr Preset presets[] {
    {440, 432},
    {440, 430},
    {440, 415},
    {444, 440},
    {444, 432},
    {430, 440},
    {430, 432},
    {415, 440},
    {415, 432},
    {432, 440},
};

const ProcessingSetup setup {48000.0, 512, SpeakerArr::kStereo};

float inputSine (int, std::int64_t n)
{
    return sineSample (inputFrequency, setup.sampleRate, n, inputLevel);
}

/** The frequency of the strongest partial anywhere below Nyquist in the
    analysisLength samples from `from` on: the shifted sine. */
double strongestFrequency (const std::vector<float>& samples, std::size_t from)
{
    return estimateFrequency (samples.data() + from, analysisLength, setup.sampleRate, 0.0, 0.5 * setup.sampleRate);
}

/** Starts processing and measures the frequency that a 440 Hz sine comes out at. */
testing::AssertionResult measureOutputFrequency (PluginInstance& plugin, double& frequency)
{
    if (auto result = plugin.startProcessing (setup); !result)
        return result;

    SignalRun run (plugin, setup, inputSine);

    if (auto result = run.runSeconds (warmUpSeconds); !result)
        return result;

    const auto from = static_cast<std::size_t> (run.position());

    if (auto result = run.run (analysisLength); !result)
        return result;

    frequency = strongestFrequency (run.output (0), from);
    return plugin.stopProcessing();
}

testing::AssertionResult soundsAt (PluginInstance& plugin, double expected)
{
    double measured = 0.0;

    if (auto result = measureOutputFrequency (plugin, measured); !result)
        return result;

    if (std::abs (measured - expected) <= expected * relativeFrequencyTolerance)
        return testing::AssertionSuccess() << measured << " Hz";

    return testing::AssertionFailure() << "the 440 Hz input comes out at " << measured << " Hz, expected " << expected << " Hz";
}

double shiftedInput (const Preset& preset)
{
    return inputFrequency * preset.target / preset.source;
}

std::vector<ParamID> editedParameters (PluginInstance& plugin)
{
    std::vector<ParamID> result;

    for (const auto& record : plugin.handler().recordsOf (Call::performEdit))
        result.push_back (record.id);

    return result;
}
} // namespace

//==============================================================================
struct ProgramChoice
{
    const char* name;
    std::optional<ParamValue> before; // a program selected first, so that the choice differs from it
    ParamValue value;
    int index;
};

void PrintTo (const ProgramChoice& c, std::ostream* os)
{
    *os << c.name;
}

class ProgramChoices : public PluginTest,
                       public testing::WithParamInterface<ProgramChoice>
{
};

// The client maps the normalised value to min (trunc (v * 10), 9) and applies
// that preset when it differs from the current one.
TEST_P (ProgramChoices, ControllerSelectsThePresetForTheComponent)
{
    const auto& choice = GetParam();
    const auto& preset = presets[choice.index];
    auto& controller = plugin->controller();

    if (choice.before)
    {
        ASSERT_EQ (controller.setParamNormalized (ids::program, *choice.before), kResultTrue);
    }

    plugin->handler().clear();
    ASSERT_EQ (controller.setParamNormalized (ids::program, choice.value), kResultTrue);

    EXPECT_NEAR (controller.getParamNormalized (ids::sourceFrequency), normalised::frequency (preset.source), normalisedTolerance);
    EXPECT_NEAR (controller.getParamNormalized (ids::targetFrequency), normalised::frequency (preset.target), normalisedTolerance);
    EXPECT_NEAR (controller.getParamNormalized (ids::volume), normalised::volume (0.0), normalisedTolerance);

    // The preset's writes reach the host as edits of the two frequencies.
    EXPECT_EQ (editedParameters (*plugin), (std::vector<ParamID> {ids::sourceFrequency, ids::targetFrequency}));

    EXPECT_TRUE (soundsAt (*plugin, shiftedInput (preset)));
}

INSTANTIATE_TEST_SUITE_P (Programs, ProgramChoices,
                          testing::Values (ProgramChoice {"ZeroAfterFive", 0.5, 0.0, 0},
                                           ProgramChoice {"PointThreeFive", std::nullopt, 0.35, 3},
                                           ProgramChoice {"PointNineFive", std::nullopt, 0.95, 9},
                                           ProgramChoice {"One", std::nullopt, 1.0, 9}),
                          [] (const testing::TestParamInfo<ProgramChoice>& p)
                          { return std::string (p.param.name); });

using ProgramSelection = PluginTest;

// The index is compared with the current program, not the frequencies with the
// preset's: a moved frequency stays where it was moved.
TEST_F (ProgramSelection, SameIndexAgainAppliesNothing)
{
    auto& controller = plugin->controller();
    constexpr double movedSource = 450.0;

    ASSERT_EQ (controller.setParamNormalized (ids::program, 0.35), kResultTrue);
    ASSERT_EQ (controller.setParamNormalized (ids::sourceFrequency, normalised::frequency (movedSource)), kResultTrue);
    plugin->handler().clear();

    ASSERT_EQ (controller.setParamNormalized (ids::program, 0.39), kResultTrue);

    EXPECT_TRUE (editedParameters (*plugin).empty());
    EXPECT_NEAR (controller.getParamNormalized (ids::sourceFrequency), normalised::frequency (movedSource), normalisedTolerance);
    EXPECT_NEAR (controller.getParamNormalized (ids::targetFrequency), normalised::frequency (presets[3].target), normalisedTolerance);
    EXPECT_TRUE (soundsAt (*plugin, shiftedInput ({movedSource, presets[3].target})));
}

// With the audio the program parameter only moves: no preset is applied,
// neither on the audio thread nor later on the message thread.
TEST_F (ProgramSelection, ProgramChangeInTheProcessingQueueSelectsNothing)
{
    ASSERT_TRUE (plugin->startProcessing (setup));
    SignalRun run (*plugin, setup, inputSine);
    plugin->handler().clear();

    ASSERT_TRUE (run.run (setup.maxBlockSize, [] (ParameterChanges& changes)
                          { changes.add (ids::program, 0.35); }));

    // A preset applied on the audio thread would come back with the block as
    // changes of the two frequencies.
    auto& reported = run.lastOutputChanges();
    EXPECT_EQ (reported.lastValueOf (ids::sourceFrequency), std::nullopt);
    EXPECT_EQ (reported.lastValueOf (ids::targetFrequency), std::nullopt);

    // Whatever the client still has to deliver to the message thread.
    bundle.host().runUntil ([]
                            { return false; },
                            std::chrono::milliseconds (50));

    EXPECT_TRUE (editedParameters (*plugin).empty());
    EXPECT_NEAR (plugin->controller().getParamNormalized (ids::sourceFrequency), normalised::frequency (presets[0].source), normalisedTolerance);
    EXPECT_NEAR (plugin->controller().getParamNormalized (ids::targetFrequency), normalised::frequency (presets[0].target), normalisedTolerance);

    ASSERT_TRUE (run.runSeconds (warmUpSeconds));
    const auto from = static_cast<std::size_t> (run.position());
    ASSERT_TRUE (run.run (analysisLength));

    const auto measured = strongestFrequency (run.output (0), from);
    const auto expected = shiftedInput (presets[0]);
    EXPECT_NEAR (measured, expected, expected * relativeFrequencyTolerance) << "program 3 would give " << shiftedInput (presets[3]);
}
