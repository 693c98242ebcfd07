/*
 * Makes test signals from formulas and seeds, and measures signals held in memory. Some generators
 * compute a sample from its index alone, while the music-like one adds notes, drum hits and a
 * noise floor into one shared buffer, drawing from a single random sequence whose order fixes the
 * result. The analysis side reads raw sample pointers and finds levels, pitch, onsets and
 * stretches of exact zeros. The pitch estimate relies on the FFT here and on the Hann window put
 * on its input.
 */
#include "signals.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <random>

namespace vantore::test
{
namespace
{
    constexpr double twoPi = 6.283185307179586476925286766559;

    // The standard fixes mt19937's output but not its distributions, so uniform
    // values are made here, the same on every standard library.
    class Random final
    {
    public:
        explicit Random (std::uint32_t seed) :
            engine (seed) {}

        // Keeps the top 24 bits, which a float holds exactly, so the largest value is 1 - 2^-24
        // and rounding never makes it 1.
        float uniform() { return static_cast<float> (engine() >> 8) * (1.0f / 16777216.0f); }
        float bipolar() { return 2.0f * uniform() - 1.0f; }
        int below (int limit) { return static_cast<int> (uniform() * static_cast<float> (limit)); }

    private:
        std::mt19937 engine;
    };

    // Without the first addition an input of 0 would come out as 0. The arithmetic is unsigned, so
    // overflow wraps by definition.
    std::uint64_t splitMix (std::uint64_t z)
    {
        z += 0x9e3779b97f4a7c15ull;
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }

    // Negative zero counts as zero, a denormal does not.
    bool isZero (float sample)
    {
        return std::fpclassify (sample) == FP_ZERO;
    }

    double midiToHertz (int note)
    {
        return 440.0 * std::pow (2.0, (note - 69) / 12.0);
    }

    // One period of a tone with a few harmonics falling off as 1/k: read with a
    // phase accumulator, it costs one lookup per sample however many voices sound.
    class HarmonicTable final
    {
    public:
        static constexpr int size = 4096;
        static constexpr int numHarmonics = 8;

        HarmonicTable() :
            table (size + 1)
        {
            // The extra entry at index size repeats the start of the period, so that interpolation
            // from the last index needs no wrap.
            for (int i = 0; i <= size; ++i)
                for (int k = 1; k <= numHarmonics; ++k)
                    table[(size_t)i] += static_cast<float> (std::sin (twoPi * k * i / size) / k);
        }

        // The phase must lie in [0, 1). A phase of 0.0001 gives position 0.4096: entry 0 plus
        // about 41% of the step to entry 1.
        float at (double phase) const
        {
            const auto position = phase * size;
            const auto index = static_cast<int> (position);
            const auto fraction = static_cast<float> (position - index);
            return table[(size_t)index] + fraction * (table[(size_t)index + 1] - table[(size_t)index]);
        }

    private:
        std::vector<float> table;
    };

    // A note with a linear attack, an exponential decay towards its sustain level
    // and a linear release over its last samples.
    void addNote (std::vector<float>& out, const HarmonicTable& table, double sampleRate, int start, int length,
                  double frequency, float amplitude, double attackSeconds, double decaySeconds, float sustain)
    {
        // At least one sample of attack, so that a note starts from an envelope of 0.
        const auto attack = std::max (1, static_cast<int> (attackSeconds * sampleRate));
        // The cap keeps the release within the last quarter of a short note. At 48 kHz a note of
        // 24000 samples gets 3840, below its quarter of 6000.
        const auto release = std::min (length / 4, static_cast<int> (0.08 * sampleRate));
        const auto decayPerSample = std::exp (-1.0 / (decaySeconds * sampleRate));
        const auto increment = frequency / sampleRate;
        auto phase = 0.0;
        auto decay = 1.0;

        for (int i = 0; i < length && start + i < static_cast<int> (out.size()); ++i)
        {
            auto envelope = i < attack ? static_cast<float> (i) / static_cast<float> (attack)
                                       : sustain + (1.0f - sustain) * static_cast<float> (decay);

            // The decay waits at 1 during the attack, so the envelope enters this stage at sustain
            // + (1 - sustain) = 1, without a step.
            if (i >= attack)
                decay *= decayPerSample;

            // The factor runs from 1 at the first release sample down to 1 / release at the last
            // one.
            if (i >= length - release)
                envelope *= static_cast<float> (length - i) / static_cast<float> (release);

            out[(size_t)(start + i)] += amplitude * envelope * table.at (phase);
            phase += increment;
            // Wrapping keeps the phase in the range that the table lookup needs.
            phase -= std::floor (phase);
        }
    }

    // The pitch drops from 120 Hz towards 50 Hz. The phase is summed sample by sample because the
    // frequency changes: multiplying it by t would give a different pitch curve.
    void addKick (std::vector<float>& out, double sampleRate, int start)
    {
        const auto length = static_cast<int> (0.25 * sampleRate);
        auto phase = 0.0;

        for (int i = 0; i < length && start + i < static_cast<int> (out.size()); ++i)
        {
            const auto t = i / sampleRate;
            const auto frequency = 50.0 + 70.0 * std::exp (-t / 0.03);
            phase += frequency / sampleRate;
            out[(size_t)(start + i)] += static_cast<float> (0.35 * std::exp (-t / 0.12) * std::sin (twoPi * phase));
        }
    }

    // The hit stops after six time constants, where the envelope is down to about 0.0025. It draws
    // one random value per sample written, so a hit cut off by the end of the buffer also shifts
    // the values drawn after it.
    void addNoiseHit (std::vector<float>& out, Random& random, double sampleRate, int start, double decaySeconds,
                      float amplitude, bool bright)
    {
        const auto length = static_cast<int> (6.0 * decaySeconds * sampleRate);
        auto previous = 0.0f;

        for (int i = 0; i < length && start + i < static_cast<int> (out.size()); ++i)
        {
            const auto noise = random.bipolar();
            // A first difference tilts the noise towards the top, as a hi-hat's.
            const auto coloured = bright ? 0.5f * (noise - previous) : noise;
            previous = noise;
            out[(size_t)(start + i)] += amplitude * static_cast<float> (std::exp (-i / (decaySeconds * sampleRate))) * coloured;
        }
    }

    // Transforms in place, without scaling. The size must be a power of two.
    void fft (std::vector<std::complex<double>>& data)
    {
        const auto n = data.size();

        // Puts the elements in bit-reversed order: j counts up with its carry running from the top
        // bit down. For n = 8, i = 1, 2, 3 gives j = 4, 2, 6. Swapping only when i < j keeps a
        // pair from being swapped back.
        for (size_t i = 1, j = 0; i < n; ++i)
        {
            auto bit = n >> 1;

            for (; (j & bit) != 0; bit >>= 1)
                j ^= bit;

            j ^= bit;

            if (i < j)
                std::swap (data[i], data[j]);
        }

        // Each pass joins pairs of finished transforms of half the length into one of the full
        // length.
        for (size_t length = 2; length <= n; length <<= 1)
        {
            const auto step = std::polar (1.0, -twoPi / static_cast<double> (length));

            for (size_t i = 0; i < n; i += length)
            {
                // Starting again at 1 for each block keeps rounding errors in the twiddle factor
                // from carrying over to the next.
                std::complex<double> w (1.0);

                for (size_t k = 0; k < length / 2; ++k)
                {
                    const auto even = data[i + k];
                    const auto odd = data[i + k + length / 2] * w;
                    data[i + k] = even + odd;
                    data[i + k + length / 2] = even - odd;
                    w *= step;
                }
            }
        }
    }
} // namespace

float sineSample (double frequency, double sampleRate, std::int64_t n, float amplitude)
{
    return amplitude * static_cast<float> (std::sin (twoPi * frequency * static_cast<double> (n) / sampleRate));
}

// The channel takes the low four bits of the hashed number: channel 1 at sample 2 hashes 33.
// Channel 16 at sample 0 would repeat channel 0 at sample 1.
float whiteNoiseSample (int channel, std::int64_t n, float amplitude)
{
    // Hashing the index instead of stepping a generator: any sample can be had
    // on its own, in any order.
    const auto bits = splitMix ((static_cast<std::uint64_t> (n) << 4) | static_cast<std::uint64_t> (channel));
    const auto unit = static_cast<double> (bits >> 11) * 0x1.0p-53; // [0, 1)
    return amplitude * static_cast<float> (2.0 * unit - 1.0);
}

std::vector<float> sine (double frequency, double sampleRate, int numSamples, float amplitude)
{
    std::vector<float> out ((size_t)numSamples);

    for (int i = 0; i < numSamples; ++i)
        out[(size_t)i] = sineSample (frequency, sampleRate, i, amplitude);

    return out;
}

std::vector<float> bandLimitedSaw (double frequency, double sampleRate, int numSamples, float amplitude)
{
    std::vector<double> sum ((size_t)numSamples);
    // The loop checks the limit again because a harmonic right at Nyquist must stay out: 1000 Hz
    // at 48 kHz gives 24 here, but only 23 are summed.
    const auto numHarmonics = static_cast<int> (0.5 * sampleRate / frequency);

    for (int k = 1; k <= numHarmonics && k * frequency < 0.5 * sampleRate; ++k)
    {
        // A rotating phasor per harmonic: one complex multiply per sample instead of a sine.
        const auto step = std::polar (1.0, twoPi * k * frequency / sampleRate);
        std::complex<double> phasor (1.0);

        for (auto& s : sum)
        {
            s += phasor.imag() / k;
            phasor *= step;
        }
    }

    // The ideal sawtooth 2/pi * sum(sin(k x) / k) peaks at 1.
    std::vector<float> out ((size_t)numSamples);
    std::transform (sum.begin(), sum.end(), out.begin(), [amplitude] (double s)
                    { return static_cast<float> (amplitude * 2.0 / (0.5 * twoPi) * s); });
    return out;
}

// A burst that runs past the end is cut there; start must not be negative. A level of 0.1 gives
// peaks of up to about 0.173.
std::vector<float> noiseBurst (int numSamples, int start, int length, float rmsLevel, std::uint32_t seed)
{
    Random random (seed);
    std::vector<float> out ((size_t)numSamples);
    // Uniform noise in [-1, 1) has an RMS of 1 / sqrt 3.
    const auto amplitude = rmsLevel * std::sqrt (3.0f);

    for (int i = start; i < std::min (numSamples, start + length); ++i)
        out[(size_t)i] = amplitude * random.bipolar();

    return out;
}

std::vector<float> musicLike (double sampleRate, int numSamples, std::uint32_t seed)
{
    Random random (seed);
    const HarmonicTable table;
    std::vector<float> out ((size_t)numSamples);

    // Half a second per beat: at 48 kHz a beat has 24000 samples and a bar 96000.
    const auto beat = static_cast<int> (0.5 * sampleRate);
    const auto bar = 4 * beat;
    static constexpr int roots[] = {45, 50, 43, 48, 52, 41, 47};
    static constexpr int chordShapes[][4] = {{0, 4, 7, 12}, {0, 3, 7, 10}, {0, 4, 7, 11}, {0, 3, 7, 12}};

    // The last bar may run past the end. The helpers stop at the buffer's size, and add and draw
    // nothing for a start beyond it.
    for (int barStart = 0; barStart < numSamples; barStart += bar)
    {
        const auto root = roots[random.below (7)];
        const auto& shape = chordShapes[random.below (4)];

        for (const auto interval : shape)
        {
            // Detunes by up to 0.2%, about 3.5 cents. This draw has its own statement because the
            // order of two draws among one call's arguments would be up to the compiler.
            const auto detune = 1.0 + 0.002 * random.bipolar();
            addNote (out, table, sampleRate, barStart, bar, midiToHertz (root + 12 + interval) * detune,
                     0.06f, 0.01 + 0.05 * random.uniform(), 0.4, 0.5f);
        }

        for (int b = 0; b < 4; ++b)
        {
            const auto beatStart = barStart + b * beat;
            // The bass plays an octave below the root and a fifth higher on the third beat: root
            // 45 gives note 33 (55 Hz), then 40.
            addNote (out, table, sampleRate, beatStart, beat, midiToHertz (root - 12 + (b == 2 ? 7 : 0)),
                     0.12f, 0.004, 0.15, 0.2f);

            if (b % 2 == 0)
                addKick (out, sampleRate, beatStart);
            else
                addNoiseHit (out, random, sampleRate, beatStart, 0.06, 0.2f, false);

            addNoiseHit (out, random, sampleRate, beatStart + beat / 2, 0.015, 0.1f, true);
        }
    }

    // A faint floor of noise: the mix never holds a run of exact zeros.
    for (auto& s : out)
        s += 0.001f * random.bipolar();

    return out;
}

double rms (const float* samples, int numSamples)
{
    if (numSamples <= 0)
        return 0.0;

    auto sum = 0.0;

    for (int i = 0; i < numSamples; ++i)
        sum += static_cast<double> (samples[i]) * samples[i];

    return std::sqrt (sum / numSamples);
}

// Half the level gives about -6.02, and a ratio of 0 gives minus infinity.
double decibels (double ratio)
{
    return 20.0 * std::log10 (ratio);
}

double cents (double frequency, double reference)
{
    return 1200.0 * std::log2 (frequency / reference);
}

double estimateFrequency (const float* samples, int numSamples, double sampleRate, double minHz, double maxHz)
{
    size_t size = 1;

    // Samples beyond the largest power of two are ignored: 48000 samples give a size of 32768.
    while (size * 2 <= static_cast<size_t> (numSamples))
        size *= 2;

    std::vector<std::complex<double>> spectrum (size);

    for (size_t i = 0; i < size; ++i)
        spectrum[i] = samples[i] * 0.5 * (1.0 - std::cos (twoPi * static_cast<double> (i) / static_cast<double> (size)));

    fft (spectrum);

    const auto binWidth = sampleRate / static_cast<double> (size);
    // The limits leave out the DC bin and keep a neighbour on both sides of the peak for the
    // refinement below.
    const auto lowest = std::max<size_t> (1, static_cast<size_t> (minHz / binWidth));
    const auto highest = std::min (size / 2 - 2, static_cast<size_t> (maxHz / binWidth) + 1);
    auto peak = lowest;

    for (auto k = lowest; k <= highest; ++k)
        if (std::abs (spectrum[k]) > std::abs (spectrum[peak]))
            peak = k;

    // For a Hann window the ratio alpha of the larger neighbour to the peak
    // gives the offset (2 alpha - 1) / (alpha + 1) bins towards that neighbour.
    const auto centre = std::abs (spectrum[peak]);
    const auto below = std::abs (spectrum[peak - 1]);
    const auto above = std::abs (spectrum[peak + 1]);
    const auto alpha = std::max (below, above) / centre;
    // An alpha of 0.5 means a tone right on the bin, offset 0; an alpha of 1 means halfway, offset
    // 0.5. At 48 kHz and size 32768, peak 300 with an equal upper neighbour would be near 300.5
    // bins, or 440.2 Hz.
    const auto offset = (2.0 * alpha - 1.0) / (alpha + 1.0);

    return (static_cast<double> (peak) + (above > below ? offset : -offset)) * binWidth;
}

int envelopeOnset (const float* samples, int numSamples, int windowLength, double steadyRms)
{
    // Half the RMS is a quarter of the mean square, so energies can be compared without a root.
    // For a steady signal after silence, the index found is about a quarter of a window after the
    // true start.
    const auto threshold = 0.25 * steadyRms * steadyRms * windowLength;
    auto energy = 0.0;

    for (int i = 0; i < numSamples; ++i)
    {
        energy += static_cast<double> (samples[i]) * samples[i];

        // Drops the sample that leaves the window. Until the window has filled, the samples before
        // the start count as silence.
        if (i >= windowLength)
            energy -= static_cast<double> (samples[i - windowLength]) * samples[i - windowLength];

        if (energy >= threshold)
            return i;
    }

    return -1;
}

int firstNonZero (const float* samples, int numSamples)
{
    for (int i = 0; i < numSamples; ++i)
        if (!isZero (samples[i]))
            return i;

    return -1;
}

// Leading zeros are skipped, but trailing ones count. For 0 0 1 0 0 0 2 0 and a minimum of 2, the
// result is one run, at 3 with length 3.
std::vector<ZeroRun> zeroRunsAfterStart (const float* samples, int numSamples, int minLength)
{
    std::vector<ZeroRun> runs;
    const auto start = firstNonZero (samples, numSamples);

    if (start < 0)
        return runs;

    for (int i = start; i < numSamples;)
    {
        if (!isZero (samples[i]))
        {
            ++i;
            continue;
        }

        auto end = i;

        while (end < numSamples && isZero (samples[end]))
            ++end;

        if (end - i >= minLength)
            runs.push_back ({i, end - i});

        // Sample i was zero, so end lies beyond it and the loop moves on.
        i = end;
    }

    return runs;
}

} // namespace vantore::test
