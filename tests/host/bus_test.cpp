/*
 * Checks the audio buses a host sees and which channel layouts it may set on them. The bus tests
 * go through readBus, which joins what the component and the processor each say about the first
 * bus of a direction, and compare the result with a short table of the two main buses. Layout
 * tests first ask for an arrangement and then read the buses back, since the answer to the request
 * alone does not show what the plug-in settled on.
 */
#include "host_test.h"

#include "public.sdk/source/vst/utility/stringconvert.h"

using namespace vantore::host;
using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{
    // Starts at kEmpty, which no test here accepts as a bus layout, so an arrangement that was
    // never filled in cannot pass for mono or stereo.
    struct BusView
    {
        BusInfo info {};
        SpeakerArrangement arrangement = SpeakerArr::kEmpty;
    };

    // Looks at bus 0 only. A failure names the half that could not be read, and view may then be
    // partly filled, so callers assert on the result before using it.
    testing::AssertionResult readBus (PluginInstance& plugin, BusDirection direction, BusView& view)
    {
        if (plugin.component().getBusInfo (kAudio, direction, 0, view.info) != kResultTrue)
            return testing::AssertionFailure() << "no bus info";

        if (plugin.processor().getBusArrangement (direction, 0, view.arrangement) != kResultTrue)
            return testing::AssertionFailure() << "no bus arrangement";

        return testing::AssertionSuccess();
    }

    struct ExpectedBus
    {
        BusDirection direction;
        const char* name;
    };

    const ExpectedBus mainBuses[] { { kInput, "Input" }, { kOutput, "Output" } };
}

using Buses = PluginTest;

TEST_F (Buses, OneAudioBusEachWayAndNoEventBuses)
{
    auto& component = plugin->component();

    EXPECT_EQ (component.getBusCount (kAudio, kInput), 1);
    EXPECT_EQ (component.getBusCount (kAudio, kOutput), 1);
    EXPECT_EQ (component.getBusCount (kEvent, kInput), 0);
    EXPECT_EQ (component.getBusCount (kEvent, kOutput), 0);

    BusInfo info {};
    // Index 1 is one past the only input bus, and event bus 0 does not exist at all. The checks
    // accept whatever error code comes back, as long as it is not success.
    EXPECT_NE (component.getBusInfo (kAudio, kInput, 1, info), kResultTrue);
    EXPECT_NE (component.getBusInfo (kEvent, kInput, 0, info), kResultTrue);
    EXPECT_NE (component.activateBus (kEvent, kInput, 0, true), kResultTrue);
}

TEST_F (Buses, MainBusesAreNamedStereoAndActiveByDefault)
{
    for (const auto& expected : mainBuses)
    {
        SCOPED_TRACE (expected.name);
        BusView bus;
        ASSERT_TRUE (readBus (*plugin, expected.direction, bus));

        EXPECT_EQ (StringConvert::convert (bus.info.name), expected.name);
        EXPECT_EQ (bus.info.mediaType, kAudio);
        EXPECT_EQ (bus.info.direction, expected.direction);
        EXPECT_EQ (bus.info.busType, kMain);
        // Equality, not a bit test: a further flag beside kDefaultActive would fail too.
        EXPECT_EQ (bus.info.flags, static_cast<uint32> (BusInfo::kDefaultActive));
        EXPECT_EQ (bus.info.channelCount, 2);
        EXPECT_EQ (bus.arrangement, SpeakerArr::kStereo);
    }
}

TEST_F (Buses, MonoOnBothSidesIsAccepted)
{
    // A local variable because setBusArrangements takes pointers to non-const; one variable can
    // serve both sides as they ask for the same layout.
    SpeakerArrangement mono = SpeakerArr::kMono;
    ASSERT_EQ (plugin->processor().setBusArrangements (&mono, 1, &mono, 1), kResultTrue);

    for (const auto& expected : mainBuses)
    {
        SCOPED_TRACE (expected.name);
        BusView bus;
        ASSERT_TRUE (readBus (*plugin, expected.direction, bus));
        EXPECT_EQ (bus.arrangement, SpeakerArr::kMono);
        EXPECT_EQ (bus.info.channelCount, 1);
    }

    // Going back to stereo shows that accepting mono does not lock the layout.
    SpeakerArrangement stereo = SpeakerArr::kStereo;
    ASSERT_EQ (plugin->processor().setBusArrangements (&stereo, 1, &stereo, 1), kResultTrue);

    BusView output;
    ASSERT_TRUE (readBus (*plugin, kOutput, output));
    EXPECT_EQ (output.arrangement, SpeakerArr::kStereo);
}

//==============================================================================
struct RefusedArrangement
{
    const char* name;
    std::vector<SpeakerArrangement> inputs, outputs;
};

void PrintTo (const RefusedArrangement& a, std::ostream* os) { *os << a.name; }

// WithParamInterface adds only GetParam to the fixture; TestWithParam would bring in a second
// testing::Test base.
class RefusedArrangements : public PluginTest,
                            public testing::WithParamInterface<RefusedArrangement>
{
};

// After a refusal the client settles on the nearest layout it supports; the
// host must then find a pair of equal mono or stereo buses, never a mixed one.
TEST_P (RefusedArrangements, AreRefusedAndLeaveASupportedLayout)
{
    // Copied since GetParam is const and the call wants non-const pointers. For NoBuses both
    // counts are 0 and there is no element to point at.
    auto inputs = GetParam().inputs;
    auto outputs = GetParam().outputs;

    EXPECT_EQ (plugin->processor().setBusArrangements (inputs.data(), static_cast<int32> (inputs.size()),
                                                       outputs.data(), static_cast<int32> (outputs.size())),
               kResultFalse);

    BusView input, output;
    ASSERT_TRUE (readBus (*plugin, kInput, input));
    ASSERT_TRUE (readBus (*plugin, kOutput, output));

    EXPECT_EQ (input.arrangement, output.arrangement);
    EXPECT_TRUE (output.arrangement == SpeakerArr::kMono || output.arrangement == SpeakerArr::kStereo)
        << "arrangement " << output.arrangement;
}

// EmptyOnBothSides offers one bus without speakers, NoBuses offers no bus at all. SecondInputBus
// uses only stereo, so it is the count of two inputs that must be refused. The names become test
// names, so they must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P (Buses, RefusedArrangements,
                          testing::Values (RefusedArrangement { "MonoInStereoOut", { SpeakerArr::kMono }, { SpeakerArr::kStereo } },
                                           RefusedArrangement { "StereoInMonoOut", { SpeakerArr::kStereo }, { SpeakerArr::kMono } },
                                           RefusedArrangement { "LcrOnBothSides", { SpeakerArr::k30Cine }, { SpeakerArr::k30Cine } },
                                           RefusedArrangement { "FivePointOneOnBothSides", { SpeakerArr::k51 }, { SpeakerArr::k51 } },
                                           RefusedArrangement { "EmptyOnBothSides", { SpeakerArr::kEmpty }, { SpeakerArr::kEmpty } },
                                           RefusedArrangement { "NoBuses", {}, {} },
                                           RefusedArrangement { "SecondInputBus", { SpeakerArr::kStereo, SpeakerArr::kStereo }, { SpeakerArr::kStereo } }),
                          [] (const testing::TestParamInfo<RefusedArrangement>& p) { return std::string (p.param.name); });
