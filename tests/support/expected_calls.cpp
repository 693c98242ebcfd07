/*
 * Builds the expected side of drawing tests and checks recorded calls against it. The factory
 * functions fill in an ExpectedCall for one kind, matches() tests one call against one expectation
 * and stops at the first difference, and matchInOrder() does so pairwise for a whole sequence.
 * Failure messages print both sides through the same DrawCall formatter, so the texts line up.
 */
#include "expected_calls.h"

#include <cmath>

namespace vantore::test
{

namespace
{
    using Kind = DrawCall::Kind;

    // The limit is inclusive, so a tolerance of 0 demands equal values. A NaN on either side is
    // never near.
    bool near (float a, float b, float tolerance)
    {
        return std::abs (a - b) <= tolerance;
    }

    bool near (juce::Point<float> a, juce::Point<float> b, float tolerance)
    {
        return near (a.x, b.x, tolerance) && near (a.y, b.y, tolerance);
    }

    // Compares opposite corners, so the tolerance applies to each edge and not to the size. With
    // 0.5, a left edge 0.4 too low and a right edge 0.4 too high pass, though the widths differ by
    // 0.8.
    bool near (juce::Rectangle<float> a, juce::Rectangle<float> b, float tolerance)
    {
        return near (a.getPosition(), b.getPosition(), tolerance)
            && near (a.getBottomRight(), b.getBottomRight(), tolerance);
    }

    bool comparesLine (Kind kind)
    {
        return kind == Kind::line;
    }

    bool comparesCorner (Kind kind)
    {
        return kind == Kind::fillRoundedRect || kind == Kind::drawRoundedRect;
    }

    bool comparesThickness (Kind kind)
    {
        return kind == Kind::drawRoundedRect || kind == Kind::drawEllipse || kind == Kind::drawRect
            || kind == Kind::strokePath || kind == Kind::line;
    }

    // Serves printing only: the fields that ExpectedCall lacks, such as the path, keep their
    // defaults.
    DrawCall asCall (const ExpectedCall& expected)
    {
        DrawCall call;
        call.kind = expected.kind;
        call.area = expected.area;
        call.line = expected.line;
        call.fill = juce::FillType (expected.colour);
        call.cornerSize = expected.cornerSize;
        call.thickness = expected.thickness;
        return call;
    }
} // namespace

ExpectedCall filled (juce::Rectangle<float> area, juce::Colour colour)
{
    return { Kind::fillRect, area, {}, colour };
}

ExpectedCall filledRounded (juce::Rectangle<float> area, float cornerSize, juce::Colour colour)
{
    return { Kind::fillRoundedRect, area, {}, colour, cornerSize };
}

ExpectedCall outlinedRounded (juce::Rectangle<float> area, float cornerSize, float thickness, juce::Colour colour)
{
    return { Kind::drawRoundedRect, area, {}, colour, cornerSize, thickness };
}

ExpectedCall filledEllipse (juce::Rectangle<float> area, juce::Colour colour)
{
    return { Kind::fillEllipse, area, {}, colour };
}

ExpectedCall outlinedEllipse (juce::Rectangle<float> area, float thickness, juce::Colour colour)
{
    // The fields are set by position, so the unused corner size needs its 0 to keep the thickness
    // out of its place.
    return { Kind::drawEllipse, area, {}, colour, 0.0f, thickness };
}

ExpectedCall filledPath (juce::Rectangle<float> bounds, juce::Colour colour)
{
    return { Kind::fillPath, bounds, {}, colour };
}

ExpectedCall strokedPath (juce::Rectangle<float> bounds, float thickness, juce::Colour colour)
{
    return { Kind::strokePath, bounds, {}, colour, 0.0f, thickness };
}

ExpectedCall line (juce::Line<float> l, float thickness, juce::Colour colour)
{
    return { Kind::line, {}, l, colour, 0.0f, thickness };
}

std::ostream& operator<< (std::ostream& os, const ExpectedCall& expected)
{
    return os << asCall (expected);
}

::testing::AssertionResult matches (const DrawCall& call, const ExpectedCall& expected, float tolerance)
{
    const auto differs = [&] (const char* what)
    {
        return ::testing::AssertionFailure() << what << " differs: drew " << call << ", expected " << expected;
    };

    // The kind comes first because it decides which fields are compared below.
    if (call.kind != expected.kind)
        return differs ("the kind");

    // The alpha counts too: white at 0x80ffffff does not match 0xffffffff.
    if (! call.fill.isColour() || call.fill.colour != expected.colour)
        return differs ("the colour");

    // The ends are compared in drawing order, so the same line drawn backwards does not match.
    if (comparesLine (call.kind))
    {
        if (! near (call.line.getStart(), expected.line.getStart(), tolerance)
            || ! near (call.line.getEnd(), expected.line.getEnd(), tolerance))
            return differs ("the line");
    }
    else if (! near (call.area, expected.area, tolerance))
    {
        return differs ("the area");
    }

    if (comparesCorner (call.kind) && ! near (call.cornerSize, expected.cornerSize, tolerance))
        return differs ("the corner size");

    if (comparesThickness (call.kind) && ! near (call.thickness, expected.thickness, tolerance))
        return differs ("the thickness");

    return ::testing::AssertionSuccess();
}

::testing::AssertionResult matchInOrder (const std::vector<DrawCall>& calls, const std::vector<ExpectedCall>& expected, float tolerance)
{
    // Equal lengths are settled first, so that expected[i] stays in range in the loop.
    if (calls.size() != expected.size())
        return ::testing::AssertionFailure() << "drew " << calls.size() << " calls, expected " << expected.size()
                                             << ":\n" << describe (calls);

    for (size_t i = 0; i < calls.size(); ++i)
        if (auto result = matches (calls[i], expected[i], tolerance); ! result)
            return ::testing::AssertionFailure() << "call " << i << ": " << result.message() << "\n" << describe (calls);

    return ::testing::AssertionSuccess();
}

} // namespace vantore::test
