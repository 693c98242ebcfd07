/*
 * Checks the parameters and factory presets as a host meets them, through the controller and, for
 * the preset list, the component too. A table in listing order gives the expected info and
 * defaults, and two sets of cases convert values to text and text to values. Host-side values are
 * normalised from 0 to 1, so the expected numbers are written as offset over range: 440 Hz in a
 * range from 380 to 460 is 60 / 80, or 0.75. Preset names are kept in program order, which the
 * program parameter's steps follow.
 */
#include "host_test.h"
#include "plugin_ids.h"

#include "public.sdk/source/vst/utility/stringconvert.h"

#include "pluginterfaces/vst/ivstunits.h"

using namespace vantore::host;
using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{
    // Allows for rounding between float and double, yet is far finer than one 0.1 step, which is
    // 0.00125 for the frequencies and about 0.0014 for the volume.
    constexpr double normalisedTolerance = 1.0e-6;

    // stepCount is the number of steps, one less than the number of values: 0 means continuous, 1
    // gives off and on, and 9 gives the ten programs.
    struct ExpectedParameter
    {
        ParamID id;
        const char* title;
        const char* shortTitle;
        const char* units;
        double defaultNormalised;
        int32 stepCount;
        int32 flags;
    };

    // In the order the host lists them: the processor's three, then the client's two.
    const ExpectedParameter expectedParameters[] {
        { ids::sourceFrequency, "Source A4 Frequency", "Source A", "", (440.0 - 380.0) / 80.0, 0, ParameterInfo::kCanAutomate },
        { ids::targetFrequency, "Target A4 Frequency", "Target A", "", (432.0 - 380.0) / 80.0, 0, ParameterInfo::kCanAutomate },
        { ids::volume, "Volume", "Volume", "dB", 60.0 / 72.0, 0, ParameterInfo::kCanAutomate },
        { ids::bypass, "Bypass", "Bypass", "", 0.0, 1, ParameterInfo::kCanAutomate | ParameterInfo::kIsBypass },
        { ids::program, "Program", "Program", "", 0.0, 9, ParameterInfo::kCanAutomate | ParameterInfo::kIsProgramChange },
    };

    // The index is the program number, and program i sits at i / 9 on the normalised scale.
    // Reordering the names changes what a stored program value selects.
    const char* const presetNames[] {
        "Modern to Verdi (440/432 Hz)",
        "Modern to Classical (440/430 Hz)",
        "Modern to Baroque (440/415 Hz)",
        "High to Modern (444/440 Hz)",
        "High to Verdi (444/432 Hz)",
        "Classical to Modern (430/440 Hz)",
        "Classical to Verdi (430/432 Hz)",
        "Baroque to Modern (415/440 Hz)",
        "Baroque to Verdi (415/432 Hz)",
        "Verdi to Modern (432/440 Hz)",
    };
}

using Parameters = PluginTest;

TEST_F (Parameters, HostSeesFiveInOrderWithTheirInfo)
{
    const auto parameters = plugin->parameters();
    // Must stop the test on a mismatch, as the loop uses the same index for both lists.
    ASSERT_EQ (parameters.size(), std::size (expectedParameters));

    for (std::size_t i = 0; i < parameters.size(); ++i)
    {
        const auto& info = parameters[i];
        const auto& expected = expectedParameters[i];
        SCOPED_TRACE (expected.title);

        EXPECT_EQ (info.id, expected.id);
        // The host's texts are UTF-16, so they are converted before being compared with the
        // table's.
        EXPECT_EQ (StringConvert::convert (info.title), expected.title);
        EXPECT_EQ (StringConvert::convert (info.shortTitle), expected.shortTitle);
        EXPECT_EQ (StringConvert::convert (info.units), expected.units);
        EXPECT_NEAR (info.defaultNormalizedValue, expected.defaultNormalised, normalisedTolerance);
        EXPECT_EQ (info.stepCount, expected.stepCount);
        // The whole flag word must match, so an extra flag such as read-only or hidden would fail
        // as well.
        EXPECT_EQ (info.flags, expected.flags);
        EXPECT_EQ (info.unitId, kRootUnitId);
    }
}

TEST_F (Parameters, ControllerStartsAtTheDefaults)
{
    // Asks the controller for its current values, which are separate from the defaults in the
    // parameter info; no edit or state comes before this in the test.
    for (const auto& expected : expectedParameters)
    {
        SCOPED_TRACE (expected.title);
        EXPECT_NEAR (plugin->controller().getParamNormalized (expected.id), expected.defaultNormalised, normalisedTolerance);
    }
}

// The processor's IDs are hashes of its ID texts: they must stay clear of the
// client's fixed IDs and of the range that VST3 reserves for hosts.
TEST_F (Parameters, IdsAreDistinctAndOutsideTheHostRange)
{
    const auto parameters = plugin->parameters();

    for (std::size_t i = 0; i < parameters.size(); ++i)
    {
        EXPECT_LT (parameters[i].id, 0x80000000u) << StringConvert::convert (parameters[i].title);

        // Starting at i + 1 compares each pair once and never a parameter with itself: ten pairs
        // for five parameters.
        for (std::size_t j = i + 1; j < parameters.size(); ++j)
            EXPECT_NE (parameters[i].id, parameters[j].id);
    }
}

//==============================================================================
struct ValueText
{
    ParamID id;
    double normalised;
    const char* text;
};

// googletest finds this by the argument's type and prints the text in failure messages instead of
// the raw bytes of the struct.
void PrintTo (const ValueText& v, std::ostream* os) { *os << v.text; }

class ValueTexts : public PluginTest,
                   public testing::WithParamInterface<ValueText>
{
};

// The value is passed in along with the ID, so the conversion is tested without first setting the
// parameter. The text must match exactly, decimals and unit included.
TEST_P (ValueTexts, ControllerShowsTheValueAsText)
{
    EXPECT_EQ (plugin->valueText (GetParam().id, GetParam().normalised), GetParam().text);
}

// Ends of the ranges, defaults and single 0.1 steps. 60.1 / 80 is 380 + 60.1, so 440.1; 59.9 / 72
// is -60 + 59.9, so -0.1 dB. Only the volume shows a unit. For programs, 1.0 times 9 steps is
// index 9, the last name.
INSTANTIATE_TEST_SUITE_P (Parameters, ValueTexts,
                          testing::Values (ValueText { ids::sourceFrequency, 0.75, "440.0" },
                                           ValueText { ids::targetFrequency, 0.65, "432.0" },
                                           ValueText { ids::volume, 60.0 / 72.0, "0.0 dB" },
                                           ValueText { ids::sourceFrequency, 0.0, "380.0" },
                                           ValueText { ids::targetFrequency, 1.0, "460.0" },
                                           ValueText { ids::volume, 0.0, "-60.0 dB" },
                                           ValueText { ids::volume, 1.0, "12.0 dB" },
                                           ValueText { ids::sourceFrequency, 60.1 / 80.0, "440.1" },
                                           ValueText { ids::volume, 59.9 / 72.0, "-0.1 dB" },
                                           ValueText { ids::program, 0.0, "Modern to Verdi (440/432 Hz)" },
                                           ValueText { ids::program, 1.0, "Verdi to Modern (432/440 Hz)" }));

//==============================================================================
struct TextValue
{
    ParamID id;
    const char* text;
    double normalised;
};

void PrintTo (const TextValue& v, std::ostream* os) { *os << v.text; }

class TextValues : public PluginTest,
                   public testing::WithParamInterface<TextValue>
{
};

// The host's text entry: a leading number in the parameter's unit, limited to
// the range and put on its 0.1 grid.
TEST_P (TextValues, ControllerReadsTheText)
{
    // An empty result means that the text was not accepted, so it is ruled out before the value is
    // read.
    const auto normalised = plugin->valueForText (GetParam().id, GetParam().text);
    ASSERT_TRUE (normalised.has_value());
    EXPECT_NEAR (*normalised, GetParam().normalised, normalisedTolerance);
}

// "441.23" goes to 441.2, which is 61.2 above 380; "1000" and "100" stop at the ends of the range;
// "-6 dB" is 54 above -60. The program is found by its full name, not by a number: index 3 of 9
// steps. The cases have no name generator, so googletest numbers them by position.
INSTANTIATE_TEST_SUITE_P (Parameters, TextValues,
                          testing::Values (TextValue { ids::sourceFrequency, "440.0", 0.75 },
                                           TextValue { ids::targetFrequency, "441.23", 61.2 / 80.0 },
                                           TextValue { ids::sourceFrequency, "1000", 1.0 },
                                           TextValue { ids::targetFrequency, "100", 0.0 },
                                           TextValue { ids::volume, "0.0 dB", 60.0 / 72.0 },
                                           TextValue { ids::volume, "-6 dB", 54.0 / 72.0 },
                                           TextValue { ids::program, "High to Modern (444/440 Hz)", 3.0 / 9.0 }));

//==============================================================================
using Programs = PluginTest;

TEST_F (Programs, RootUnitHoldsTheFactoryPresetList)
{
    // Null if the controller does not offer the interface, hence the check before its first use.
    auto units = plugin->controllerAs<IUnitInfo>();
    ASSERT_NE (units, nullptr);

    ASSERT_EQ (units->getUnitCount(), 1);
    UnitInfo unit {};
    ASSERT_EQ (units->getUnitInfo (0, unit), kResultTrue);
    EXPECT_EQ (unit.id, kRootUnitId);
    EXPECT_EQ (unit.parentUnitId, kNoParentUnitId);
    EXPECT_EQ (StringConvert::convert (unit.name), "Root Unit");
    // The unit's list, the list itself and the program parameter share one number; that is how a
    // host ties the program-change parameter to its names.
    EXPECT_EQ (unit.programListId, static_cast<ProgramListID> (ids::program));

    ASSERT_EQ (units->getProgramListCount(), 1);
    ProgramListInfo list {};
    ASSERT_EQ (units->getProgramListInfo (0, list), kResultTrue);
    EXPECT_EQ (list.id, static_cast<ProgramListID> (ids::program));
    EXPECT_EQ (StringConvert::convert (list.name), "Factory Presets");
    // Also bounds the loop below, which indexes presetNames up to the count that the plug-in
    // reports.
    ASSERT_EQ (list.programCount, static_cast<int32> (std::size (presetNames)));

    for (int32 i = 0; i < list.programCount; ++i)
    {
        String128 programName {};
        ASSERT_EQ (units->getProgramName (list.id, i, programName), kResultTrue);
        EXPECT_EQ (StringConvert::convert (programName), presetNames[i]) << "program " << i;
    }
}

// The component answers for the same units as the controller: a host may ask either.
TEST_F (Programs, ComponentListsTheSamePrograms)
{
    auto units = plugin->componentAs<IUnitInfo>();
    ASSERT_NE (units, nullptr);

    ASSERT_EQ (units->getProgramListCount(), 1);
    ProgramListInfo list {};
    ASSERT_EQ (units->getProgramListInfo (0, list), kResultTrue);
    ASSERT_EQ (list.programCount, static_cast<int32> (std::size (presetNames)));

    // The matching count and the last name, program 9, stand for the whole list here; each name is
    // compared on the controller's side.
    String128 lastName {};
    ASSERT_EQ (units->getProgramName (list.id, list.programCount - 1, lastName), kResultTrue);
    EXPECT_EQ (StringConvert::convert (lastName), presetNames[std::size (presetNames) - 1]);
}
