// Fuzzes the restore of a saved state: every input goes to
// setStateInformation of a processor, and the outcome is held against what an
// independent reader of the blob says must happen. A broken invariant aborts,
// so libFuzzer reports it with the input that broke it.

#include "fuzz_entry_points.h"
#include "processor.h"
#include "state_blobs.h"
#include "state_forecast.h"
#include "zlib_blob.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace
{

using vantore::fuzz::Bytes;
using vantore::test::restore;
using vantore::test::stateOf;
using Verdict = vantore::fuzz::RestoreForecast::Verdict;

struct ParameterRange
{
    const char* id;
    float start, end, defaultValue;
};

constexpr std::array<ParameterRange, 3> parameterRanges { { { "source-a4-frequency", 380.0f, 460.0f, 440.0f },
                                                            { "target-a4-frequency", 380.0f, 460.0f, 432.0f },
                                                            { "volume-db", -60.0f, 12.0f, 0.0f } } };

constexpr std::array<std::string_view, 3> parameterIDs { parameterRanges[0].id,
                                                         parameterRanges[1].id,
                                                         parameterRanges[2].id };

constexpr float gridStep = 0.1f;

// How far a restored value may lie from the one it was given, once that is
// clamped to the range: half a grid step, and some room for the rounding of
// the framework's detour through the normalised 0..1 value.
constexpr double restoredValueTolerance = 0.5 * static_cast<double> (gridStep) + 1.0e-3;

using Values = std::array<float, 3>;

// Where the processor stands before the restore, chosen by the input: the
// defaults, and settings at which keeping a value, falling back to the
// default and clamping to either end of a range all give different results.
constexpr std::array<Values, 4> startingPoints { { { 440.0f, 432.0f, 0.0f },
                                                   { 450.0f, 420.0f, -20.0f },
                                                   { 460.0f, 380.0f, 12.0f },
                                                   { 380.0f, 460.0f, -60.0f } } };

constexpr size_t zlibHeaderSize = 2;

/** One restore: the parameters and the written state before and after it. */
struct Outcome
{
    Values before {}, after {};
    Bytes stateBefore, stateAfter;
};

void printValues (const char* label, const Values& values)
{
    std::fprintf (stderr, "  %s: %.9g / %.9g / %.9g\n", label,
                  static_cast<double> (values[0]), static_cast<double> (values[1]), static_cast<double> (values[2]));
}

void printPayload (const char* label, const Bytes& state)
{
    constexpr size_t printLimit = 4096;
    std::fprintf (stderr, "  %s, inflated:", label);

    if (const auto payload = vantore::fuzz::inflateFromZlib (state.data(), state.size(), printLimit))
        for (auto byte : *payload)
            std::fprintf (stderr, " %02x", byte);

    std::fprintf (stderr, "\n");
}

[[noreturn]] void invariantBroken (const char* invariant, const Outcome& outcome)
{
    std::fprintf (stderr, "state_fuzzer: invariant broken: %s\n", invariant);
    printValues ("parameters before", outcome.before);
    printValues ("parameters after", outcome.after);
    printPayload ("state written before", outcome.stateBefore);
    printPayload ("state written after", outcome.stateAfter);
    std::abort();
}

void require (bool holds, const char* invariant, const Outcome& outcome)
{
    if (! holds)
        invariantBroken (invariant, outcome);
}

Values valuesOf (vantore::Processor& processor)
{
    Values values {};

    for (size_t i = 0; i < values.size(); ++i)
        values[i] = processor.params.getRawParameterValue (parameterRanges[i].id)->load();

    return values;
}

void moveTo (vantore::Processor& processor, const Values& values)
{
    for (size_t i = 0; i < values.size(); ++i)
    {
        auto* parameter = processor.params.getParameter (parameterRanges[i].id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (values[i]));
    }
}

const Values& startingPointFor (const uint8_t* data, size_t size)
{
    // FNV-1a: the same input always starts from the same point.
    uint32_t hash = 2166136261u;

    for (size_t i = 0; i < size; ++i)
        hash = (hash ^ data[i]) * 16777619u;

    return startingPoints[hash % startingPoints.size()];
}

/** The grid is start + 0.1 × k, computed in single precision as the
    parameter's range computes it, and the end of the range, where clamping
    puts a value that lies beyond it.
*/
bool isOnGrid (float value, const ParameterRange& range)
{
    if (value == range.end)
        return true;

    const auto nearest = std::lround ((value - range.start) / gridStep);

    for (auto k : { nearest - 1, nearest, nearest + 1 })
        if (value == range.start + gridStep * static_cast<float> (k))
            return true;

    return false;
}

bool isNearestGridPointTo (float value, double given, const ParameterRange& range)
{
    const auto clamped = std::clamp (static_cast<double> (static_cast<float> (given)),
                                     static_cast<double> (range.start),
                                     static_cast<double> (range.end));
    return std::abs (static_cast<double> (value) - clamped) <= restoredValueTolerance;
}

void checkInRangeAndOnGrid (const Outcome& outcome)
{
    for (size_t i = 0; i < outcome.after.size(); ++i)
    {
        const auto value = outcome.after[i];
        const auto& range = parameterRanges[i];
        require (std::isfinite (value), "every parameter is finite", outcome);
        require (value >= range.start && value <= range.end, "every parameter lies within its range", outcome);
        require (isOnGrid (value, range), "every parameter lies on its 0.1 grid", outcome);
    }
}

/** Whatever was restored, the state written afterwards is a "PARAMS" tree
    that names all three parameters.
*/
void checkWrittenState (const Outcome& outcome)
{
    const auto& state = outcome.stateAfter;
    require (state.size() > zlibHeaderSize && state[0] == 0x78 && state[1] == 0x9c,
             "the written state is a zlib stream at the default level", outcome);

    const auto forecast = vantore::fuzz::forecastRestore (state.data(), state.size(), parameterIDs);
    require (forecast.verdict == Verdict::accepted, "the written state holds a PARAMS tree", outcome);

    if (forecast.namesKnown)
        for (const auto& parameter : forecast.parameters)
            require (parameter.named, "the written state names every parameter", outcome);
}

void checkValuesTaken (const vantore::fuzz::RestoreForecast& forecast, const Outcome& outcome)
{
    using Taken = vantore::fuzz::RestoreForecast::Parameter::Value;

    for (size_t i = 0; i < outcome.after.size(); ++i)
    {
        const auto& parameter = forecast.parameters[i];
        const auto& range = parameterRanges[i];
        const auto value = outcome.after[i];

        if (! parameter.named)
            require (value == outcome.before[i], "a parameter that the tree does not name keeps its value", outcome);
        else if (parameter.value == Taken::missing)
            require (value == range.defaultValue, "a parameter named without a usable value takes its default", outcome);
        else if (parameter.value == Taken::number)
            require (isNearestGridPointTo (value, parameter.number, range),
                     "a parameter takes the number it is given, clamped to its range and put on its grid", outcome);
    }
}

void checkAccepted (const vantore::fuzz::RestoreForecast& forecast, const Outcome& outcome)
{
    checkInRangeAndOnGrid (outcome);

    if (forecast.namesKnown)
        checkValuesTaken (forecast, outcome);

    vantore::Processor fresh;
    restore (fresh, outcome.stateAfter);
    require (valuesOf (fresh) == outcome.after, "the written state gives a fresh processor the same values", outcome);
    const auto stateAgain = stateOf (fresh);

    if (stateAgain != outcome.stateAfter)
    {
        printPayload ("the same state set into a fresh processor and written again", stateAgain);
        invariantBroken ("the written state comes back byte for byte", outcome);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    // Parameter trees need the message manager. It stays up until the process
    // ends: shutting it down from a static destructor would run after some of
    // the framework's own statics are gone.
    juce::initialiseJuce_GUI();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto forecast = vantore::fuzz::forecastRestore (data, size, parameterIDs);

    vantore::Processor processor;
    moveTo (processor, startingPointFor (data, size));

    Outcome outcome;
    outcome.before = valuesOf (processor);
    outcome.stateBefore = stateOf (processor);

    processor.setStateInformation (data, static_cast<int> (size));

    outcome.after = valuesOf (processor);
    outcome.stateAfter = stateOf (processor);
    const auto changed = outcome.after != outcome.before || outcome.stateAfter != outcome.stateBefore;

    checkWrittenState (outcome);

    switch (forecast.verdict)
    {
        case Verdict::refused:
            require (outcome.after == outcome.before, "a refused blob leaves every parameter as it was", outcome);
            require (outcome.stateAfter == outcome.stateBefore, "a refused blob leaves the written state as it was", outcome);
            break;

        case Verdict::accepted:
            checkAccepted (forecast, outcome);
            break;

        case Verdict::unknown:
            if (changed)
                checkAccepted (forecast, outcome);

            break;
    }

    return 0;
}
