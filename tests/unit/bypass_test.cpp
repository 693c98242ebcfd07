/*
 * Checks that a bypassed processor returns its input bit for bit, late by the latency it reports.
 * BypassRun pairs a processor with a running sample position, and its block() generates the next
 * stretch of input, sends it down the normal or the bypassed path and compares bypassed output
 * with the input at that position minus the latency. Position advances over both kinds of block,
 * so tests can mix them freely, but it has to return to 0 when the processor is prepared again.
 */
#include "processor.h"

#include <gtest/gtest.h>

namespace
{

using Set = juce::AudioChannelSet;

/** A deterministic test signal, different on each channel. */
float inputSample (int channel, int64_t index)
{
    // The value depends on channel and index alone, so the expected output is recomputed rather
    // than stored.
    return std::sin (0.001f * static_cast<float> (index) * static_cast<float> (channel + 3))
           * (index % 97 == 0 ? 0.9f : 0.5f);
}

struct BypassRun
{
    vantore::Processor processor;
    int channels;
    int64_t position = 0;

    BypassRun (int channelCount, double sampleRate, int maxBlock)
        : channels (channelCount)
    {
        const auto set = channels == 1 ? Set::mono() : Set::stereo();
        // The layout is set before prepareToPlay, so that the processor is prepared for the
        // channel count block() sends.
        processor.setBusesLayout ({ { set }, { set } });
        processor.prepareToPlay (sampleRate, maxBlock);
    }

    /** Processes the next n input samples, bypassed or not, and checks the
        bypassed output against the input `latency` samples earlier. */
    void block (int n, bool bypassed, bool checkDelay = true)
    {
        juce::AudioBuffer<float> buffer (channels, n);
        for (int ch = 0; ch < channels; ++ch)
            for (int i = 0; i < n; ++i)
                buffer.setSample (ch, i, inputSample (ch, position + i));

        juce::MidiBuffer midi;
        if (bypassed)
            processor.processBlockBypassed (buffer, midi);
        else
            processor.processBlock (buffer, midi);

        if (bypassed && checkDelay)
        {
            const auto latency = processor.getLatencySamples();
            for (int ch = 0; ch < channels; ++ch)
                for (int i = 0; i < n; ++i)
                {
                    // With a latency of 100, sample 30 of the stream has source -70 and must be
                    // silent, while sample 130 must equal input sample 30.
                    const auto source = position + i - latency;
                    const auto expected = source < 0 ? 0.0f : inputSample (ch, source);
                    ASSERT_EQ (buffer.getSample (ch, i), expected) << "channel " << ch << " sample " << position + i;
                }
        }

        position += n;
    }
};

TEST (Latency, IsTheShiftersDelayAndFollowsEachActivation)
{
    vantore::Processor processor;
    EXPECT_EQ (processor.getLatencySamples(), 0);

    processor.prepareToPlay (48000.0, 512);
    const auto at48k = processor.getLatencySamples();
    EXPECT_GT (at48k, 0);

    processor.prepareToPlay (96000.0, 512);
    EXPECT_GT (processor.getLatencySamples(), at48k);
}

TEST (Bypass, PassesTheInputThroughDelayedByTheLatency)
{
    struct BypassCase
    {
        int channels;
        double sampleRate;
        int maxBlock;
        std::vector<int> blocks;
    };

    const BypassCase cases[] {
        { 2, 48000.0, 512, { 512, 512, 512, 512, 512, 512, 512, 512, 512, 512, 512, 512 } },
        { 1, 44100.0, 4096, { 4096, 1, 17, 4096, 3000, 4095, 4096 } },
        { 2, 96000.0, 64, { 64, 63, 1, 0, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.sampleRate);
        BypassRun run (c.channels, c.sampleRate, c.maxBlock);
        // With a latency of 0, a plain copy of the input would pass the delay check.
        ASSERT_GT (run.processor.getLatencySamples(), 0);

        for (int i = 0; i < 40; ++i)
            for (const auto n : c.blocks)
                run.block (n, true);
    }
}

TEST (Bypass, SwitchingOnContinuesTheDrySignalWithoutAGap)
{
    BypassRun run (2, 48000.0, 512);

    // Processing feeds the bypass delay, so the first bypassed block already
    // carries the input of `latency` samples before it.
    for (int i = 0; i < 50; ++i)
        run.block (512, false);

    for (int i = 0; i < 50; ++i)
        run.block (512, true);

    for (int i = 0; i < 10; ++i)
        run.block (512, false);

    // This block starts at sample (50 + 50 + 10) * 512 = 56320, so it passes only if the ten
    // processed blocks before it also fed the delay.
    run.block (512, true);
}

TEST (Bypass, ReactivationStartsFromSilence)
{
    BypassRun run (1, 48000.0, 512);
    for (int i = 0; i < 20; ++i)
        run.block (512, false);

    run.processor.releaseResources();
    run.processor.prepareToPlay (48000.0, 512);
    // The stream starts over with the processor, so the first `latency` samples are expected to be
    // 0 and any input left from the run above fails.
    run.position = 0;

    for (int i = 0; i < 20; ++i)
        run.block (512, true);
}

} // namespace
