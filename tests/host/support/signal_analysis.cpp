/*
 * Generates test signals and measures recorded ones. The generators depend on nothing but their
 * arguments, so a signal can be produced in blocks of any size and still join up. The measurements
 * take a whole recording, and peakFrequency builds on the local FFT.
 */
#include "signal_analysis.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace vantore::host::signal
{

namespace
{
    constexpr double twoPi = 6.283185307179586;

    // An in-place radix-2 transform: reorder first, then combine ever longer halves. The size must
    // be a power of two, which peakFrequency ensures.
    void fft (std::vector<std::complex<double>>& x)
    {
        const auto n = x.size();

        // j counts along with i but with its bits reversed. For n = 8 and i = 1, 2, 3, 4 it is 4,
        // 2, 6, 1; the test i < j swaps 1 with 4 once and does not swap them back at i = 4.
        for (std::size_t i = 1, j = 0; i < n; ++i)
        {
            auto bit = n >> 1;

            for (; (j & bit) != 0; bit >>= 1)
                j ^= bit;

            j ^= bit;

            if (i < j)
                std::swap (x[i], x[j]);
        }

        for (std::size_t length = 2; length <= n; length <<= 1)
        {
            const auto step = std::polar (1.0, -twoPi / static_cast<double> (length));

            for (std::size_t start = 0; start < n; start += length)
            {
                std::complex<double> w (1.0, 0.0);

                for (std::size_t k = 0; k < length / 2; ++k)
                {
                    const auto even = x[start + k];
                    const auto odd = w * x[start + k + length / 2];
                    x[start + k] = even + odd;
                    x[start + k + length / 2] = even - odd;
                    w *= step;
                }
            }
        }
    }

    std::uint64_t splitMix (std::uint64_t z)
    {
        z += 0x9e3779b97f4a7c15ull;
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
} // namespace

float sine (double frequency, double sampleRate, std::int64_t n, float amplitude)
{
    return amplitude * static_cast<float> (std::sin (twoPi * frequency * static_cast<double> (n) / sampleRate));
}

float whiteNoise (int channel, std::int64_t n, float amplitude)
{
    // The channel takes the low four bits, so channels 0 to 15 get separate sequences: sample 3 of
    // channel 1 hashes 49.
    const auto bits = splitMix ((static_cast<std::uint64_t> (n) << 4) | static_cast<std::uint64_t> (channel));
    // Keeps the top 53 bits, as many as a double holds exactly.
    const auto unit = static_cast<double> (bits >> 11) * 0x1.0p-53; // [0, 1)
    return amplitude * static_cast<float> (2.0 * unit - 1.0);
}

double peakFrequency (const std::vector<float>& samples, std::size_t from, std::size_t count, double sampleRate)
{
    // The inner minimum keeps the unsigned subtraction from wrapping when from lies past the end;
    // count is then 0 and the function returns 0.
    count = std::min (count, samples.size() - std::min (from, samples.size()));
    std::size_t n = 1;

    while (n * 2 <= count)
        n *= 2;

    if (n < 8)
        return 0.0;

    std::vector<std::complex<double>> x (n);

    for (std::size_t i = 0; i < n; ++i)
    {
        const auto hann = 0.5 - 0.5 * std::cos (twoPi * static_cast<double> (i) / static_cast<double> (n));
        x[i] = hann * static_cast<double> (samples[from + i]);
    }

    fft (x);

    std::size_t peak = 1;

    // Bin 0, the constant part, is no candidate. With the peak between 1 and n / 2 - 1, both
    // neighbours read below exist.
    for (std::size_t k = 1; k < n / 2; ++k)
        if (std::abs (x[k]) > std::abs (x[peak]))
            peak = k;

    const auto logMagnitude = [&] (std::size_t k)
    { return std::log (std::abs (x[k]) + 1.0e-300); };
    const auto below = logMagnitude (peak - 1), at = logMagnitude (peak), above = logMagnitude (peak + 1);
    const auto curvature = below - 2.0 * at + above;
    // The offset leans towards the larger neighbour: log magnitudes 1, 3, 2 give a curvature of -3
    // and an offset of 1/6 bin. For silence the three are equal, and the zero curvature is kept
    // out of the division.
    const auto offset = curvature < 0.0 ? 0.5 * (below - above) / curvature : 0.0;

    return (static_cast<double> (peak) + offset) * sampleRate / static_cast<double> (n);
}

double rms (const std::vector<float>& samples, std::size_t from, std::size_t count)
{
    const auto end = std::min (samples.size(), from + count);
    double sum = 0.0;

    for (auto i = from; i < end; ++i)
        sum += static_cast<double> (samples[i]) * static_cast<double> (samples[i]);

    return end > from ? std::sqrt (sum / static_cast<double> (end - from)) : 0.0;
}

std::optional<std::size_t> firstReaching (const std::vector<float>& samples, std::size_t window, double level)
{
    if (window == 0)
        return std::nullopt;

    // Comparing sums of squares saves a root and a division per sample: level 0.5 over 4 samples
    // becomes a threshold of 1.0.
    const auto threshold = level * level * static_cast<double> (window);
    double sum = 0.0;

    for (std::size_t i = 0; i < samples.size(); ++i)
    {
        sum += static_cast<double> (samples[i]) * static_cast<double> (samples[i]);

        if (i >= window)
            sum -= static_cast<double> (samples[i - window]) * static_cast<double> (samples[i - window]);

        // The first window - 1 positions cannot match, since their window is not yet full.
        if (i + 1 >= window && sum >= threshold)
            return i;
    }

    return std::nullopt;
}

} // namespace vantore::host::signal
