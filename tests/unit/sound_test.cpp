/*
 * Measures what the processor does to sound: the pitch it shifts to, the level its volume gives
 * and the delay it reports. Generated signals pass through processBlock in blocks of at most 512
 * samples, and the left output is analysed. Programs and parameters are set before prepareToPlay,
 * and getLatencySamples is read after it. Each case or rate gets a processor of its own, so no
 * audio held inside one reaches the next.
 */
#include "processor.h"

#include "signals.h"

#include <gtest/gtest.h>

namespace
{

using namespace vantore::test;

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

/** Runs a mono signal through a stereo processor in blocks, as a host does,
    and returns the left output. */
std::vector<float> processThrough (vantore::Processor& processor, const std::vector<float>& input)
{
    std::vector<float> output (input.size());
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;

    for (size_t start = 0; start < input.size(); start += blockSize)
    {
        const auto n = static_cast<int> (std::min<size_t> (blockSize, input.size() - start));
        // The last argument lets the buffer keep its memory when a block is shorter. The old
        // content need not survive, because both channels are filled again below.
        buffer.setSize (2, n, false, false, true);

        for (int ch = 0; ch < 2; ++ch)
            buffer.copyFrom (ch, 0, input.data() + start, n);

        processor.processBlock (buffer, midi);
        std::copy_n (buffer.getReadPointer (0), n, output.begin() + static_cast<std::ptrdiff_t> (start));
    }

    return output;
}

/** The output once the stretcher has settled: from one second past its delay. */
struct Settled
{
    const float* samples;
    int length;
};

// Returns a pointer into output, so the vector must outlive the result. The skip counts one second
// at the fixed 48 kHz, so the processor must be prepared at that rate, and output must be longer
// than the skip or the length turns negative.
Settled settled (const vantore::Processor& processor, const std::vector<float>& output)
{
    const auto skip = processor.getLatencySamples() + static_cast<int> (sampleRate);
    return { output.data() + skip, static_cast<int> (output.size()) - skip };
}

struct PitchCase
{
    const char* name;
    int program;
    std::vector<float> input;
    // Input frequency times target over source reference: 220 * 432 / 440 = 216.
    double expectedHz;
};

TEST (Sound, ShiftsFromTheSourceToTheTargetReference)
{
    // The settled part must hold 2^18 samples for 0.1 cent at 54 Hz.
    const auto length = static_cast<int> (sampleRate * 8.0);
    const PitchCase cases[] {
        { "220 Hz sawtooth, 440 to 432", 0, bandLimitedSaw (220.0, sampleRate, length), 216.0 },
        { "55 Hz sine, 440 to 432", 0, sine (55.0, sampleRate, length), 54.0 },
        { "220 Hz sawtooth, 432 to 440", 9, bandLimitedSaw (220.0, sampleRate, length), 220.0 * 440.0 / 432.0 },
        { "440 Hz sine, 415 to 440", 7, sine (440.0, sampleRate, length), 440.0 * 440.0 / 415.0 },
    };

    for (const auto& c : cases)
    {
        vantore::Processor processor;
        processor.setCurrentProgram (c.program);
        processor.prepareToPlay (sampleRate, blockSize);

        const auto output = processThrough (processor, c.input);
        // Eight seconds are 384000 samples. Without the settling second 336000 remain, so the
        // latency may take up to 73856 before fewer than 2^18 are left.
        const auto [samples, count] = settled (processor, output);
        const auto measured = estimateFrequency (samples, count, sampleRate, c.expectedHz * 0.9, c.expectedHz * 1.1);

        EXPECT_NEAR (cents (measured, c.expectedHz), 0.0, 0.1) << c.name << ": " << measured << " Hz";
    }
}

TEST (Sound, ShiftsAtTheLowestAndHighestSampleRatesHostsUse)
{
    for (const auto rate : { 22050.0, 384000.0 })
    {
        vantore::Processor processor;
        processor.prepareToPlay (rate, blockSize);

        const auto input = sine (440.0, rate, static_cast<int> (rate * 2.0));
        std::vector<float> output (input.size());
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        // The fixed seed gives the same block lengths in each run. 1 + nextInt (512) lies between
        // 1 and 512, so no block is empty.
        juce::Random random (9);

        // Blocks of any length up to the maximum, as hosts hand them over.
        for (size_t start = 0; start < input.size();)
        {
            const auto n = static_cast<int> (std::min<size_t> (static_cast<size_t> (1 + random.nextInt (blockSize)), input.size() - start));
            buffer.setSize (2, n, false, false, true);
            for (int ch = 0; ch < 2; ++ch)
                buffer.copyFrom (ch, 0, input.data() + start, n);
            processor.processBlock (buffer, midi);
            std::copy_n (buffer.getReadPointer (0), n, output.begin() + static_cast<std::ptrdiff_t> (start));
            start += static_cast<size_t> (n);
        }

        const auto skip = processor.getLatencySamples() + static_cast<int> (rate * 0.25);
        // No program is set, so the default references, 440 to 432, apply. The search range holds
        // 440 Hz too: an unshifted tone would be found there and miss the target by about 32
        // cents.
        const auto measured = estimateFrequency (output.data() + skip, static_cast<int> (output.size()) - skip, rate, 400.0, 480.0);
        EXPECT_NEAR (cents (measured, 432.0), 0.0, 1.0) << rate << " Hz: " << measured;
    }
}

TEST (Sound, VolumeScalesTheShiftedLevel)
{
    const auto input = bandLimitedSaw (220.0, sampleRate, static_cast<int> (sampleRate * 4.0));

    const auto levelAt = [&input] (float decibels) {
        vantore::Processor processor;
        auto* volume = processor.params.getParameter ("volume-db");
        // The setter takes a value from 0 to 1, so the decibels are first converted through the
        // parameter's own range.
        volume->setValueNotifyingHost (volume->convertTo0to1 (decibels));
        processor.prepareToPlay (sampleRate, blockSize);

        const auto output = processThrough (processor, input);
        const auto [samples, count] = settled (processor, output);
        return rms (samples, count);
    };

    const auto unity = levelAt (0.0f);
    ASSERT_GT (unity, 0.1);
    // 0.5011872 is 10^(-6/20), so the ratio is due at -6 dB. Outside the lambda, decibels is the
    // helper function again, not the parameter of that name.
    EXPECT_NEAR (decibels (levelAt (-6.0f) / unity), decibels (0.5011872), 0.1);
    EXPECT_NEAR (decibels (levelAt (12.0f) / unity), 12.0, 0.1);
}

TEST (Sound, OutputLagsTheInputByTheReportedLatency)
{
    for (const auto rate : { 44100.0, 48000.0 })
    {
        vantore::Processor processor;
        processor.prepareToPlay (rate, blockSize);
        const auto latency = processor.getLatencySamples();

        const auto length = static_cast<int> (rate * 2.0);
        const auto burstStart = static_cast<int> (rate * 0.5);
        const auto input = noiseBurst (length, burstStart, length - burstStart, 0.2f, 11);

        std::vector<float> output (static_cast<size_t> (length));
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;

        for (int start = 0; start < length; start += blockSize)
        {
            // Two seconds at 48 kHz are 96000 samples, so the last block holds 256; at 44.1 kHz it
            // holds 136.
            const auto n = std::min (blockSize, length - start);
            buffer.setSize (2, n, false, false, true);
            for (int ch = 0; ch < 2; ++ch)
                buffer.copyFrom (ch, 0, input.data() + start, n);
            processor.processBlock (buffer, midi);
            std::copy_n (buffer.getReadPointer (0), n, output.begin() + start);
        }

        const auto window = static_cast<int> (rate * 0.005);
        const auto inputOnset = envelopeOnset (input.data(), length, window, 0.2);
        const auto steadyOut = rms (output.data() + length - static_cast<int> (rate * 0.5), static_cast<int> (rate * 0.5));
        // Each onset is judged against the steady level of its own signal. Both use the same
        // window, so the quarter-window offset cancels in the difference.
        const auto outputOnset = envelopeOnset (output.data(), length, window, steadyOut);

        ASSERT_GE (outputOnset, 0) << rate;
        EXPECT_NEAR (outputOnset - inputOnset, latency, 64) << rate;
    }
}

} // namespace
