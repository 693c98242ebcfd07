/*
 * Checks the built-in tuning programs against one table of expected names and frequency pairs,
 * both in the factory list and in what selecting a program writes to the processor's parameters.
 * Values are read back through the parameter tree in real units, not normalised ones. The tests
 * build their own processors, so only the constant table is shared. The last test listens as a
 * host would, to pin down which parameter changes are reported and in what order.
 */
#include "processor.h"

#include <gtest/gtest.h>

namespace
{

// The id must name an existing parameter, because the pointer returned for it is dereferenced at
// once.
float valueOf (vantore::Processor& processor, const char* id)
{
    return processor.params.getRawParameterValue (id)->load();
}

struct PresetCase
{
    int program;
    const char* name;
    float source;
    float target;
};

// Rows stand in program order, and the program number also indexes the factory list. A new program
// therefore needs a row here and a higher count in the first test.
const PresetCase presetCases[] {
    { 0, "Modern to Verdi (440/432 Hz)", 440.0f, 432.0f },
    { 1, "Modern to Classical (440/430 Hz)", 440.0f, 430.0f },
    { 2, "Modern to Baroque (440/415 Hz)", 440.0f, 415.0f },
    { 3, "High to Modern (444/440 Hz)", 444.0f, 440.0f },
    { 4, "High to Verdi (444/432 Hz)", 444.0f, 432.0f },
    { 5, "Classical to Modern (430/440 Hz)", 430.0f, 440.0f },
    { 6, "Classical to Verdi (430/432 Hz)", 430.0f, 432.0f },
    { 7, "Baroque to Modern (415/440 Hz)", 415.0f, 440.0f },
    { 8, "Baroque to Verdi (415/432 Hz)", 415.0f, 432.0f },
    { 9, "Verdi to Modern (432/440 Hz)", 432.0f, 440.0f },
};

TEST (Presets, EachProgramAppliesItsPairAndKeepsTheVolume)
{
    vantore::Processor processor;
    ASSERT_EQ (processor.getNumPrograms(), 10);
    // A normalised 0.25 is -60 + 0.25 * 72 = -42 dB. Being off the 0 dB default, it would expose a
    // program that resets the volume.
    processor.params.getParameter ("volume-db")->setValueNotifyingHost (0.25f);
    const auto volume = valueOf (processor, "volume-db");

    // Applied in reverse so that every step changes at least one frequency.
    for (auto it = std::rbegin (presetCases); it != std::rend (presetCases); ++it)
    {
        SCOPED_TRACE (it->name);
        EXPECT_EQ (processor.getProgramName (it->program), it->name);

        processor.setCurrentProgram (it->program);
        EXPECT_EQ (processor.getCurrentProgram(), it->program);
        EXPECT_EQ (valueOf (processor, "source-a4-frequency"), it->source);
        EXPECT_EQ (valueOf (processor, "target-a4-frequency"), it->target);
        EXPECT_EQ (valueOf (processor, "volume-db"), volume);
    }
}

TEST (Presets, FactoryListIsTheTableAndAgreesWithTheDefaults)
{
    const auto& factory = vantore::Tuning::factory();
    ASSERT_EQ (factory.size(), std::size (presetCases));
    // Equal addresses show that calls share one list instead of building a new one.
    EXPECT_EQ (&factory, &vantore::Tuning::factory());

    for (const auto& c : presetCases)
    {
        const auto& preset = factory[static_cast<size_t> (c.program)];
        EXPECT_EQ (preset.name, c.name);
        EXPECT_EQ (preset.sourceA4, c.source);
        EXPECT_EQ (preset.targetA4, c.target);
    }

    // A new processor reports program 0, so the parameter defaults have to equal the first factory
    // entry.
    vantore::Processor processor;
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (valueOf (processor, "source-a4-frequency"), factory[0].sourceA4);
    EXPECT_EQ (valueOf (processor, "target-a4-frequency"), factory[0].targetA4);
}

TEST (Presets, IndicesOutOfRangeChangeNothing)
{
    vantore::Processor processor;
    // Program 4 has a source of 444 Hz against the default 440, so a fall back to program 0 would
    // show in both checks below.
    processor.setCurrentProgram (4);

    // 10 is the first index past the end; the two extremes catch index arithmetic that overflows.
    for (const auto index : { -1, 10, 11, std::numeric_limits<int>::min(), std::numeric_limits<int>::max() })
    {
        processor.setCurrentProgram (index);
        EXPECT_EQ (processor.getCurrentProgram(), 4) << index;
        EXPECT_EQ (valueOf (processor, "source-a4-frequency"), 444.0f) << index;
        EXPECT_EQ (processor.getProgramName (index), "Invalid") << index;
    }
}

TEST (Presets, NamesCannotBeChanged)
{
    vantore::Processor processor;
    processor.changeProgramName (0, "Mine");
    processor.changeProgramName (-1, "Mine");
    EXPECT_EQ (processor.getProgramName (0), "Modern to Verdi (440/432 Hz)");
}

TEST (Presets, ReapplyingRestoresAMovedFrequency)
{
    vantore::Processor processor;
    processor.setCurrentProgram (3);
    auto* source = processor.params.getParameter ("source-a4-frequency");
    // Normalised, 450 Hz is (450 - 380) / 80 = 0.875. Moving the frequency by hand leaves the
    // current program at 3.
    source->setValueNotifyingHost (source->convertTo0to1 (450.0f));
    ASSERT_EQ (valueOf (processor, "source-a4-frequency"), 450.0f);
    EXPECT_EQ (processor.getCurrentProgram(), 3);

    // Selecting the program that is already current must still write its frequencies, so it cannot
    // be skipped as a repeat.
    processor.setCurrentProgram (3);
    EXPECT_EQ (valueOf (processor, "source-a4-frequency"), 444.0f);
}

/** Records the parameter indices the processor reports to the host. */
struct HostNotifications final : juce::AudioProcessorListener
{
    std::vector<int> changed;
    int processorChanges = 0;

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override { changed.push_back (index); }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override { ++processorChanges; }
};

TEST (Presets, WritesSourceThenTargetAndAnnouncesNoProgramChange)
{
    vantore::Processor processor;
    HostNotifications host;
    processor.addListener (&host);

    // From the default 440/432 Hz to 415/440 Hz both frequencies change, so both indices are
    // reported, source (0) before target (1).
    processor.setCurrentProgram (7);
    EXPECT_EQ (host.changed, (std::vector<int> { 0, 1 }));
    EXPECT_EQ (host.processorChanges, 0);

    host.changed.clear();
    processor.setCurrentProgram (8); // the source stays at 415 Hz
    EXPECT_EQ (host.changed, (std::vector<int> { 1 }));

    host.changed.clear();
    processor.setCurrentProgram (8); // both already held: only the program moves
    EXPECT_TRUE (host.changed.empty());
    EXPECT_EQ (processor.getCurrentProgram(), 8);

    // The listener is destroyed before the processor, being declared after it, so it has to be
    // unregistered first.
    processor.removeListener (&host);
}

} // namespace
