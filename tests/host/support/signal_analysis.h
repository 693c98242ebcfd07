#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace vantore::host::signal
{

/** A sine of the frequency at sample n, at the amplitude given. */
float sine (double frequency, double sampleRate, std::int64_t n, float amplitude);

/** White noise, uniform in [-amplitude, amplitude): the same value for the same
    channel and sample index on every call, so that two runs see the same input. */
float whiteNoise (int channel, std::int64_t n, float amplitude);

/** The frequency of the strongest partial of samples[from, from + count):
    a Hann-windowed FFT over the largest power of two that fits, its peak bin
    refined by a parabola through the log magnitudes of it and its neighbours. */
double peakFrequency (const std::vector<float>& samples, std::size_t from, std::size_t count, double sampleRate);

/** The RMS of samples[from, from + count). */
double rms (const std::vector<float>& samples, std::size_t from, std::size_t count);

/** The first index i at which the RMS of the `window` samples ending at i
    reaches `level`; nullopt if it never does. */
std::optional<std::size_t> firstReaching (const std::vector<float>& samples, std::size_t window, double level);

} // namespace vantore::host::signal
