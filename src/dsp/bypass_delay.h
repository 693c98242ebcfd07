#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

namespace vantore::dsp
{

/** A fixed delay of a few channels, used to keep the dry signal in time with
    the shifted one: the shifted output lags its input by the shifter's latency,
    so the bypassed signal has to lag by the same amount or toggling bypass
    would make the track jump in time.
*/
template <typename SampleType>
class BypassDelay
{
public:
    /** Sizes the delay lines and fills them with silence. Allocates. */
    void prepare (int delaySamples, int channelCount)
    {
        delay = juce::jmax (0, delaySamples);
        lines.setSize (juce::jmax (0, channelCount), delay);
        lines.clear();
        writePosition = 0;
    }

    /** Feeds the first channels of the block into the delay, and, when
        replaceWithDelayed is true, replaces them by the signal that went in
        `delay` samples earlier. Channels beyond those prepared are left alone.
    */
    void process (juce::AudioBuffer<SampleType>& block, bool replaceWithDelayed) noexcept
    {
        const auto channels = juce::jmin (block.getNumChannels(), lines.getNumChannels());
        const auto n = block.getNumSamples();

        if (delay == 0 || n == 0 || channels == 0)
            return;

        for (int done = 0; done < n;)
        {
            const auto chunk = juce::jmin (n - done, delay - writePosition);

            for (int ch = 0; ch < channels; ++ch)
            {
                auto* io = block.getWritePointer (ch, done);
                auto* line = lines.getWritePointer (ch, writePosition);

                if (replaceWithDelayed)
                    swapRanges (io, line, chunk);
                else
                    juce::FloatVectorOperations::copy (line, io, chunk);
            }

            done += chunk;
            writePosition = (writePosition + chunk) % delay;
        }
    }

    void clear() noexcept
    {
        lines.clear();
        writePosition = 0;
    }

    int getDelaySamples() const noexcept { return delay; }

private:
    static void swapRanges (SampleType* a, SampleType* b, int count) noexcept
    {
        for (int i = 0; i < count; ++i)
            std::swap (a[i], b[i]);
    }

    juce::AudioBuffer<SampleType> lines;
    int delay = 0;
    int writePosition = 0;
};

} // namespace vantore::dsp
