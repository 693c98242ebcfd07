#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <rubberband/RubberBandStretcher.h>

#include <memory>
#include <vector>

namespace vantore::dsp
{

/** Shifts the pitch of a block of audio in place, in real time, without
    changing its duration, through one real-time Rubber Band stretcher whose
    time ratio stays at 1.
*/
template <typename SampleType>
class RubberBandShifter
{
public:
    RubberBandShifter() = default;

    void prepare (double newSampleRate, int newBlockSize, int newNumChannels)
    {
        sampleRate = static_cast<float> (newSampleRate);
        blockSize = newBlockSize;
        numChannels = newNumChannels;

        stretcher = std::make_unique<RubberBand::RubberBandStretcher> (
            static_cast<size_t> (std::nearbyint (sampleRate)),
            static_cast<size_t> (numChannels),
            options, 1.0, 1.0);

        stretcher->setMaxProcessSize (static_cast<size_t> (blockSize));
        stretcher->setTimeRatio (1.0);
        stretcher->setPitchScale (static_cast<double> (pitchScale));

        inputBuffers.assign (static_cast<size_t> (numChannels), std::vector<SampleType> (static_cast<size_t> (blockSize), SampleType()));
        outputBuffers.assign (static_cast<size_t> (numChannels), std::vector<SampleType> (static_cast<size_t> (blockSize), SampleType()));

        inputPointers.resize (static_cast<size_t> (numChannels));
        outputPointers.resize (static_cast<size_t> (numChannels));

        for (size_t i = 0; i < static_cast<size_t> (numChannels); ++i)
        {
            inputPointers[i] = inputBuffers[i].data();
            outputPointers[i] = outputBuffers[i].data();
        }
    }

    void setPitchRatio (float ratio)
    {
        pitchScale = ratio;

        if (ratio > 0.0f && stretcher != nullptr)
            stretcher->setPitchScale (static_cast<double> (ratio));
    }

    void process (juce::AudioBuffer<SampleType>& block)
    {
        auto* const* channels = block.getArrayOfWritePointers();
        const auto c = juce::jmin (block.getNumChannels(), numChannels);
        const auto n = block.getNumSamples();

        if (stretcher == nullptr)
            return;

        for (int k = 0; k < c; ++k)
            juce::FloatVectorOperations::copy (inputBuffers[(size_t) k].data(), channels[k], n);

        stretcher->process (inputPointers.data(), static_cast<size_t> (n), false);

        const auto ready = stretcher->available();

        if (ready <= 0)
        {
            for (int k = 0; k < c; ++k)
                juce::FloatVectorOperations::clear (channels[k], n);

            return;
        }

        const auto m = juce::jmin (ready, n);
        stretcher->retrieve (outputPointers.data(), static_cast<size_t> (m));

        for (int k = 0; k < c; ++k)
        {
            juce::FloatVectorOperations::copy (channels[k], outputBuffers[(size_t) k].data(), m);
            juce::FloatVectorOperations::clear (channels[k] + m, n - m);
        }
    }

    void reset()
    {
        if (stretcher != nullptr)
            stretcher->reset();

        for (auto& buffer : inputBuffers)
            std::fill (buffer.begin(), buffer.end(), SampleType());

        for (auto& buffer : outputBuffers)
            std::fill (buffer.begin(), buffer.end(), SampleType());
    }

    int getLatencySamples() const noexcept { return 0; }

private:
    static constexpr RubberBand::RubberBandStretcher::Options options =
        RubberBand::RubberBandStretcher::OptionProcessRealTime
        | RubberBand::RubberBandStretcher::OptionThreadingNever
        | RubberBand::RubberBandStretcher::OptionPitchHighConsistency;

    float sampleRate = 44100.0f;
    int blockSize = 512;
    int numChannels = 2;
    float pitchScale = 1.0f;
    std::unique_ptr<RubberBand::RubberBandStretcher> stretcher;
    std::vector<std::vector<SampleType>> inputBuffers;
    std::vector<std::vector<SampleType>> outputBuffers;
    std::vector<const SampleType*> inputPointers;
    std::vector<SampleType*> outputPointers;
};

} // namespace vantore::dsp
