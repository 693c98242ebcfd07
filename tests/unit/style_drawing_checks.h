#pragma once

#include "expected_calls.h"

#include <gtest/gtest.h>

#include <vector>

// Checks shared by the tests of the button, tick-box and alert drawing.
namespace vantore::test
{

// Coordinates in these tests are written to the digits given for them;
// single-precision products such as 12 x 1.1 land within a few ulps of those.
inline constexpr float drawingTolerance = 1.0e-4f;

template <typename Draw>
std::vector<DrawCall> record (Draw&& draw)
{
    RecordingContext context { { 0, 0, 1000, 1000 } };
    juce::Graphics g { context };
    draw (g);
    return context.getCalls();
}

inline std::vector<DrawCall> only (DrawCall::Kind kind, const std::vector<DrawCall>& calls)
{
    std::vector<DrawCall> result;

    for (const auto& call : calls)
        if (call.kind == kind)
            result.push_back (call);

    return result;
}

inline std::vector<DrawCall> withoutText (const std::vector<DrawCall>& calls)
{
    std::vector<DrawCall> result;

    for (const auto& call : calls)
        if (call.kind != DrawCall::Kind::text)
            result.push_back (call);

    return result;
}

/** The same glyphs at the same places, in the same colours and font heights. */
inline ::testing::AssertionResult sameText (const std::vector<DrawCall>& actual, const std::vector<DrawCall>& expected)
{
    const auto drew = [&] { return "drew\n" + describe (actual) + "expected\n" + describe (expected); };

    if (actual.size() != expected.size())
        return ::testing::AssertionFailure() << drew();

    for (size_t i = 0; i < actual.size(); ++i)
    {
        const auto& a = actual[i];
        const auto& e = expected[i];

        if (a.glyphs != e.glyphs || a.glyphPositions != e.glyphPositions || a.colour() != e.colour()
            || a.font.getHeight() != e.font.getHeight())
            return ::testing::AssertionFailure() << "text call " << i << " differs: " << drew();
    }

    return ::testing::AssertionSuccess();
}

/** The framework's fitted text in exactly this rectangle: what a caption drawn
    into it must look like, glyph for glyph.
*/
inline std::vector<DrawCall> fittedText (const juce::String& text, const juce::Font& font, juce::Colour colour,
                                         juce::Rectangle<int> area, juce::Justification justification, int maxLines)
{
    return only (DrawCall::Kind::text, record ([&] (juce::Graphics& g)
                                               {
                                                   g.setFont (font);
                                                   g.setColour (colour);
                                                   g.drawFittedText (text, area, justification, maxLines);
                                               }));
}

/** The rectangle moved right or down by one pixel, or one pixel wider or higher. */
template <typename Value>
std::vector<juce::Rectangle<Value>> neighboursOf (juce::Rectangle<Value> area)
{
    const auto one = (Value) 1;
    return { area.translated (one, 0), area.translated (0, one), area.withWidth (area.getWidth() + one),
             area.withHeight (area.getHeight() + one) };
}

/** True when the text is drawn and moving or resizing its rectangle by one pixel
    changes it, so that matching the text proves the rectangle.
*/
inline bool textPinsTheRectangle (const juce::String& text, const juce::Font& font, juce::Rectangle<int> area,
                                  juce::Justification justification, int maxLines)
{
    const auto drawn = fittedText (text, font, juce::Colours::white, area, justification, maxLines);

    for (const auto& moved : neighboursOf (area))
        if (sameText (fittedText (text, font, juce::Colours::white, moved, justification, maxLines), drawn))
            return false;

    return ! drawn.empty();
}

/** Every point of the path in order, control points included. */
inline std::vector<juce::Point<float>> pointsOf (const juce::Path& path)
{
    std::vector<juce::Point<float>> points;

    for (juce::Path::Iterator i (path); i.next();)
    {
        if (i.elementType == juce::Path::Iterator::closePath)
            continue;

        points.emplace_back (i.x1, i.y1);

        if (i.elementType == juce::Path::Iterator::quadraticTo || i.elementType == juce::Path::Iterator::cubicTo)
            points.emplace_back (i.x2, i.y2);

        if (i.elementType == juce::Path::Iterator::cubicTo)
            points.emplace_back (i.x3, i.y3);
    }

    return points;
}

inline ::testing::AssertionResult runsThrough (const juce::Path& path, const std::vector<juce::Point<float>>& expected)
{
    const auto points = pointsOf (path);
    auto failure = [&]
    {
        auto result = ::testing::AssertionFailure() << "the path runs through";

        for (const auto& p : points)
            result << " (" << p.x << ", " << p.y << ")";

        return result;
    };

    if (points.size() != expected.size())
        return failure();

    for (size_t i = 0; i < points.size(); ++i)
        if (points[i].getDistanceFrom (expected[i]) > drawingTolerance)
            return failure();

    return ::testing::AssertionSuccess();
}

} // namespace vantore::test
