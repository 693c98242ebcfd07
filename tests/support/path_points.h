#pragma once

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace vantore::test
{

/** The points that a path is made of, in order: each sub-path's start and the end of
    every line or curve after it. Closing a sub-path adds no point.
*/
inline std::vector<juce::Point<float>> pathPoints (const juce::Path& path)
{
    std::vector<juce::Point<float>> points;

    for (juce::Path::Iterator it (path); it.next();)
    {
        using Element = juce::Path::Iterator::PathElementType;

        switch (it.elementType)
        {
            case Element::startNewSubPath:
            case Element::lineTo:           points.emplace_back (it.x1, it.y1); break;
            case Element::quadraticTo:      points.emplace_back (it.x2, it.y2); break;
            case Element::cubicTo:          points.emplace_back (it.x3, it.y3); break;
            case Element::closePath:        break;
        }
    }

    return points;
}

/** Compares the path's points with the expected ones, in order. */
inline ::testing::AssertionResult hasPoints (const juce::Path& path,
                                             const std::vector<juce::Point<float>>& expected,
                                             float tolerance = 1.0e-4f)
{
    const auto points = pathPoints (path);
    auto listPoints = [&]
    {
        juce::String s;

        for (const auto& p : points)
            s << " (" << p.x << ", " << p.y << ")";

        return s;
    };

    if (points.size() != expected.size())
        return ::testing::AssertionFailure() << "the path has " << points.size() << " points, expected "
                                             << expected.size() << ":" << listPoints();

    for (size_t i = 0; i < points.size(); ++i)
        if (points[i].getDistanceFrom (expected[i]) > tolerance)
            return ::testing::AssertionFailure() << "point " << i << " is (" << points[i].x << ", " << points[i].y
                                                 << "), expected (" << expected[i].x << ", " << expected[i].y
                                                 << "):" << listPoints();

    return ::testing::AssertionSuccess();
}

} // namespace vantore::test
