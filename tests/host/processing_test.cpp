#include "host_test.h"
#include "plugin_ids.h"
#include "state_chunk.h"

#include <cmath>
#include <optional>

using namespace vantore::host;
using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{
    constexpr double twoPi = 6.283185307179586;

    void fillWithSine (ProcessBlock& block, int numSamples, double frequency, double sampleRate)
    {
        for (int ch = 0; ch < block.numChannels(); ++ch)
            for (int i = 0; i < numSamples; ++i)
                block.input (ch)[i] = static_cast<float> (0.5 * std::sin (twoPi * frequency * i / sampleRate));
    }

    /** Success if the call wrote every sample of every output channel with a finite value. */
    testing::AssertionResult outputsWrittenAndFinite (const ProcessBlock& block, int numSamples)
    {
        for (int ch = 0; ch < block.numChannels(); ++ch)
            for (int i = 0; i < numSamples; ++i)
                if (! std::isfinite (block.output (ch)[static_cast<std::size_t> (i)]))
                    return testing::AssertionFailure() << "channel " << ch << " sample " << i << " is "
                                                       << block.output (ch)[static_cast<std::size_t> (i)];

        return testing::AssertionSuccess();
    }

    int channelsOf (SpeakerArrangement arrangement)
    {
        return SpeakerArr::getChannelCount (arrangement);
    }

    /** One call of numSamples with a sine at the input. */
    testing::AssertionResult processSine (PluginInstance& plugin, ProcessBlock& block, int numSamples)
    {
        block.prepare (numSamples);
        fillWithSine (block, numSamples, 440.0, block.context().sampleRate);

        if (const auto result = plugin.process (block.data()); result != kResultTrue)
            return testing::AssertionFailure() << "process returned " << result << " for " << numSamples << " samples";

        return outputsWrittenAndFinite (block, numSamples);
    }

    /** The bypass switch as the trailer of the component's state records it;
        nullopt if the state does not end in the client's trailer. */
    std::optional<bool> bypassInState (PluginInstance& plugin)
    {
        std::vector<std::uint8_t> chunk;

        if (! plugin.getState (chunk))
            return std::nullopt;

        for (const auto bypassed : { false, true })
            if (endsWithClientTrailer (chunk, bypassed))
                return bypassed;

        return std::nullopt;
    }
}

//==============================================================================
class Activation : public PluginTest,
                   public testing::WithParamInterface<ProcessingSetup>
{
};

// Full blocks, a single sample and an odd length in between, each with every
// output sample written.
TEST_P (Activation, ProcessesBlocksUpToTheMaximum)
{
    const auto setup = GetParam();
    ASSERT_TRUE (plugin->startProcessing (setup));

    ProcessBlock block (channelsOf (setup.arrangement), setup.maxBlockSize, setup.sampleRate);

    for (const auto numSamples : { setup.maxBlockSize, 1, setup.maxBlockSize / 3 + 1, setup.maxBlockSize })
        ASSERT_TRUE (processSine (*plugin, block, numSamples));

    EXPECT_TRUE (plugin->stopProcessing());
}

INSTANTIATE_TEST_SUITE_P (Processing, Activation,
                          testing::Values (ProcessingSetup { 44100.0, 512, SpeakerArr::kStereo },
                                           ProcessingSetup { 48000.0, 32, SpeakerArr::kStereo },
                                           ProcessingSetup { 48000.0, 4096, SpeakerArr::kMono },
                                           ProcessingSetup { 22050.0, 64, SpeakerArr::kMono },
                                           ProcessingSetup { 96000.0, 1024, SpeakerArr::kStereo },
                                           ProcessingSetup { 192000.0, 2048, SpeakerArr::kStereo }));

using Processing = PluginTest;

// Hosts switch sample rate, block size and layout between activations of one instance.
TEST_F (Processing, ReactivatesWithOtherRatesSizesAndLayouts)
{
    const ProcessingSetup setups[] {
        { 44100.0, 512, SpeakerArr::kStereo },
        { 96000.0, 256, SpeakerArr::kMono },
        { 48000.0, 1024, SpeakerArr::kStereo },
        { 44100.0, 128, SpeakerArr::kMono },
    };

    for (const auto& setup : setups)
    {
        SCOPED_TRACE (testing::PrintToString (setup));
        ASSERT_TRUE (plugin->startProcessing (setup));

        ProcessBlock block (channelsOf (setup.arrangement), setup.maxBlockSize, setup.sampleRate);

        for (int i = 0; i < 4; ++i)
            ASSERT_TRUE (processSine (*plugin, block, setup.maxBlockSize));

        ASSERT_TRUE (plugin->stopProcessing());
    }
}

TEST_F (Processing, CallWithoutSamplesIsAccepted)
{
    const ProcessingSetup setup;
    ASSERT_TRUE (plugin->startProcessing (setup));
    ProcessBlock block (2, setup.maxBlockSize, setup.sampleRate);

    EXPECT_EQ (plugin->process (block.prepare (0)), kResultTrue);
    EXPECT_TRUE (processSine (*plugin, block, setup.maxBlockSize));
}

// Some hosts pass blocks without channel pointers or without buses (while a
// track is frozen, or to flush parameters); the next real block must still work.
TEST_F (Processing, CallsWithoutBuffersDoNotDisturbTheNextBlock)
{
    const ProcessingSetup setup;
    ASSERT_TRUE (plugin->startProcessing (setup));
    ProcessBlock block (2, setup.maxBlockSize, setup.sampleRate);

    {
        auto& data = block.prepare (setup.maxBlockSize);
        data.inputs[0].channelBuffers32 = nullptr;
        data.outputs[0].channelBuffers32 = nullptr;
        plugin->process (data);
    }

    {
        auto& data = block.prepare (setup.maxBlockSize);
        data.numInputs = 0;
        data.numOutputs = 0;
        data.inputs = nullptr;
        data.outputs = nullptr;
        plugin->process (data);
    }

    EXPECT_TRUE (processSine (*plugin, block, setup.maxBlockSize));
}

//==============================================================================
// The bypass switch is the one value whose arrival at the component the host
// can see without the processor's own state: the client records it in the
// trailer of the component's state.
TEST_F (Processing, ParameterChangeInAFlushReachesTheComponent)
{
    const ProcessingSetup setup;
    ASSERT_TRUE (plugin->startProcessing (setup));
    ProcessBlock block (2, setup.maxBlockSize, setup.sampleRate);

    auto& data = block.prepare (0);
    data.numInputs = 0;
    data.numOutputs = 0;
    block.inputChanges().add (ids::bypass, 1.0);
    ASSERT_EQ (plugin->process (data), kResultTrue);

    EXPECT_EQ (bypassInState (*plugin), true);
}

struct QueuePoints
{
    const char* name;
    std::vector<std::pair<int32, ParamValue>> points;
    bool bypassed;
};

void PrintTo (const QueuePoints& q, std::ostream* os) { *os << q.name; }

class BypassQueue : public PluginTest,
                    public testing::WithParamInterface<QueuePoints>
{
};

// The client applies the last point of each queue for the whole block.
TEST_P (BypassQueue, LastPointOfTheBlockDecides)
{
    const ProcessingSetup setup;
    ASSERT_TRUE (plugin->startProcessing (setup));
    ProcessBlock block (2, setup.maxBlockSize, setup.sampleRate);

    block.prepare (setup.maxBlockSize);
    fillWithSine (block, setup.maxBlockSize, 440.0, setup.sampleRate);

    for (const auto& [offset, value] : GetParam().points)
        block.inputChanges().add (ids::bypass, value, offset);

    ASSERT_EQ (plugin->process (block.data()), kResultTrue);
    EXPECT_TRUE (outputsWrittenAndFinite (block, setup.maxBlockSize));
    EXPECT_EQ (bypassInState (*plugin), GetParam().bypassed);
}

INSTANTIATE_TEST_SUITE_P (Processing, BypassQueue,
                          testing::Values (QueuePoints { "OnAtTheStart", { { 0, 1.0 } }, true },
                                           QueuePoints { "OnThenOff", { { 0, 1.0 }, { 300, 0.0 } }, false },
                                           QueuePoints { "OffThenOn", { { 0, 0.0 }, { 511, 1.0 } }, true },
                                           QueuePoints { "AboveHalfIsOn", { { 0, 0.6 } }, true },
                                           QueuePoints { "BelowHalfIsOff", { { 0, 0.4 } }, false }),
                          [] (const testing::TestParamInfo<QueuePoints>& p) { return std::string (p.param.name); });
