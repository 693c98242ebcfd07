#include "processor.h"

#include "allocation_counter.h"
#include "signals.h"

#include <gtest/gtest.h>

namespace
{

/** Everything a host does on its audio thread, counted: warm-up, a running
    ramp, frequency and volume changes over their whole ranges, bypass and a
    block longer than promised. */
TEST (ProcessorAllocation, ProcessingAllocatesNothingOnceActivated)
{
    for (const auto blockSize : { 32, 512, 4096 })
    {
        vantore::Processor processor;
        processor.prepareToPlay (48000.0, blockSize);

        const auto input = vantore::test::musicLike (48000.0, 4 * blockSize, 5);
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::AudioBuffer<float> longBlock (2, 3 * blockSize + 7);
        juce::MidiBuffer midi;
        auto* source = processor.params.getRawParameterValue ("source-a4-frequency");
        auto* target = processor.params.getRawParameterValue ("target-a4-frequency");
        // The parameter tree hands its own ID string to the listener.
        const juce::String volumeID { "volume-db" };

        const auto fill = [&input] (juce::AudioBuffer<float>& b) {
            for (int ch = 0; ch < b.getNumChannels(); ++ch)
                for (int i = 0; i < b.getNumSamples(); ++i)
                    b.setSample (ch, i, input[static_cast<size_t> (i) % input.size()]);
        };

        const vantore::test::ScopedAllocationCounter counter;

        const auto blocks = std::max (200, 240000 / blockSize);

        for (int i = 0; i < blocks; ++i)
        {
            // The frequencies reach the audio thread through the tree's atomics.
            source->store (i % 3 == 0 ? 380.0f : 460.0f);
            target->store (i % 5 == 0 ? 460.0f : 380.0f);

            if (i % 50 == 0)
                processor.parameterChanged (volumeID, static_cast<float> (i % 72) - 60.0f);

            fill (buffer);
            if (i % 37 == 0)
                processor.processBlockBypassed (buffer, midi);
            else
                processor.processBlock (buffer, midi);
        }

        fill (longBlock);
        processor.processBlock (longBlock, midi);

        EXPECT_EQ (counter.count(), 0u) << "block size " << blockSize;
    }
}

} // namespace
