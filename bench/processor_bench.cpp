// Cost of the plug-in's processBlock against the bare stretcher loop it wraps
// (process, available, retrieve on the same audio with the same options),
// measured in the same run and printed as a ratio.

#include "processor.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>

namespace
{

constexpr float pitchRatio = 432.0f / 440.0f;
constexpr int signalSeconds = 4;

/** A few seconds of chords with a little noise: busy enough that the stretcher
    does its full work on every block. */
juce::AudioBuffer<float> makeSignal (double sampleRate, int channels)
{
    const auto length = static_cast<int> (sampleRate) * signalSeconds;
    juce::AudioBuffer<float> signal (channels, length);
    juce::Random random (42);

    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < length; ++i)
        {
            const auto t = static_cast<double> (i) / sampleRate;
            auto x = 0.0;

            for (const auto f : { 220.0, 277.18, 329.63, 440.0 })
                x += 0.15 * std::sin (juce::MathConstants<double>::twoPi * f * (t + 0.001 * ch));

            signal.setSample (ch, i, static_cast<float> (x) + 0.02f * (random.nextFloat() - 0.5f));
        }

    return signal;
}

struct Config
{
    double sampleRate;
    int blockSize;
    int channels;
};

/** Hands out consecutive blocks of the signal, wrapping round at its end. */
class BlockSource
{
public:
    BlockSource (const Config& c) : signal (makeSignal (c.sampleRate, c.channels)), blockSize (c.blockSize) {}

    const float* channel (int ch) const { return signal.getReadPointer (ch, position); }

    void advance()
    {
        position += blockSize;
        if (position + blockSize > signal.getNumSamples())
            position = 0;
    }

private:
    juce::AudioBuffer<float> signal;
    int blockSize;
    int position = 0;
};

void processorBlock (benchmark::State& state, Config c)
{
    BlockSource source (c);

    vantore::Processor processor;
    const auto set = c.channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    processor.setBusesLayout ({ { set }, { set } });
    processor.prepareToPlay (c.sampleRate, c.blockSize);

    juce::AudioBuffer<float> buffer (c.channels, c.blockSize);
    juce::MidiBuffer midi;

    for (auto _ : state)
    {
        for (int ch = 0; ch < c.channels; ++ch)
            buffer.copyFrom (ch, 0, source.channel (ch), c.blockSize);

        processor.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
        source.advance();
    }
}

void bareStretcherBlock (benchmark::State& state, Config c)
{
    BlockSource source (c);

    RubberBand::RubberBandStretcher stretcher (static_cast<size_t> (c.sampleRate), static_cast<size_t> (c.channels),
                                               vantore::dsp::RubberBandShifter<float>::stretcherOptions, 1.0, 1.0);
    stretcher.setMaxProcessSize (static_cast<size_t> (c.blockSize));
    stretcher.setPitchScale (pitchRatio);

    juce::AudioBuffer<float> output (c.channels, c.blockSize);
    std::vector<const float*> in (static_cast<size_t> (c.channels));

    for (auto _ : state)
    {
        for (int ch = 0; ch < c.channels; ++ch)
            in[(size_t) ch] = source.channel (ch);

        stretcher.process (in.data(), static_cast<size_t> (c.blockSize), false);
        const auto ready = std::min (stretcher.available(), c.blockSize);

        if (ready > 0)
            stretcher.retrieve (output.getArrayOfWritePointers(), static_cast<size_t> (ready));

        benchmark::DoNotOptimize (output.getReadPointer (0));
        source.advance();
    }
}

/** Prints the usual table, and keeps each configuration's time per block so
    that the ratios can be printed at the end: the median when the benchmarks
    are repeated (--benchmark_repetitions), else the single run's time.
*/
class RatioReporter final : public benchmark::ConsoleReporter
{
public:
    void ReportRuns (const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns (runs);

        for (const auto& run : runs)
        {
            const auto name = run.run_name.str();

            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                medians[name] = run.GetAdjustedRealTime();
            else if (run.run_type == Run::RT_Iteration && run.iterations > 0 && medians.count (name) == 0)
                times[name] = run.GetAdjustedRealTime();
        }
    }

    void printRatios() const
    {
        std::printf ("\nprocessBlock / bare stretcher loop (1.00 = same cost)\n");

        auto all = times;
        for (const auto& [name, median] : medians)
            all[name] = median;

        for (const auto& [name, time] : all)
        {
            if (name.rfind ("processBlock/", 0) != 0)
                continue;

            const auto bareName = "stretcher/" + name.substr (name.find ('/') + 1);
            const auto bare = all.find (bareName);

            if (bare != all.end() && bare->second > 0.0)
            {
                const auto config = name.substr (name.find ('/') + 1);
                std::printf ("  %-36s %6.3f\n", config.substr (0, config.find ("/min_time")).c_str(), time / bare->second);
            }
        }
    }

private:
    std::map<std::string, double> times, medians;
};

/** Each configuration's two benchmarks run one right after the other, so
    that both see the machine in the same state. */
void registerBenchmarks()
{
    for (const auto rate : { 44100.0, 48000.0 })
        for (const auto block : { 64, 128, 256, 512, 1024, 2048 })
            for (const auto channels : { 1, 2 })
            {
                const Config c { rate, block, channels };
                const auto suffix = "rate:" + std::to_string (static_cast<int> (rate))
                                  + "/block:" + std::to_string (block)
                                  + "/channels:" + std::to_string (channels);

                for (auto* b : { benchmark::RegisterBenchmark (("stretcher/" + suffix).c_str(), bareStretcherBlock, c),
                                 benchmark::RegisterBenchmark (("processBlock/" + suffix).c_str(), processorBlock, c) })
                    b->MinTime (1.0)->Unit (benchmark::kMicrosecond);
            }
}

} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize (&argc, argv);
    registerBenchmarks();

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks (&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    return 0;
}
