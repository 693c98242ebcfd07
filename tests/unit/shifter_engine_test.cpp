/*
 * Runs RubberBandShifter over the real stretching library and measures what it allocates, what
 * pitch comes out and how late. The allocation counter is proved first, because the real-time test
 * trusts its zeros. Each shifter gets its ratio before prepare, then a ratio ahead of every block
 * it processes. The pitch and delay tests feed their blocks through runThrough, while the
 * real-time test has its own loop so that only the shifter's work falls under the counter.
 */
#include "allocation_counter.h"
#include "dsp/rubberband_shifter.h"
#include "shifter_runs.h"
#include "signals.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace
{
using vantore::dsp::RubberBandShifter;
using namespace vantore::test;

// About 0.826 and 1.211. The two ends are reciprocals, so the range reaches equally far down and
// up, some 331 cents each way.
constexpr float lowestReachableRatio = 380.0f / 460.0f;
constexpr float highestReachableRatio = 460.0f / 380.0f;
constexpr float verdiRatio = 432.0f / 440.0f;

// ---------------------------------------------------------------------------
// The allocation counter itself: a counter that counted nothing would make the
// real-time checks below pass for nothing.

// Storing each pointer where the compiler must assume it is read keeps it from
// leaving out an allocation that is freed at once.
void* volatile escaped = nullptr;

TEST (AllocationCounter, CountsAllocationsOnThisThreadFromEveryEntryPoint)
{
    // A failure prints the index into this list: 0 is the vector, 5 is posix_memalign and 7 is the
    // stretcher.
    const std::function<void()> allocators[] = {
        []
        { std::vector<int> v (100); escaped = v.data(); },
        []
        { auto* p = new int[10]; escaped = p; delete[] p; },
        []
        { escaped = std::malloc (64); std::free (escaped); },
        []
        { escaped = std::calloc (4, 16); std::free (escaped); },
        []
        { escaped = std::realloc (nullptr, 32); std::free (escaped); },
        []
        {
            void* p = nullptr;
            // A failed ASSERT returns from this lambda only, so the loop below still goes on to
            // check the count.
            ASSERT_EQ (posix_memalign (&p, 64, 256), 0);
            escaped = p;
            std::free (p);
        },
        []
        { escaped = aligned_alloc (64, 128); std::free (escaped); },
        // Inside a shared library: the stretcher allocates its buffers in there.
        []
        { RubberBand::RubberBandStretcher stretcher (48000, 1, RubberBand::RubberBandStretcher::OptionProcessRealTime); },
    };

    for (size_t i = 0; i < std::size (allocators); ++i)
    {
        // A fresh counter for each entry, so that no allocator passes on the strength of an
        // earlier one's count.
        ScopedAllocationCounter counter;
        allocators[i]();
        EXPECT_GT (counter.count(), 0u) << "allocator " << i;
    }

    ScopedAllocationCounter idle;
    // Volatile keeps the compiler from removing the work, so the zero is measured over code that
    // really runs.
    volatile int x = 0;
    x = x + 1;
    EXPECT_EQ (idle.count(), 0u);
}

TEST (AllocationCounter, IgnoresOtherThreads)
{
    // The thread is started before the counter exists, since starting it may allocate on this
    // thread. It then holds its own allocation back until go is set, which happens with the
    // counter running, and done keeps the counter alive until the vector has been built.
    std::atomic<bool> go {false}, done {false};
    std::thread other ([&]
                       {
                           while (! go.load())
                               std::this_thread::yield();

                           std::vector<double> v (1000);
                           done.store (true); });

    {
        ScopedAllocationCounter counter;
        go.store (true);

        while (!done.load())
            std::this_thread::yield();

        // An EXPECT, not an ASSERT: returning early would destroy a thread that has not been
        // joined, which terminates the program.
        EXPECT_EQ (counter.count(), 0u);
    }

    other.join();
}

// ---------------------------------------------------------------------------
// Real time: once prepared, nothing the audio thread calls may allocate, at any
// ratio the parameters can reach, in whatever order they reach it.

float rangeSweep (int sample, double sampleRate)
{
    // Jumps between the ends and glides across the range, changing every block.
    const auto t = sample / sampleRate;
    // The position within the current second, from 0 up to 1. At 48 kHz, sample 72000 gives t =
    // 1.5, so case 1 with phase 0.5 and a ratio halfway between the ends, about 1.018.
    const auto phase = t - std::floor (t);

    // One second each of highest, glide up, lowest and glide down. Every change of segment is a
    // jump from one end to the other, except where the cycle starts again.
    switch (static_cast<int> (t) % 4)
    {
    case 0:
        return highestReachableRatio;
    case 1:
        return lowestReachableRatio + static_cast<float> (phase) * (highestReachableRatio - lowestReachableRatio);
    case 2:
        return lowestReachableRatio;
    default:
        return highestReachableRatio - static_cast<float> (phase) * (highestReachableRatio - lowestReachableRatio);
    }
}

class ShifterRealTime : public ::testing::TestWithParam<int>
{
};

TEST_P (ShifterRealTime, ProcessAllocatesNothingOncePreparedAtAnyReachableRatio)
{
    constexpr double sampleRate = 48000.0;
    const auto blockSize = GetParam();
    const auto input = musicLike (sampleRate, static_cast<int> (4.0 * sampleRate), 7);
    // The last start that still leaves a full block. With blocks of 4096 the 192000 samples give
    // 46 blocks, and the 3584 left over are not used.
    const auto last = static_cast<int> (input.size()) - blockSize;
    // Allocated before any counter starts, so the test's own buffer does not add to the count.
    juce::AudioBuffer<float> block (2, blockSize);

    for (const auto preparedRatio : {verdiRatio, lowestReachableRatio, highestReachableRatio})
    {
        SCOPED_TRACE (preparedRatio);
        RubberBandShifter<float> shifter;
        shifter.setPitchRatio (preparedRatio);
        shifter.prepare (sampleRate, blockSize, 2);

        // Forwards through the sweep, then, after a reset, backwards.
        auto processAll = [&] (bool backwards)
        {
            for (int start = 0; start <= last; start += blockSize)
            {
                block.copyFrom (0, 0, input.data() + start, blockSize);
                block.copyFrom (1, 0, input.data() + start, blockSize);
                // Backwards reverses only the order of the ratios; the audio still runs forwards.
                // As start never passes last, the position handed to the sweep never goes below 0.
                shifter.setPitchRatio (rangeSweep (backwards ? last - start : start, sampleRate));
                shifter.process (block);
            }
        };

        {
            ScopedAllocationCounter counter;
            processAll (false);
            EXPECT_EQ (counter.count(), 0u);
        }

        // Called between the two counters, so anything reset itself allocates is not measured
        // here.
        shifter.reset();

        {
            ScopedAllocationCounter counter;
            processAll (true);
            EXPECT_EQ (counter.count(), 0u) << "after reset";
        }
    }
}

// The block size also sets how often the ratio moves: 1500 times a second at 32 samples, about
// every 85 ms at 4096.
INSTANTIATE_TEST_SUITE_P (BlockSizes, ShifterRealTime, ::testing::Values (32, 256, 1024, 4096));

// ---------------------------------------------------------------------------
// Pitch: tonal material arrives at the new pitch.

struct PitchCase
{
    // Becomes part of the test's name, where GoogleTest accepts only letters, digits and
    // underscores.
    const char* name;
    std::function<std::vector<float> (double sampleRate, int numSamples)> make;
    // The fundamental of what make produces. The two must agree, since the expected pitch is
    // worked out from this number alone.
    double inputHz;
};

// GoogleTest finds this by argument type, so it has to stay in the same namespace as PitchCase;
// otherwise failures show the parameter as raw bytes.
void PrintTo (const PitchCase& c, std::ostream* os)
{
    *os << c.name;
}

std::string pitchCaseName (const ::testing::TestParamInfo<PitchCase>& info)
{
    return info.param.name;
}

class ShifterPitch : public ::testing::TestWithParam<PitchCase>
{
};

TEST_P (ShifterPitch, MovesTheToneToTheRatioWithinATenthOfACent)
{
    constexpr double sampleRate = 48000.0;
    // 262144 samples, about 5.5 s. The tolerance is narrow: a tenth of a cent at 432 Hz is only
    // 0.025 Hz.
    constexpr int analysisLength = 1 << 18;
    const auto& param = GetParam();
    const auto input = param.make (sampleRate, static_cast<int> (8.0 * sampleRate));

    RubberBandShifter<float> shifter;
    shifter.setPitchRatio (verdiRatio);
    shifter.prepare (sampleRate, 512, 1);
    const auto output = runThrough (shifter, input, 512, 1, [] (int)
                                    { return verdiRatio; });

    // Past the delay and the engine's settling.
    const auto from = shifter.getLatencySamples() + static_cast<int> (sampleRate);
    // Stops before the analysis would read past the end. Of the 384000 samples, one second of
    // settling and the analysis leave 73856 for the latency.
    ASSERT_LE (from + analysisLength, static_cast<int> (output.size()));

    const auto expectedHz = param.inputHz * static_cast<double> (verdiRatio);
    // For the 440 Hz sine the search runs from 388.8 to 475.2 Hz around 432. An unshifted tone
    // still lies inside and fails by about 32 cents, while the saw's second harmonic lies outside
    // its own range.
    const auto measuredHz = estimateFrequency (output.data() + from, analysisLength, sampleRate,
                                               0.9 * expectedHz, 1.1 * expectedHz);
    EXPECT_NEAR (cents (measuredHz, expectedHz), 0.0, 0.1) << measuredHz << " Hz, wanted " << expectedHz << " Hz";
}

INSTANTIATE_TEST_SUITE_P (
    Tones, ShifterPitch,
    ::testing::Values (PitchCase {"Sine440", [] (double rate, int n)
                                  { return sine (440.0, rate, n); },
                                  440.0},
                       PitchCase {"Sine55", [] (double rate, int n)
                                  { return sine (55.0, rate, n); },
                                  55.0},
                       PitchCase {"Saw220", [] (double rate, int n)
                                  { return bandLimitedSaw (220.0, rate, n); },
                                  220.0}),
    pitchCaseName);

// ---------------------------------------------------------------------------
// Delay: the engine's delay depends on the ratio, and the shifter reports the
// one for the ratio it was prepared at. A later ratio change moves the true
// delay, but only this far.

constexpr int delayTolerance = 64;

struct DelayCase
{
    double sampleRate;
    int blockSize;
    // How far a ratio change across the whole reachable range may move the
    // delay: the engine's windows, and with them this, double at 88.2 kHz.
    int shiftBound;
};

void PrintTo (const DelayCase& c, std::ostream* os)
{
    *os << c.sampleRate << " Hz, block " << c.blockSize;
}

std::string delayCaseName (const ::testing::TestParamInfo<DelayCase>& info)
{
    // The cast drops the decimals std::to_string would print, as a point is not allowed in a test
    // name.
    return std::to_string (static_cast<int> (info.param.sampleRate)) + "Hz_block" + std::to_string (info.param.blockSize);
}

class ShifterDelay : public ::testing::TestWithParam<DelayCase>
{
};

TEST_P (ShifterDelay, MovesByABoundedAmountWhenTheRatioChangesAfterPrepare)
{
    const auto [sampleRate, blockSize, shiftBound] = GetParam();
    // At 48 kHz: music up to 28800, silence up to 48000, the burst up to 67200 and silence up to
    // 76800. The tail leaves room for the delayed burst.
    const auto changeAt = static_cast<int> (0.6 * sampleRate);

    // Music at the prepared ratio, the change, silence, then the burst whose
    // onset gives the delay.
    const Burst burst {static_cast<int> (1.0 * sampleRate), static_cast<int> (0.4 * sampleRate)};
    auto input = musicLike (sampleRate, static_cast<int> (1.6 * sampleRate), 3);
    std::fill (input.begin() + changeAt, input.end(), 0.0f);
    const auto noise = noiseBurst (static_cast<int> (input.size()), burst.start, burst.length, burst.rmsLevel, 11);
    std::transform (input.begin(), input.end(), noise.begin(), input.begin(), std::plus<>());

    // Every ratio is paired with every other and with itself, 36 runs in all. The pairs with
    // itself are the control in which nothing changes.
    const float ratios[] = {lowestReachableRatio, 415.0f / 440.0f, verdiRatio, 1.0f, 440.0f / 415.0f, highestReachableRatio};

    for (size_t p = 0; p < std::size (ratios); ++p)
    {
        for (size_t c = 0; c < std::size (ratios); ++c)
        {
            const auto prepared = ratios[p];
            const auto changed = ratios[c];
            SCOPED_TRACE (::testing::Message() << "prepared at " << prepared << ", changed to " << changed);
            // A new shifter for each pair, so no audio or ratio carries over from the one before.
            RubberBandShifter<float> shifter;
            shifter.setPitchRatio (prepared);
            shifter.prepare (sampleRate, blockSize, 1);
            const auto exposed = shifter.getLatencySamples();

            // The ratio is asked for once per block, so the change lands on the first block
            // starting at or after changeAt. With blocks of 2048 at 48 kHz that is sample 30720,
            // still well ahead of the burst at 48000.
            const auto output = runThrough (shifter, input, blockSize, 1, [&] (int sample)
                                            { return sample < changeAt ? prepared : changed; });
            const auto measured = measureBurstDelay (input, output, burst, exposed);

            // Both cases compare with the latency read straight after prepare. Only a real change
            // of ratio gets the wide bound; at 48 kHz, 900 samples are 18.75 ms.
            EXPECT_LE (std::abs (measured - exposed), p == c ? delayTolerance : shiftBound)
                << "exposed " << exposed << ", measured " << measured;
        }
    }
}

INSTANTIATE_TEST_SUITE_P (Rates, ShifterDelay,
                          ::testing::Values (DelayCase {44100.0, 512, 900}, DelayCase {48000.0, 128, 900},
                                             DelayCase {48000.0, 2048, 900}, DelayCase {96000.0, 512, 1700}),
                          delayCaseName);

} // namespace
