#include "editor.h"

#include "editor_parts.h"
#include "recording_context.h" // readable colours in failure messages
#include "render.h"
#include "palette_colours.h"

#include <gtest/gtest.h>

namespace
{

using namespace vantore::test::colours;

using vantore::test::EditorParts;
using vantore::test::isCloseTo;

// Edges that cross a pixel and gradient steps are blended by the renderer in its
// own way; wholly covered pixels are exact.
constexpr int tolerance = 2;

// Every pixel is chosen well inside the shape that should cover it. The knobs stand
// at (11, 76) and (142, 76), 120 x 120 with their centres at (60, 60); the fader at
// (308, 76), 50 x 120, its track at x 22 to 28 and its thumb's centre at y 28 for
// 0 dB; the selector at (132, 4), 260 x 24.
class EditorControlsRender : public ::testing::Test
{
protected:
    juce::Colour pixel (int x, int y) const { return image.getPixelAt (x, y); }

    juce::Colour pixelIn (const juce::Component& child, int x, int y) const
    {
        return pixel (child.getX() + x, child.getY() + y);
    }

    // Glyphs are antialiased, but a stem of a 14-pixel or larger font covers some
    // pixels wholly.
    bool showsTextIn (juce::Rectangle<int> area, juce::Colour colour) const
    {
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (isCloseTo (pixel (x, y), colour, tolerance))
                    return true;

        return false;
    }

    void render() { image = vantore::test::renderWithSoftwareRenderer (editor); }

    vantore::Processor processor;
    vantore::Editor editor { processor };
    EditorParts parts { editor };
    juce::Image image = vantore::test::renderWithSoftwareRenderer (editor);
};

// The source knob (440 Hz) is lit up to 72 degrees, the target (432 Hz) to 43.2: both
// cover 12 o'clock; the arc beyond the value is the border grey.
TEST_F (EditorControlsRender, KnobArcsShowTheValueInTheAccent)
{
    EXPECT_EQ (pixelIn (parts.sourceSlider, 60, 14), accent);
    EXPECT_EQ (pixelIn (parts.targetSlider, 60, 14), accent);

    // 108 degrees on the source knob, 90 on the target knob, 46 from the centre.
    EXPECT_EQ (pixelIn (parts.sourceSlider, 103, 74), border);
    EXPECT_EQ (pixelIn (parts.targetSlider, 105, 60), border);

    // Below the arc's gap at 6 o'clock the window shows through.
    EXPECT_EQ (pixelIn (parts.sourceSlider, 60, 104), windowBackground);
}

TEST_F (EditorControlsRender, KnobCentreIsThePanelDiscWithAnAccentPointer)
{
    // 20 pixels out on the side away from the pointer, and the centre itself.
    EXPECT_EQ (pixelIn (parts.sourceSlider, 40, 66), panel);
    EXPECT_EQ (pixelIn (parts.sourceSlider, 60, 60), panel);

    // Along the source pointer at 72 degrees, 22 pixels out: 2 wide, so the pixel
    // that its middle line crosses is at least half covered.
    const auto onPointer = pixelIn (parts.sourceSlider, 80, 53);
    EXPECT_GT (onPointer.getGreen(), panel.interpolatedWith (accent, 0.5f).getGreen()) << onPointer.toDisplayString (true);
}

TEST_F (EditorControlsRender, FaderShowsItsTrackAndAGreyThumb)
{
    EXPECT_EQ (pixelIn (parts.volumeSlider, 24, 80), panel);
    EXPECT_EQ (pixelIn (parts.volumeSlider, 24, 101), panel);

    // Left and right of the track: the window.
    EXPECT_EQ (pixelIn (parts.volumeSlider, 15, 80), windowBackground);
    EXPECT_EQ (pixelIn (parts.volumeSlider, 35, 80), windowBackground);

    // The thumb (2, 18, 46, 20): grey, lighter at the top than at the bottom.
    const auto top = pixelIn (parts.volumeSlider, 10, 20);
    const auto bottom = pixelIn (parts.volumeSlider, 10, 36);

    for (const auto c : { top, bottom })
    {
        EXPECT_EQ (c.getRed(), c.getGreen()) << c.toDisplayString (true);
        EXPECT_EQ (c.getGreen(), c.getBlue()) << c.toDisplayString (true);
    }

    EXPECT_GT (top.getRed(), bottom.getRed() + 0x10);
    EXPECT_LE (top.getRed(), 0x50);
    EXPECT_GE (bottom.getRed(), 0x2a);
}

// Only a boost lights the track, from the thumb down to where 0 dB lies (y 28).
TEST_F (EditorControlsRender, FaderFillShowsOnlyAboveUnityGain)
{
    EXPECT_EQ (pixelIn (parts.volumeSlider, 24, 45), panel);

    parts.volumeSlider.setValue (12.0);
    render();

    // Thumb over y 2 to 22 at 12 dB; the fill shows below it, down to y 28.
    EXPECT_EQ (pixelIn (parts.volumeSlider, 24, 25), accent);
    EXPECT_EQ (pixelIn (parts.volumeSlider, 24, 45), panel);
}

TEST_F (EditorControlsRender, SelectorHasItsOwnBodyArrowZoneAndChevron)
{
    const auto& selector = parts.programSelector;

    EXPECT_EQ (pixelIn (selector, 100, 0), border);
    EXPECT_EQ (pixelIn (selector, 3, 12), panel);
    EXPECT_EQ (pixelIn (selector, 235, 5), border);

    // The chevron's middle line crosses (244.5, 13.5); its 2-pixel stroke covers that
    // pixel wholly.
    EXPECT_TRUE (isCloseTo (pixelIn (selector, 244, 13), border.overlaidWith (accent.withAlpha ((juce::uint8) 0xe6)), tolerance))
        << pixelIn (selector, 244, 13).toDisplayString (true);
}

TEST_F (EditorControlsRender, LabelsShowTheirTextInTheirColours)
{
    EXPECT_TRUE (showsTextIn (parts.title.getBounds(), white));
    EXPECT_TRUE (showsTextIn (parts.sourceName.getBounds(), white));
    EXPECT_TRUE (showsTextIn (parts.programSelector.getBounds().reduced (5, 2).withTrimmedRight (26), white));

    for (const auto* readOut : { &parts.sourceValue, &parts.targetValue, &parts.volumeValue })
    {
        SCOPED_TRACE (readOut->getText());
        EXPECT_TRUE (showsTextIn (readOut->getBounds().reduced (2), accent));
        EXPECT_FALSE (showsTextIn (readOut->getBounds().reduced (2), white));
    }
}

} // namespace
