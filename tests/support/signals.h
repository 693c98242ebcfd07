#pragma once

#include <cstdint>
#include <vector>

namespace vantore::test
{

// Generators. Every signal is mono, 32-bit float, deterministic for a given seed.

/** The sample at index n of a sine of the given frequency and peak amplitude: for a source that
    is asked for its samples one by one as a stream goes on. */
float sineSample (double frequency, double sampleRate, std::int64_t n, float amplitude);

/** White noise, uniform in [-amplitude, amplitude): the same value for the same channel (below 16)
    and sample index on every call, so that two streams fed from it see the same input. */
float whiteNoiseSample (int channel, std::int64_t n, float amplitude);

/** A sine of the given frequency and peak amplitude. */
std::vector<float> sine (double frequency, double sampleRate, int numSamples, float amplitude = 0.5f);

/** A sawtooth built from all its harmonics below Nyquist, so that none aliases; peak about amplitude. */
std::vector<float> bandLimitedSaw (double frequency, double sampleRate, int numSamples, float amplitude = 0.5f);

/** Silence with one burst of steady white noise of the given RMS level from start for length samples. */
std::vector<float> noiseBurst (int numSamples, int start, int length, float rmsLevel, std::uint32_t seed);

/** Something like a mix of music: chords of harmonic tones with attacks and decays, a plucked bass,
    kick, snare and hi-hat hits over a faint noise floor; never digitally silent; peak about 0.5. */
std::vector<float> musicLike (double sampleRate, int numSamples, std::uint32_t seed);

// Analysis.

/** Root mean square of numSamples samples. */
double rms (const float* samples, int numSamples);

/** 20 log10 of a ratio of levels. */
double decibels (double ratio);

/** The interval from reference to frequency in cents. */
double cents (double frequency, double reference);

/** Frequency in hertz of the strongest spectral peak between minHz and maxHz: a Hann-windowed FFT
    over the longest power-of-two stretch of the samples, the peak refined between bins by the
    exact interpolation for a Hann-windowed sinusoid. */
double estimateFrequency (const float* samples, int numSamples, double sampleRate, double minHz, double maxHz);

/** First sample index at which the RMS over the trailing window reaches half of steadyRms, or -1:
    the onset of a burst, where a shifted click has no sharp peak to find. */
int envelopeOnset (const float* samples, int numSamples, int windowLength, double steadyRms);

/** Index of the first sample that is not exactly zero, or -1. */
int firstNonZero (const float* samples, int numSamples);

/** A run of samples that are exactly zero. */
struct ZeroRun
{
    int start = 0;
    int length = 0;
};

/** Runs of at least minLength exact zeros that begin after the first non-zero sample: silence
    inserted into a signal that had started. */
std::vector<ZeroRun> zeroRunsAfterStart (const float* samples, int numSamples, int minLength);

} // namespace vantore::test
