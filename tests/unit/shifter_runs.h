#pragma once

#include "signals.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <vector>

namespace vantore::test
{

/** Feeds a mono signal through a prepared shifter in blocks of blockSize, the
    same signal on every channel, calling ratioAt (first sample of the block)
    for each block's ratio, and returns channel 0 of the output. */
template <typename Shifter, typename RatioAt>
std::vector<float> runThrough (Shifter& shifter, const std::vector<float>& input, int blockSize, int numChannels,
                               RatioAt&& ratioAt)
{
    std::vector<float> output (input.size());
    juce::AudioBuffer<float> block (numChannels, blockSize);
    const auto total = static_cast<int> (input.size());

    for (int start = 0; start < total; start += blockSize)
    {
        const auto length = std::min (blockSize, total - start);
        block.setSize (numChannels, length, false, false, true);

        for (int c = 0; c < numChannels; ++c)
            block.copyFrom (c, 0, input.data() + start, length);

        shifter.setPitchRatio (ratioAt (start));
        shifter.process (block);
        std::copy_n (block.getReadPointer (0), length, output.data() + start);
    }

    return output;
}

/** A stretch of silence followed by a steady noise burst: the probe for delays. */
struct Burst
{
    int start = 0;
    int length = 0;
    float rmsLevel = 0.1f;
};

/** The delay between the burst's onset in the input and in the output, each
    found where its short-term RMS reaches half its own steady level; the output's
    steady level is taken over the middle of the burst, where expectedDelay
    puts it. */
inline int measureBurstDelay (const std::vector<float>& input, const std::vector<float>& output, const Burst& burst,
                              int expectedDelay)
{
    constexpr int rmsWindow = 128;
    const auto quarter = burst.length / 4;
    const auto inputSteady = rms (input.data() + burst.start + quarter, 2 * quarter);
    const auto outputSteady = rms (output.data() + burst.start + expectedDelay + quarter, 2 * quarter);

    // Search only from a little before the burst: whatever played earlier
    // must not count as its onset.
    const auto searchFrom = std::max (0, burst.start - rmsWindow);
    const auto inputOnset = envelopeOnset (input.data() + searchFrom, static_cast<int> (input.size()) - searchFrom,
                                           rmsWindow, inputSteady);
    const auto outputOnset = envelopeOnset (output.data() + searchFrom, static_cast<int> (output.size()) - searchFrom,
                                            rmsWindow, outputSteady);
    return outputOnset - inputOnset;
}

} // namespace vantore::test
