#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <rubberband/RubberBandStretcher.h>

#include <cmath>
#include <memory>
#include <vector>

namespace vantore::dsp
{

/** Shifts the pitch of a block of audio in place, in real time, without
    changing its duration, through one real-time Rubber Band stretcher whose
    time ratio stays at 1.

    The stretcher's output per call jitters around the input length, so the
    shifter keeps a fixed reserve of output standing ready: prepare() and reset()
    feed the stretcher silence until that reserve is there, and every later block
    takes back exactly as many samples as it brings. The output therefore lags
    the input by a fixed delay, getLatencySamples(), and never runs short once it
    has started.

    Everything that allocates happens in prepare() and reset(): prepare() also
    runs the stretcher once at each end of the reachable ratio range, so that no
    later ratio change makes it grow its buffers on the audio thread.

    Stretcher is a seam for tests; the plug-in uses the real library's stretcher.
*/
template <typename SampleType, typename Stretcher = RubberBand::RubberBandStretcher>
class RubberBandShifter final
{
public:
    RubberBandShifter() = default;

    /** Builds a new stretcher for the given set-up, grows it for every reachable
        ratio and primes it. Not real-time safe. */
    void prepare (double newSampleRate, int newBlockSize, int newNumChannels)
    {
        sampleRate = static_cast<float> (newSampleRate);
        blockSize = juce::jmax (1, newBlockSize);
        numChannels = newNumChannels;

        stretcher = std::make_unique<Stretcher> (static_cast<size_t> (std::nearbyint (sampleRate)),
                                                 static_cast<size_t> (numChannels),
                                                 stretcherOptions,
                                                 1.0,
                                                 1.0);

        stretcher->setMaxProcessSize (static_cast<size_t> (blockSize));
        stretcher->setTimeRatio (1.0);
        stretcher->setPitchScale (pitchScaleForNewStretcher());

        allocateBuffers();
        reserve = reserveFor (sampleRate);

        // The engine's output lines up with its input once its preferred start
        // pad has gone in and its start delay has come out; whatever the shifter
        // holds back beyond that is the delay. Those figures hold for a stretcher
        // that has never run (after a reset it hands out its first output a few
        // dozen samples earlier while the sound keeps its timing), so the delay
        // is taken from priming the new stretcher once before anything else
        // runs, at the ratio given before prepare().
        const auto heldBackWhenNew = primeWithSilence();
        const auto engineAlignment = static_cast<int> (stretcher->getStartDelay()) - static_cast<int> (stretcher->getPreferredStartPad());
        latency = heldBackWhenNew + engineAlignment;

        growForReachableRatios();
        heldBack = primeWithSilence();
    }

    /** Sets the frequency ratio (2 is an octave up). Ratios that are not above
        0 are stored but never reach the stretcher. Real-time safe. */
    void setPitchRatio (float ratio)
    {
        // Unchanged from one block to the next nearly always; the stretcher
        // would redo its set-up for the same scale.
        if (juce::exactlyEqual (ratio, pitchScale))
            return;

        pitchScale = ratio;

        if (isValidRatio (ratio) && stretcher != nullptr)
            stretcher->setPitchScale (static_cast<double> (ratio));
    }

    /** Shifts the block's first channels in place. Real-time safe. */
    void process (juce::AudioBuffer<SampleType>& block)
    {
        auto* const* channels = block.getArrayOfWritePointers();
        const auto numToShift = juce::jmin (block.getNumChannels(), numChannels);
        const auto numSamples = block.getNumSamples();

        if (stretcher == nullptr)
            return;

        // A block longer than promised goes through in pieces the buffers and
        // the stretcher can take; a block of 0 samples still makes one call.
        auto done = 0;

        do
        {
            const auto length = juce::jmin (numSamples - done, blockSize);
            processPiece (channels, numToShift, done, length);
            done += length;
        } while (done < numSamples);
    }

    /** Drops all audio held and primes the stretcher again to the same delay,
        keeping the pitch ratio. Not real-time safe. */
    void reset()
    {
        if (stretcher == nullptr)
            return;

        stretcher->reset();
        clearBuffers();

        feedSilence (primingLength);
        discardOutput (primingLength - heldBack);
        clearBuffers();
    }

    /** The fixed delay in samples by which the output lags the input, for the
        ratio in force at the last prepare(). */
    int getLatencySamples() const noexcept { return latency; }

    // Real-time use with no threads of the stretcher's own; the high-consistency
    // mode keeps ratio changes click-free, and the finer engine is the one that
    // moves sustained and low notes all the way to the new pitch.
    static constexpr RubberBand::RubberBandStretcher::Options stretcherOptions =
        RubberBand::RubberBandStretcher::OptionProcessRealTime
        | RubberBand::RubberBandStretcher::OptionThreadingNever
        | RubberBand::RubberBandStretcher::OptionPitchHighConsistency
        | RubberBand::RubberBandStretcher::OptionEngineFiner;

private:

    // Both A4 frequencies are held between 380 and 460 Hz, so every ratio the
    // processor can ask for lies between these two.
    static constexpr double lowestReachableRatio = 380.0 / 460.0;
    static constexpr double highestReachableRatio = 460.0 / 380.0;

    // Enough audio at one ratio for the stretcher to reach its full size there.
    static constexpr int growingLength = 16384;

    // Bounds the priming of a stretcher that never delivers.
    static constexpr double longestPrimingSeconds = 1.0;

    static bool isValidRatio (float ratio) noexcept { return ratio > 0.0f; }

    // Measured with the finer engine over a minute of music at every block
    // size from 32 to 4096, at 44.1, 48 and 96 kHz, at fixed ratios and while
    // the ratio swept and jumped across the whole reachable range: with blocks
    // that each take out what they bring in, 256 samples standing ready still
    // ran short by up to 19 samples (the engine delivers in steps of 256),
    // 288 never did. The reserve keeps a margin above that. Above 100 kHz the
    // engine's steps double, and so does the reserve.
    static int reserveFor (float rate)
    {
        constexpr float highestRateOfSmallSteps = 100000.0f;
        constexpr int smallStepReserve = 320;
        return rate > highestRateOfSmallSteps ? 2 * smallStepReserve : smallStepReserve;
    }

    double pitchScaleForNewStretcher() const noexcept
    {
        return isValidRatio (pitchScale) ? static_cast<double> (pitchScale) : 1.0;
    }

    void allocateBuffers()
    {
        const auto channelCount = static_cast<size_t> (numChannels);
        const auto length = static_cast<size_t> (blockSize);

        inputBuffers.assign (channelCount, std::vector<SampleType> (length, SampleType()));
        outputBuffers.assign (channelCount, std::vector<SampleType> (length, SampleType()));

        inputPointers.resize (channelCount);
        outputPointers.resize (channelCount);

        for (size_t i = 0; i < channelCount; ++i)
        {
            inputPointers[i] = inputBuffers[i].data();
            outputPointers[i] = outputBuffers[i].data();
        }
    }

    void clearBuffers()
    {
        for (auto& buffer : inputBuffers)
            std::fill (buffer.begin(), buffer.end(), SampleType());

        for (auto& buffer : outputBuffers)
            std::fill (buffer.begin(), buffer.end(), SampleType());
    }

    // The stretcher grows its internal buffers the first time it runs at a
    // ratio higher or lower than any before; doing that here keeps it from
    // allocating in process() later. Its output is drained as it comes, so
    // that none piles up.
    void growForReachableRatios()
    {
        for (const auto ratio : {highestReachableRatio, lowestReachableRatio})
        {
            stretcher->setPitchScale (ratio);

            for (auto fed = 0; fed < growingLength; fed += blockSize)
            {
                feedSilenceChunk (blockSize);
                discardOutput (stretcher->available());
            }
        }

        stretcher->setPitchScale (pitchScaleForNewStretcher());
        stretcher->reset();
    }

    void feedSilenceChunk (int length)
    {
        clearBuffers();
        stretcher->process (inputPointers.data(), static_cast<size_t> (length), false);
    }

    void feedSilence (int length)
    {
        for (auto fed = 0; fed < length; fed += blockSize)
            feedSilenceChunk (juce::jmin (blockSize, length - fed));
    }

    // Feeds silence until the reserve stands ready and drops whatever came out
    // beyond it. Returns how many samples the stretcher now holds back from
    // what it was fed, counting the reserve.
    int primeWithSilence()
    {
        const auto limit = static_cast<int> (longestPrimingSeconds * sampleRate) + reserve;
        primingLength = 0;

        while (stretcher->available() < reserve && primingLength < limit)
        {
            feedSilenceChunk (blockSize);
            primingLength += blockSize;
        }

        return primingLength - discardOutput (stretcher->available() - reserve);
    }

    // Returns how many samples it took: fewer than asked if fewer are ready.
    int discardOutput (int count)
    {
        auto discarded = 0;

        while (discarded < count)
        {
            const auto length = juce::jmin (count - discarded, blockSize, stretcher->available());

            if (length <= 0)
                break;

            stretcher->retrieve (outputPointers.data(), static_cast<size_t> (length));
            discarded += length;
        }

        return discarded;
    }

    void processPiece (SampleType* const* channels, int numToShift, int offset, int length)
    {
        for (int k = 0; k < numToShift; ++k)
            juce::FloatVectorOperations::copy (inputBuffers[(size_t)k].data(), channels[k] + offset, length);

        stretcher->process (inputPointers.data(), static_cast<size_t> (length), false);

        const auto ready = stretcher->available();

        if (ready <= 0)
        {
            for (int k = 0; k < numToShift; ++k)
                juce::FloatVectorOperations::clear (channels[k] + offset, length);

            return;
        }

        // Should the stretcher fall short anyway, silence fills the rest: the
        // last resort that the reserve keeps from happening.
        const auto taken = juce::jmin (ready, length);
        stretcher->retrieve (outputPointers.data(), static_cast<size_t> (taken));

        for (int k = 0; k < numToShift; ++k)
        {
            juce::FloatVectorOperations::copy (channels[k] + offset, outputBuffers[(size_t)k].data(), taken);
            juce::FloatVectorOperations::clear (channels[k] + offset + taken, length - taken);
        }
    }

    float sampleRate = 44100.0f;
    int blockSize = 512;
    int numChannels = 2;
    float pitchScale = 1.0f;
    std::unique_ptr<Stretcher> stretcher;
    std::vector<std::vector<SampleType>> inputBuffers;
    std::vector<std::vector<SampleType>> outputBuffers;
    std::vector<const SampleType*> inputPointers;
    std::vector<SampleType*> outputPointers;

    // Output kept standing ready ahead of every block.
    int reserve = 0;
    // How much silence primed the stretcher, and how much of what it was fed it
    // then held back: reset() repeats the priming to the same point.
    int primingLength = 0;
    int heldBack = 0;
    int latency = 0;

    JUCE_DECLARE_NON_COPYABLE (RubberBandShifter)
};

} // namespace vantore::dsp
