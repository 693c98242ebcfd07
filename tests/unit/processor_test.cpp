/*
 * Checks the processor from the host's side: its fixed answers, the bus layouts it takes, the
 * three parameters with their texts, and the gain that the volume produces. Most tests walk a
 * table of cases and name the failing row in the message. Gain is measured, not queried: gainAfter
 * sends ones through processBlock, so the last output sample is the gain itself. That relies on
 * the processor being unprepared and on the block being long enough for the volume ramp to finish.
 */
#include "processor.h"

#include "comma_locale.h"

#include <gtest/gtest.h>

namespace
{

using Set = juce::AudioChannelSet;

// The order of the sets is the bus order, with the main bus first. An empty vector gives a layout
// with no bus at all in that direction, which differs from one disabled bus.
juce::AudioProcessor::BusesLayout layoutOf (std::vector<Set> inputs, std::vector<Set> outputs)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.addArray (inputs.data(), static_cast<int> (inputs.size()));
    layout.outputBuses.addArray (outputs.data(), static_cast<int> (outputs.size()));
    return layout;
}

TEST (ProcessorIdentity, AnswersAsTheHostExpects)
{
    vantore::Processor processor;

    EXPECT_EQ (processor.getName(), "VanTore");
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_FALSE (processor.isMidiEffect());
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_FALSE (processor.supportsDoublePrecisionProcessing());
    EXPECT_EQ (processor.getBypassParameter(), nullptr);
}

TEST (ProcessorIdentity, HasOneStereoInputAndOutputBusThatCannotBeAddedToOrRemoved)
{
    vantore::Processor processor;

    ASSERT_EQ (processor.getBusCount (true), 1);
    ASSERT_EQ (processor.getBusCount (false), 1);
    EXPECT_EQ (processor.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (processor.getBus (true, 0)->getDefaultLayout(), Set::stereo());
    EXPECT_EQ (processor.getBus (false, 0)->getDefaultLayout(), Set::stereo());
    EXPECT_TRUE (processor.getBus (true, 0)->isEnabledByDefault());
    EXPECT_TRUE (processor.getBus (false, 0)->isEnabledByDefault());
    // The flag is true for inputs and false for outputs, so adding is asked about inputs and
    // removing about outputs.
    EXPECT_FALSE (processor.canAddBus (true));
    EXPECT_FALSE (processor.canRemoveBus (false));
}

TEST (ProcessorIdentity, CreatePluginFilterMakesIndependentProcessors)
{
    // The factory function hands over a raw pointer that the caller must delete.
    std::unique_ptr<juce::AudioProcessor> a (createPluginFilter());
    std::unique_ptr<juce::AudioProcessor> b (createPluginFilter());

    ASSERT_NE (dynamic_cast<vantore::Processor*> (a.get()), nullptr);
    ASSERT_NE (dynamic_cast<vantore::Processor*> (b.get()), nullptr);

    // Parameter 0 is the source frequency, whose default is (440 - 380) / 80 = 0.75 normalised. If
    // the two instances shared state, the second would also read 1.0.
    a->getParameters()[0]->setValueNotifyingHost (1.0f);
    EXPECT_EQ (a->getParameters()[0]->getValue(), 1.0f);
    EXPECT_NE (b->getParameters()[0]->getValue(), 1.0f);
}

struct LayoutCase
{
    const char* name;
    juce::AudioProcessor::BusesLayout layout;
    bool accepted;
};

TEST (ProcessorBusLayouts, AcceptsExactlyMonoToMonoAndStereoToStereo)
{
    // The accepted rows have the same mono or stereo set on the first bus of both directions.
    // Equality alone is not enough, as the disabled and LCR rows show, and neither is a channel
    // count of two, as left with centre against left-right shows. Buses after the first do not
    // affect the answer, even when they differ.
    const std::vector<LayoutCase> cases {
        { "mono to mono", layoutOf ({ Set::mono() }, { Set::mono() }), true },
        { "stereo to stereo", layoutOf ({ Set::stereo() }, { Set::stereo() }), true },
        { "mono to stereo", layoutOf ({ Set::mono() }, { Set::stereo() }), false },
        { "stereo to mono", layoutOf ({ Set::stereo() }, { Set::mono() }), false },
        { "both disabled", layoutOf ({ Set::disabled() }, { Set::disabled() }), false },
        { "no buses at all", layoutOf ({}, {}), false },
        { "no input bus", layoutOf ({}, { Set::stereo() }), false },
        { "LCR to LCR", layoutOf ({ Set::createLCR() }, { Set::createLCR() }), false },
        { "5.1 to 5.1", layoutOf ({ Set::create5point1() }, { Set::create5point1() }), false },
        { "stereo with extra buses", layoutOf ({ Set::stereo(), Set::mono() }, { Set::stereo(), Set::create5point1() }), true },
        { "left-right versus a different pair", layoutOf ({ Set::stereo() }, { Set::channelSetWithChannels ({ juce::AudioChannelSet::left, juce::AudioChannelSet::centre }) }), false },
    };

    vantore::Processor processor;

    for (const auto& c : cases)
        EXPECT_EQ (processor.isBusesLayoutSupported (c.layout), c.accepted) << c.name;
}

TEST (ProcessorBusLayouts, HostCanSwitchBetweenMonoAndStereo)
{
    vantore::Processor processor;

    EXPECT_TRUE (processor.setBusesLayout (layoutOf ({ Set::mono() }, { Set::mono() })));
    EXPECT_EQ (processor.getTotalNumInputChannels(), 1);
    EXPECT_TRUE (processor.setBusesLayout (layoutOf ({ Set::stereo() }, { Set::stereo() })));
    EXPECT_EQ (processor.getTotalNumOutputChannels(), 2);
    // A refused layout must leave the last accepted one in force, so the output stays at two
    // channels.
    EXPECT_FALSE (processor.setBusesLayout (layoutOf ({ Set::mono() }, { Set::stereo() })));
    EXPECT_EQ (processor.getTotalNumOutputChannels(), 2);
}

//==============================================================================
struct ParameterCase
{
    const char* id;
    const char* name;
    // These are in real units, Hz or dB; the host sees the same range as 0 to 1.
    float start, end, defaultValue;
    const char* label;
    const char* defaultText;
    // The texts for normalised 0 and 1, the two ends of the range.
    const char* startText;
    const char* endText;
};

// The row position is the parameter index that hosts and the other tests rely on, so the order
// matters. Only the volume's texts carry a unit, in line with its label.
const ParameterCase parameterCases[] {
    { "source-a4-frequency", "Source A4 Frequency", 380.0f, 460.0f, 440.0f, "", "440.0", "380.0", "460.0" },
    { "target-a4-frequency", "Target A4 Frequency", 380.0f, 460.0f, 432.0f, "", "432.0", "380.0", "460.0" },
    { "volume-db", "Volume", -60.0f, 12.0f, 0.0f, "dB", "0.0 dB", "-60.0 dB", "12.0 dB" },
};

TEST (ProcessorParameters, LayoutHoldsTheThreeParametersInOrder)
{
    vantore::Processor processor;
    const auto& all = processor.getParameters();
    ASSERT_EQ (all.size(), 3);

    for (int i = 0; i < 3; ++i)
    {
        const auto& expected = parameterCases[i];
        SCOPED_TRACE (expected.id);

        auto* p = dynamic_cast<juce::AudioParameterFloat*> (all[i]);
        ASSERT_NE (p, nullptr);
        // AudioParameterFloat makes its overrides of getDefaultValue and getText private, so they
        // are called through the base class, where they are public and work on normalised values.
        const juce::AudioProcessorParameter& asHostSeesIt = *p;
        EXPECT_EQ (p->getParameterID(), expected.id);
        EXPECT_EQ (p->getVersionHint(), 1);
        EXPECT_EQ (p->getName (1024), expected.name);
        EXPECT_EQ (p->getLabel(), expected.label);
        EXPECT_EQ (p->range.start, expected.start);
        EXPECT_EQ (p->range.end, expected.end);
        EXPECT_FLOAT_EQ (p->range.interval, 0.1f);
        // A skew of 1 keeps the mapping linear, so a normalised 0.5 is 420 Hz for a frequency and
        // -24 dB for the volume.
        EXPECT_EQ (p->range.skew, 1.0f);
        EXPECT_FALSE (p->range.symmetricSkew);
        EXPECT_EQ (p->get(), expected.defaultValue);
        // For the volume this is (0 + 60) / 72 = 0.8333, and for the target frequency (432 - 380)
        // / 80 = 0.65.
        EXPECT_FLOAT_EQ (asHostSeesIt.getDefaultValue(), p->convertTo0to1 (expected.defaultValue));
        EXPECT_EQ (p->getCategory(), juce::AudioProcessorParameter::genericParameter);
        EXPECT_TRUE (p->isAutomatable());
        EXPECT_FALSE (p->isMetaParameter());
        EXPECT_FALSE (p->isOrientationInverted());

        EXPECT_EQ (p->getCurrentValueAsText(), expected.defaultText);
        EXPECT_EQ (asHostSeesIt.getText (0.0f, 1024), expected.startText);
        EXPECT_EQ (asHostSeesIt.getText (1.0f, 1024), expected.endText);
        // The tree's own copy of the value, which is in real units, must start at the same default
        // as the parameter.
        EXPECT_EQ (*processor.params.getRawParameterValue (expected.id), expected.defaultValue);
    }
}

struct TextCase
{
    const char* id;
    float value;
    const char* text;
};

TEST (ProcessorParameters, ValueTextsHaveOneDecimalWhateverTheLocale)
{
    // Held until the test ends, so the processor is both built and asked for its texts under this
    // locale.
    const vantore::test::ScopedCommaDecimalLocale commaLocale;

    // 459.95 must read 460.0: the value goes to the nearest tenth and is not cut to 459.9.
    const TextCase cases[] {
        { "source-a4-frequency", 440.1f, "440.1" },
        { "target-a4-frequency", 380.0f, "380.0" },
        { "source-a4-frequency", 459.95f, "460.0" },
        { "volume-db", -0.1f, "-0.1 dB" },
        { "volume-db", -60.0f, "-60.0 dB" },
        { "volume-db", 12.0f, "12.0 dB" },
    };

    vantore::Processor processor;

    for (const auto& c : cases)
    {
        auto* p = processor.params.getParameter (c.id);
        // The host asks for texts of at most 128 characters; a short limit is ignored.
        EXPECT_EQ (p->getText (p->convertTo0to1 (c.value), 2), c.text) << c.id << " " << c.value;
    }
}

TEST (ProcessorParameters, HostTextEntryReadsTheLeadingNumberAndSnapsToTheGrid)
{
    // Here the text is the input and the value is the expected result. Numbers outside the range
    // stop at its ends, so 40 dB gives 12, 1000 gives 460 and -5 gives 380, while 441.23 snaps to
    // the 0.1 grid as 441.2. A unit after the number is ignored.
    const TextCase cases[] {
        { "volume-db", -6.0f, "-6 dB" },
        { "volume-db", 0.0f, "0.0 dB" },
        { "volume-db", 12.0f, "40 dB" },
        { "source-a4-frequency", 441.2f, "441.23" },
        { "source-a4-frequency", 460.0f, "1000" },
        { "target-a4-frequency", 440.0f, "440.0" },
        { "target-a4-frequency", 380.0f, "-5" },
    };

    vantore::Processor processor;

    for (const auto& c : cases)
    {
        auto* p = processor.params.getParameter (c.id);
        // The tolerance allows for rounding on the way through the normalised value and is far
        // below the 0.1 grid step.
        EXPECT_NEAR (p->convertFrom0to1 (p->getValueForText (c.text)), c.value, 1.0e-4f) << c.id << " " << c.text;
    }
}

//==============================================================================
/** Runs `samples` samples of ones through a processor that has not been
    prepared (so nothing is shifted) and returns the gain of the last sample.
*/
float gainAfter (vantore::Processor& processor, int samples)
{
    juce::AudioBuffer<float> buffer (2, samples);
    juce::MidiBuffer midi;

    for (int ch = 0; ch < 2; ++ch)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), 1.0f, samples);

    // Everything goes in as one block, so the ramp's progress depends on the sample count alone.
    // The count must be at least 1 for a last sample to exist.
    processor.processBlock (buffer, midi);
    return buffer.getSample (0, samples - 1);
}

TEST (ProcessorParameters, VolumeSetsTheLinearGain)
{
    struct GainCase
    {
        float decibels;
        float gain;
    };

    // Within the range the gain is 10^(dB / 20), so -6 dB gives 0.5012. The parameter's lowest
    // value, -60 dB, is still 0.001 and not silence; -100 dB and NaN have to give zero.
    const GainCase cases[] {
        { 0.0f, 1.0f },
        { 12.0f, 3.981072f },
        { -60.0f, 0.001f },
        { -6.0f, 0.5011872f },
        { -100.0f, 0.0f },
        { std::numeric_limits<float>::quiet_NaN(), 0.0f },
    };

    for (const auto& c : cases)
    {
        // A new processor per case makes the ramps start from the same gain, not from the previous
        // case's. The 8820 samples are 0.2 seconds at 44100 Hz.
        vantore::Processor processor;
        // Calling the listener directly gets past the parameter's own limits, which would stop
        // -100 dB at -60.
        processor.parameterChanged ("volume-db", c.decibels);

        // A full ramp at the construction rate of 44100 Hz ends exactly at the target.
        EXPECT_NEAR (gainAfter (processor, 8820), c.gain, 5.0e-7f) << c.decibels << " dB";
    }
}

TEST (ProcessorParameters, OnlyTheVolumeChangesTheGain)
{
    vantore::Processor processor;
    // Read as decibels, -60 would bring the gain down to 0.001, so a result of exactly 1 shows
    // that the ID is checked before the value is used.
    processor.parameterChanged ("source-a4-frequency", -60.0f);
    processor.parameterChanged ("target-a4-frequency", -60.0f);
    processor.params.getParameter ("source-a4-frequency")->setValueNotifyingHost (0.0f);

    EXPECT_EQ (gainAfter (processor, 8820), 1.0f);

    // Normalised 0 is -60 dB. This time the change takes the host's route through the parameter,
    // which shows that the processor hears it without a direct call, and the same processor ramps
    // from 1 down to 0.001.
    processor.params.getParameter ("volume-db")->setValueNotifyingHost (0.0f);
    EXPECT_NEAR (gainAfter (processor, 8820), 0.001f, 1.0e-9f);
}

} // namespace
