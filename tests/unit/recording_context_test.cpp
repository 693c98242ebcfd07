/*
 * Draws through juce::Graphics into a recorder and checks the list of calls that comes back. The
 * first test paints a parent and child through recordPaintWithChildren; the other two draw
 * straight into a RecordingContext and read its calls afterwards. Positions are expected with each
 * origin already added, so they compare directly with the top component's coordinates.
 */
#include "expected_calls.h"

#include <gtest/gtest.h>

namespace
{

using namespace vantore::test;
using Kind = DrawCall::Kind;

struct Painter final : public juce::Component
{
    // Must be set before any paint: calling an empty std::function throws, which is why even a
    // parent that draws nothing gets an empty lambda.
    std::function<void (juce::Graphics&)> draw;
    void paint (juce::Graphics& g) override { draw (g); }
};

// A child's drawing arrives in the parent's coordinates, clipped to the child.
TEST (RecordingContext, RecordsChildrenInTheCoordinatesOfTheTopComponent)
{
    Painter parent, child;
    parent.draw = [] (juce::Graphics&) {};
    child.draw = [] (juce::Graphics& g)
    {
        g.setColour (juce::Colour (0xff102030));
        g.fillRect (juce::Rectangle<int> (2, 3, 4, 5));
        g.drawLine (0.0f, 0.0f, 10.0f, 0.0f, 2.0f);
        g.fillRoundedRectangle ({ 1.0f, 1.0f, 8.0f, 8.0f }, 3.0f);
    };

    parent.setBounds (0, 0, 100, 80);
    child.setBounds (40, 30, 20, 10);
    parent.addAndMakeVisible (child);

    const auto calls = recordPaintWithChildren (parent);

    // The child sits at (40, 30), so its local (2, 3) becomes (42, 33) and the line's end (10, 0)
    // becomes (50, 30). Sizes, thickness and corner radius stay as they were.
    EXPECT_TRUE (matchInOrder (calls, { filled ({ 42, 33, 4, 5 }, juce::Colour (0xff102030)),
                                        line ({ 40, 30, 50, 30 }, 2.0f, juce::Colour (0xff102030)),
                                        filledRounded ({ 41, 31, 8, 8 }, 3.0f, juce::Colour (0xff102030)) }));
    // A failed EXPECT above does not stop the test, so this guards calls[0].
    ASSERT_FALSE (calls.empty());
    EXPECT_EQ (calls[0].clip, juce::Rectangle<int> (40, 30, 20, 10));
}

TEST (RecordingContext, AppliesOpacityAndPutsGradientsInDeviceSpace)
{
    RecordingContext context { { 0, 0, 50, 50 } };
    juce::Graphics g { context };

    g.setOrigin ({ 10, 20 });
    g.setColour (juce::Colour (0xff4dd0e1));
    g.setOpacity (0.5f);
    g.fillAll();

    g.setGradientFill (juce::ColourGradient (juce::Colours::white, 0.0f, 0.0f, juce::Colours::black, 0.0f, 8.0f, false));
    g.fillRect (0, 0, 5, 8);

    const auto& calls = context.getCalls();
    ASSERT_EQ (calls.size(), 2u);

    EXPECT_EQ (calls[0].kind, Kind::fillAll);
    // The fill covers the whole 50 by 50 clip; the moved origin does not shift it.
    EXPECT_EQ (calls[0].area, juce::Rectangle<float> (0, 0, 50, 50));
    // Half of 255 is 127.5, recorded as 128, or 0x80.
    EXPECT_EQ (calls[0].colour(), juce::Colour (0x804dd0e1));

    ASSERT_NE (calls[1].gradient(), nullptr);
    EXPECT_EQ (calls[1].area, juce::Rectangle<float> (10, 20, 5, 8));
    EXPECT_EQ (calls[1].gradient()->point1, juce::Point<float> (10.0f, 20.0f));
    EXPECT_EQ (calls[1].gradient()->point2, juce::Point<float> (10.0f, 28.0f));
}

TEST (RecordingContext, DecodesTextAndKeepsItsFont)
{
    RecordingContext context { { 0, 0, 200, 40 } };
    juce::Graphics g { context };
    const juce::Font font { juce::FontOptions().withHeight (14.0f) };

    g.setColour (juce::Colours::white);
    g.setFont (font);
    g.drawText ("SOURCE A4", juce::Rectangle<int> (0, 0, 200, 40), juce::Justification::centred);

    const auto* text = context.findText ("SOURCE A4");
    ASSERT_NE (text, nullptr) << describe (context.getCalls());
    // Nine glyphs for nine characters: the space counts too.
    EXPECT_EQ (text->glyphs.size(), 9u);
    EXPECT_EQ (text->glyphPositions.size(), 9u);
    EXPECT_FLOAT_EQ (text->font.getHeight(), 14.0f);
    EXPECT_EQ (text->colour(), juce::Colours::white);
}

} // namespace
