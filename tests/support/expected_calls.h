#pragma once

#include "recording_context.h"

#include <gtest/gtest.h>

namespace vantore::test
{

/** What a test expects of one recorded call: its kind, its geometry and its plain
    colour. Only the fields that matter for the kind are compared: the line for
    lines, the area otherwise (for paths the bounds of the path), the corner size
    for rounded rectangles and the thickness for outlines, lines and strokes.

        EXPECT_TRUE (matches (calls[2], filled ({ 0, 32, 404, 1 }, juce::Colour (0xff1a1a1c))));
*/
struct ExpectedCall
{
    DrawCall::Kind kind;
    juce::Rectangle<float> area;
    juce::Line<float> line;
    juce::Colour colour;
    float cornerSize = 0.0f;
    float thickness = 0.0f;
};

ExpectedCall filled (juce::Rectangle<float>, juce::Colour);
ExpectedCall filledRounded (juce::Rectangle<float>, float cornerSize, juce::Colour);
ExpectedCall outlinedRounded (juce::Rectangle<float>, float cornerSize, float thickness, juce::Colour);
ExpectedCall filledEllipse (juce::Rectangle<float>, juce::Colour);
ExpectedCall outlinedEllipse (juce::Rectangle<float>, float thickness, juce::Colour);
ExpectedCall filledPath (juce::Rectangle<float> bounds, juce::Colour);
ExpectedCall strokedPath (juce::Rectangle<float> bounds, float thickness, juce::Colour);
ExpectedCall line (juce::Line<float>, float thickness, juce::Colour);

std::ostream& operator<< (std::ostream&, const ExpectedCall&);

/** Compares one call; coordinates may differ by up to the tolerance, the colour
    must be exact and the fill a plain colour.
*/
::testing::AssertionResult matches (const DrawCall&, const ExpectedCall&, float tolerance = 0.0f);

/** Compares a whole sequence, call by call; the message names the first
    difference and lists every recorded call.
*/
::testing::AssertionResult matchInOrder (const std::vector<DrawCall>&, const std::vector<ExpectedCall>&, float tolerance = 0.0f);

} // namespace vantore::test
