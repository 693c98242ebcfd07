#include "dsp/rubberband_shifter.h"
#include "shifter_runs.h"
#include "signals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>

// A minute of music-like material through the shifter over the real library,
// for every block size, sample rate and ratio pattern that matters: once the
// output has started it never holds inserted silence, and its delay is the
// one the shifter reports. Mono: the channels run in lockstep in the engine, so
// a second one would double the time and show nothing new.

namespace
{
using vantore::dsp::RubberBandShifter;
using namespace vantore::test;

constexpr float verdiRatio = 432.0f / 440.0f;

enum class Ratios
{
    up440from415,
    down415from440,
    verdi,
    moving
};

const char* nameOf (Ratios ratios)
{
    switch (ratios)
    {
    case Ratios::up440from415:
        return "440over415";
    case Ratios::down415from440:
        return "415over440";
    case Ratios::verdi:
        return "432over440";
    case Ratios::moving:
        return "moving";
    }

    return "";
}

float fixedRatio (Ratios ratios)
{
    switch (ratios)
    {
    case Ratios::up440from415:
        return 440.0f / 415.0f;
    case Ratios::down415from440:
        return 415.0f / 440.0f;
    case Ratios::verdi:
    case Ratios::moving:
        return verdiRatio;
    }

    return 1.0f;
}

// After two seconds at the prepared ratio, glides and jumps between the ends of
// the reachable range and the presets' ratios, a new segment every 1.5 s.
float movingRatio (int sample, double sampleRate)
{
    static constexpr float stops[] = {460.0f / 380.0f, 380.0f / 460.0f, 440.0f / 415.0f, 415.0f / 440.0f,
                                      1.0f, 460.0f / 380.0f, 432.0f / 444.0f, 380.0f / 460.0f};
    constexpr int numStops = static_cast<int> (std::size (stops));
    const auto t = sample / sampleRate;

    if (t < 2.0)
        return verdiRatio;

    const auto segment = (t - 2.0) / 1.5;
    const auto index = static_cast<int> (segment);
    const auto from = stops[index % numStops];
    const auto to = stops[(index + 1) % numStops];

    if (index % 2 == 1)
        return to;

    const auto glide = static_cast<float> (std::min (1.0, 2.0 * (segment - index)));
    return from + glide * (to - from);
}

struct GridCase
{
    double sampleRate;
    int blockSize;
    Ratios ratios;
};

// Names each case in the test list, so that CTest shows which one it runs.
void PrintTo (const GridCase& c, std::ostream* os)
{
    *os << c.sampleRate << " Hz, block " << c.blockSize << ", " << nameOf (c.ratios);
}

class ShifterGrid : public ::testing::TestWithParam<GridCase>
{
};

TEST_P (ShifterGrid, NeverRunsShortOnceStartedAndKeepsTheReportedDelay)
{
    const auto [sampleRate, blockSize, ratios] = GetParam();
    const auto total = static_cast<int> (60.0 * sampleRate);

    // A burst out of silence to time the delay by, then music to the end.
    const Burst burst {static_cast<int> (0.25 * sampleRate), static_cast<int> (0.5 * sampleRate)};
    auto input = musicLike (sampleRate, total, 2024);
    std::fill_n (input.begin(), burst.start + burst.length, 0.0f);
    const auto noise = noiseBurst (total, burst.start, burst.length, burst.rmsLevel, 5);
    std::transform (input.begin(), input.end(), noise.begin(), input.begin(), std::plus<>());

    RubberBandShifter<float> shifter;
    shifter.setPitchRatio (fixedRatio (ratios));
    shifter.prepare (sampleRate, blockSize, 1);
    const auto latency = shifter.getLatencySamples();

    const auto output = runThrough (shifter, input, blockSize, 1, [&] (int sample)
                                    { return GetParam().ratios == Ratios::moving ? movingRatio (sample, GetParam().sampleRate)
                                                                                 : fixedRatio (GetParam().ratios); });

    const auto start = firstNonZero (output.data(), total);
    ASSERT_GE (start, 0) << "no output at all";

    const auto gaps = zeroRunsAfterStart (output.data(), total, 1);
    EXPECT_TRUE (gaps.empty()) << gaps.size() << " runs of inserted silence, the first " << gaps.front().length
                               << " samples at " << gaps.front().start << " (block " << gaps.front().start / blockSize << ")";

    const auto measured = measureBurstDelay (input, output, burst, latency);
    EXPECT_NEAR (measured, latency, 64) << "reported " << latency;
}

std::vector<GridCase> allCases()
{
    std::vector<GridCase> cases;

    for (const auto rate : {44100.0, 48000.0, 96000.0})
        for (const auto blockSize : {32, 64, 256, 512, 1024, 2048, 4096})
            for (const auto ratios : {Ratios::up440from415, Ratios::down415from440, Ratios::verdi, Ratios::moving})
                cases.push_back ({rate, blockSize, ratios});

    return cases;
}

std::string caseName (const ::testing::TestParamInfo<GridCase>& info)
{
    return std::to_string (static_cast<int> (info.param.sampleRate)) + "Hz_block" + std::to_string (info.param.blockSize) + "_" + nameOf (info.param.ratios);
}

INSTANTIATE_TEST_SUITE_P (Minute, ShifterGrid, ::testing::ValuesIn (allCases()), caseName);

} // namespace
