// Cost of the plug-in's processBlock against the bare stretcher loop it wraps
// (process, available, retrieve on the same audio with the same options),
// measured side by side in the same run and printed as a ratio.

#include "processor.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <functional>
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

/** The plug-in as a host drives it: the block copied into its buffer (that
    copy is the host's, so it is left out of the timing), then processBlock. */
class PluginUnderTest
{
public:
    explicit PluginUnderTest (const Config& c) : buffer (c.channels, c.blockSize)
    {
        const auto set = c.channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
        processor.setBusesLayout ({ { set }, { set } });
        processor.prepareToPlay (c.sampleRate, c.blockSize);
    }

    void load (const BlockSource& source)
    {
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            buffer.copyFrom (ch, 0, source.channel (ch), buffer.getNumSamples());
    }

    void process()
    {
        processor.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

private:
    vantore::Processor processor;
    juce::AudioBuffer<float> buffer;
    juce::MidiBuffer midi;
};

/** The loop the shifter wraps, bare: process, available, retrieve, with the
    same options and ratio. Fresh, it is the stretcher as a host-less program
    would use it. Given the shifter's history, it has also been run at both
    ends of the reachable ratio range, reset and primed with silence, and keeps
    the same reserve of output standing ready: what is left of the plug-in's
    cost beyond that one is the cost of our own code.
*/
class BareStretcher
{
public:
    enum class History
    {
        fresh,
        likeTheShifter
    };

    BareStretcher (const Config& c, History history)
        : stretcher (static_cast<size_t> (c.sampleRate), static_cast<size_t> (c.channels),
                     vantore::dsp::RubberBandShifter<float>::stretcherOptions, 1.0, 1.0),
          output (c.channels, c.blockSize),
          in (static_cast<size_t> (c.channels))
    {
        stretcher.setMaxProcessSize (static_cast<size_t> (c.blockSize));

        if (history == History::likeTheShifter)
            takeTheShiftersHistory();

        stretcher.setPitchScale (pitchRatio);
        primeUntilTheReserveStandsReady();
    }

    void process (const BlockSource& source)
    {
        for (size_t ch = 0; ch < in.size(); ++ch)
            in[ch] = source.channel (static_cast<int> (ch));

        const auto blockSize = output.getNumSamples();
        stretcher.process (in.data(), static_cast<size_t> (blockSize), false);
        const auto ready = std::min (stretcher.available() - reserve, blockSize);

        if (ready > 0)
            stretcher.retrieve (output.getArrayOfWritePointers(), static_cast<size_t> (ready));

        benchmark::DoNotOptimize (output.getReadPointer (0));
    }

private:
    // The shifter's reserve at 44.1 and 48 kHz.
    static constexpr int shiftersReserve = 320;

    void takeTheShiftersHistory()
    {
        constexpr int growingLength = 16384;

        for (const auto ratio : { 460.0 / 380.0, 380.0 / 460.0 })
        {
            stretcher.setPitchScale (ratio);

            for (int fed = 0; fed < growingLength; fed += output.getNumSamples())
            {
                feedSilence();
                retrieveDownTo (0);
            }
        }

        stretcher.reset();
        reserve = shiftersReserve;
    }

    void primeUntilTheReserveStandsReady()
    {
        while (stretcher.available() < reserve)
            feedSilence();

        retrieveDownTo (reserve);
    }

    void feedSilence()
    {
        output.clear();
        stretcher.process (output.getArrayOfReadPointers(), static_cast<size_t> (output.getNumSamples()), false);
    }

    void retrieveDownTo (int left)
    {
        while (stretcher.available() > left)
        {
            const auto count = std::min (stretcher.available() - left, output.getNumSamples());
            stretcher.retrieve (output.getArrayOfWritePointers(), static_cast<size_t> (count));
        }
    }

    RubberBand::RubberBandStretcher stretcher;
    juce::AudioBuffer<float> output;
    std::vector<const float*> in;
    int reserve = 0;
};

/** The plug-in and both bare loops on the same blocks, block by block in
    turns whose order rotates, each timed on its own: whatever the machine
    does meanwhile (clock changes, other load) falls on all alike, which
    benchmarks run one after the other cannot promise. The ratios are the
    plug-in's time over each bare loop's.
*/
void sideBySide (benchmark::State& state, Config c)
{
    using Clock = std::chrono::steady_clock;

    BlockSource source (c);
    PluginUnderTest plugin (c);
    BareStretcher fresh (c, BareStretcher::History::fresh);
    BareStretcher likeTheShifter (c, BareStretcher::History::likeTheShifter);
    std::array<Clock::duration, 3> times {};

    const auto timed = [&] (size_t which, auto&& run) {
        const auto start = Clock::now();
        run();
        times[which] += Clock::now() - start;
    };

    const std::array<std::function<void()>, 3> contenders {
        [&] { plugin.load (source); timed (0, [&] { plugin.process(); }); },
        [&] { timed (1, [&] { fresh.process (source); }); },
        [&] { timed (2, [&] { likeTheShifter.process (source); }); }
    };

    size_t turn = 0;

    for (auto _ : state)
    {
        for (size_t k = 0; k < contenders.size(); ++k)
            contenders[(turn + k) % contenders.size()]();

        turn = (turn + 1) % contenders.size();
        source.advance();
    }

    const auto perBlock = [&] (size_t which) {
        return std::chrono::duration<double, std::micro> (times[which]).count() / static_cast<double> (state.iterations());
    };

    state.counters["plugin_us"] = perBlock (0);
    state.counters["bare_us"] = perBlock (1);
    state.counters["ratio"] = perBlock (0) / perBlock (1);
    state.counters["ratio_same_history"] = perBlock (0) / perBlock (2);
}

/** Prints the usual table, and keeps each configuration's ratios so that
    they can be listed together at the end: the medians when the benchmark is
    repeated (--benchmark_repetitions), else the single run's.
*/
class RatioReporter final : public benchmark::ConsoleReporter
{
public:
    void ReportRuns (const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns (runs);

        for (const auto& run : runs)
        {
            const auto ratio = run.counters.find ("ratio");
            const auto sameHistory = run.counters.find ("ratio_same_history");

            if (ratio == run.counters.end() || sameHistory == run.counters.end())
                continue;

            const auto name = run.run_name.str();
            const Ratios ratios { ratio->second, sameHistory->second };

            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                medians[name] = ratios;
            else if (run.run_type == Run::RT_Iteration && medians.count (name) == 0)
                singles[name] = ratios;
        }
    }

    void printRatios() const
    {
        std::printf ("\nprocessBlock / bare stretcher loop (1.00 = same cost)\n");
        std::printf ("  %-36s %8s %14s\n", "", "fresh", "same history");

        auto all = singles;
        for (const auto& [name, ratios] : medians)
            all[name] = ratios;

        for (const auto& [name, ratios] : all)
        {
            const auto config = name.substr (name.find ('/') + 1);
            std::printf ("  %-36s %8.3f %14.3f\n", config.substr (0, config.find ("/min_time")).c_str(),
                         ratios.fresh, ratios.sameHistory);
        }
    }

private:
    struct Ratios
    {
        double fresh, sameHistory;
    };

    std::map<std::string, Ratios> singles, medians;
};

void registerBenchmarks()
{
    for (const auto rate : { 44100.0, 48000.0 })
        for (const auto block : { 64, 128, 256, 512, 1024, 2048 })
            for (const auto channels : { 1, 2 })
            {
                const Config c { rate, block, channels };
                const auto name = "sideBySide/rate:" + std::to_string (static_cast<int> (rate))
                                + "/block:" + std::to_string (block)
                                + "/channels:" + std::to_string (channels);

                benchmark::RegisterBenchmark (name.c_str(), sideBySide, c)->MinTime (2.0)->Unit (benchmark::kMicrosecond);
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
