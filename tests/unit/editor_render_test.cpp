#include "editor.h"

#include "recording_context.h" // readable colours in failure messages
#include "render.h"
#include "palette_colours.h"

#include <gtest/gtest.h>

namespace
{

using namespace vantore::test::colours;

using vantore::test::isCloseTo;

// The renderer's gradient steps and edge coverage round in their own way: an
// edge that halves a pixel may cover it by a little less or more than half.
constexpr int tolerance = 2;

class EditorRender : public ::testing::Test
{
protected:
    juce::Colour pixel (int x, int y) const { return image.getPixelAt (x, y); }

    vantore::Processor processor;
    vantore::Editor editor { processor };
    juce::Image image = vantore::test::renderWithSoftwareRenderer (editor);
};

TEST_F (EditorRender, IsTheWindowsSize)
{
    EXPECT_EQ (image.getWidth(), 404);
    EXPECT_EQ (image.getHeight(), 255);
}

// Points where no child draws: the margins, the gaps between the columns and the
// strip under the read-outs.
TEST_F (EditorRender, BackgroundShowsWhereNoControlIs)
{
    const juce::Point<int> points[] = { { 5, 100 }, { 136, 56 }, { 136, 150 }, { 395, 150 }, { 200, 250 }, { 0, 254 }, { 403, 254 } };

    for (const auto p : points)
        EXPECT_EQ (pixel (p.x, p.y), windowBackground) << "at " << p.toString();
}

TEST_F (EditorRender, HeaderFadesFromTheHighlightToTheWindowColour)
{
    for (const auto x : { 4, 398 })
    {
        SCOPED_TRACE (x);
        EXPECT_TRUE (isCloseTo (pixel (x, 0), headerHighlight, tolerance));
        EXPECT_TRUE (isCloseTo (pixel (x, 16), headerHighlight.interpolatedWith (windowBackground, 0.5f), tolerance));
        EXPECT_TRUE (isCloseTo (pixel (x, 31), windowBackground, tolerance));
    }
}

TEST_F (EditorRender, RuleLiesOnRows32And33AcrossTheWholeWidth)
{
    for (const auto x : { 0, 4, 200, 403 })
    {
        SCOPED_TRACE (x);
        EXPECT_EQ (pixel (x, 32), shadow);
        EXPECT_EQ (pixel (x, 33), border);
        EXPECT_EQ (pixel (x, 34), windowBackground);
    }
}

// The outline of the source read-out's frame is one pixel wide and centred on
// the label's edge at y 208 (and x 26), so it covers half of each pixel on either
// side: over the panel inside, over both halos outside.
TEST_F (EditorRender, ReadOutFrameHasItsHalosPanelAndAccentOutline)
{
    const auto outerHalo = windowBackground.overlaidWith (accent.withAlpha ((juce::uint8) 0x26));
    const auto innerHalo = outerHalo.overlaidWith (accent.withAlpha ((juce::uint8) 0x40));
    const auto outlineInside = panel.interpolatedWith (accent, 0.5f);
    const auto outlineOutside = innerHalo.interpolatedWith (accent, 0.5f);

    EXPECT_EQ (pixel (71, 205), windowBackground);
    EXPECT_TRUE (isCloseTo (pixel (71, 206), outerHalo, tolerance));
    EXPECT_TRUE (isCloseTo (pixel (71, 207), outlineOutside, tolerance));
    EXPECT_TRUE (isCloseTo (pixel (71, 208), outlineInside, tolerance));
    EXPECT_EQ (pixel (71, 209), panel);

    EXPECT_TRUE (isCloseTo (pixel (24, 224), outerHalo, tolerance));
    EXPECT_TRUE (isCloseTo (pixel (25, 224), outlineOutside, tolerance));
    EXPECT_TRUE (isCloseTo (pixel (26, 224), outlineInside, tolerance));
    EXPECT_EQ (pixel (27, 224), panel);
}

TEST_F (EditorRender, WritesAPngThatReadsBackAsTheSamePicture)
{
    const auto file = vantore::test::writePng (image, "editor");
    ASSERT_TRUE (file.existsAsFile()) << vantore::test::getRenderFolder().getFullPathName();

    const auto reloaded = juce::ImageFileFormat::loadFrom (file);
    ASSERT_TRUE (reloaded.isValid());
    ASSERT_EQ (reloaded.getBounds(), image.getBounds());

    for (const juce::Point<int> p : { juce::Point<int> (4, 32), { 71, 208 }, { 200, 100 } })
        EXPECT_EQ (reloaded.getPixelAt (p.x, p.y), image.getPixelAt (p.x, p.y)) << "at " << p.toString();
}

} // namespace
