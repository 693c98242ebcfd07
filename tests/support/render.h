#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

namespace vantore::test
{

/** Paints the component and its visible children with the framework's software
    renderer into an ARGB image of the component's size, one pixel per unit.
*/
juce::Image renderWithSoftwareRenderer (juce::Component&);

/** The folder in the build tree that rendered images are written to. */
juce::File getRenderFolder();

/** Writes the image as <render folder>/<name>.png, replacing an earlier file of
    that name. Returns the file, or a default File when it could not be written.
*/
juce::File writePng (const juce::Image&, const juce::String& name);

/** Whether every channel of a rendered pixel lies within tolerance of the
    expected colour: the renderer blends edges and gradient steps in its own way.
*/
::testing::AssertionResult isCloseTo (juce::Colour actual, juce::Colour expected, int tolerance);

} // namespace vantore::test
