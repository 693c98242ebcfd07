/*
 * Checks the signal generators and measuring helpers against values known in advance, such as a
 * sine's frequency or the sample where a burst starts. Each test builds its own signals and
 * measures them, so no state passes between tests. No audio processor takes part, so a failure
 * here points to the helpers and not to the plug-in.
 */
#include "signals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

// The analysis the sound tests rely on must itself be exact enough for their
// tolerances: a tenth of a cent in pitch, a few samples in onsets.

namespace
{
using namespace vantore::test;

TEST (Signals, FrequencyEstimateIsExactBetweenBins)
{
    constexpr double rate = 48000.0;
    constexpr int length = 1 << 18;

    for (const auto hz : {54.0, 54.321, 216.07, 432.0, 1000.5})
    {
        SCOPED_TRACE (hz);
        // Bins of a plain transform of this length lie 48000 / 2^18 = 0.18 Hz apart, while 0.01
        // cent at 54 Hz is about 0.0003 Hz, so taking the nearest bin could not pass.
        EXPECT_NEAR (cents (estimateFrequency (sine (hz, rate, length).data(), length, rate, 0.9 * hz, 1.1 * hz), hz), 0.0, 0.01);
        EXPECT_NEAR (cents (estimateFrequency (bandLimitedSaw (hz, rate, length).data(), length, rate, 0.9 * hz, 1.1 * hz), hz), 0.0, 0.01);
    }
}

TEST (Signals, SawtoothHoldsNoHarmonicAboveNyquistAndPeaksNearItsAmplitude)
{
    constexpr double rate = 48000.0;
    constexpr int length = 1 << 16;
    const auto saw = bandLimitedSaw (1000.0, rate, length, 0.5f);

    // The highest harmonic below 24 kHz is the 23rd; an aliased 25th would
    // fold to 23 kHz, where the search finds only leakage.
    const auto top = estimateFrequency (saw.data(), length, rate, 22500.0, 23500.0);
    EXPECT_NEAR (top, 23000.0, 1.0);
    const auto peak = *std::max_element (saw.begin(), saw.end());
    // A Fourier series cut off at a finite harmonic overshoots a jump by about 9% of its height.
    // The jump here is 1.0 high, so the peak is due near 0.5 + 0.09 = 0.59.
    EXPECT_GT (peak, 0.5f);
    EXPECT_LT (peak, 0.6f);
    EXPECT_NEAR (rms (saw.data(), length), 0.5 * 2.0 / 3.14159265 * std::sqrt (0.5 * 1.5936), 0.005);
}

TEST (Signals, EnvelopeOnsetFindsABurstAQuarterWindowInAfterItStarts)
{
    constexpr int window = 128;

    for (const auto start : {1000, 4321, 20000})
    {
        const auto burst = noiseBurst (30000, start, 5000, 0.1f, 9);
        const auto onset = envelopeOnset (burst.data(), 30000, window, rms (burst.data() + start, 5000));
        // A window a quarter full of steady noise has half the steady rms, since sqrt (1/4) = 1/2.
        // For start 1000 the onset is due at 1032.
        EXPECT_NEAR (onset, start + window / 4, 8) << start;
    }

    const auto silence = std::vector<float> (1000);
    EXPECT_EQ (envelopeOnset (silence.data(), 1000, window, 0.1), -1);
}

TEST (Signals, ZeroRunsCountOnlySilenceAfterTheSignalStarted)
{
    auto signal = noiseBurst (1000, 100, 900, 0.1f, 3);
    std::fill_n (signal.begin() + 500, 37, 0.0f);
    std::fill_n (signal.begin() + 800, 2, 0.0f);

    const auto runs = zeroRunsAfterStart (signal.data(), 1000, 1);
    ASSERT_EQ (runs.size(), 2u);
    EXPECT_EQ (runs[0].start, 500);
    EXPECT_EQ (runs[0].length, 37);
    EXPECT_EQ (runs[1].start, 800);
    EXPECT_EQ (runs[1].length, 2);
    // The last argument is the shortest run that counts: 3 drops the pair at 800 and keeps the 37
    // at 500.
    EXPECT_EQ (zeroRunsAfterStart (signal.data(), 1000, 3).size(), 1u);
    EXPECT_EQ (firstNonZero (signal.data(), 1000), 100);
}

TEST (Signals, MusicLikeMaterialIsDeterministicNeverSilentAndNeverClips)
{
    constexpr double rate = 44100.0;
    const auto music = musicLike (rate, static_cast<int> (10 * rate), 42);

    EXPECT_EQ (music, musicLike (rate, static_cast<int> (10 * rate), 42));
    EXPECT_NE (music, musicLike (rate, static_cast<int> (10 * rate), 43));
    EXPECT_TRUE (zeroRunsAfterStart (music.data(), static_cast<int> (music.size()), 1).empty());
    EXPECT_EQ (firstNonZero (music.data(), static_cast<int> (music.size())), 0);

    // Comparing magnitudes lets a negative peak count.
    const auto loudest = std::max_element (music.begin(), music.end(), [] (float a, float b)
                                           { return std::abs (a) < std::abs (b); });
    EXPECT_LT (std::abs (*loudest), 1.0f);
    EXPECT_GT (std::abs (*loudest), 0.2f);
}

} // namespace
