/*
 * Checks where the editor puts its children and which drawing calls it makes, both against fixed
 * numbers. The layout tests resize an editor and compare the bounds that EditorParts exposes with
 * a table row. The paint tests record the editor's calls as a flat list in drawing order:
 * background, header band, two rule lines, three bevels around the name labels, then three frames
 * around the value labels. Helpers build the expected steps for one bevel or frame, and slice()
 * cuts out the matching stretch, so the index ranges in the tests depend on that order.
 */
#include "editor.h"

#include "editor_parts.h"
#include "expected_calls.h"
#include "palette_colours.h"

#include <gtest/gtest.h>

namespace
{

using namespace vantore::test::colours;

using namespace vantore::test;
using Kind = DrawCall::Kind;
using IntRect = juce::Rectangle<int>;
using FloatRect = juce::Rectangle<float>;

//==============================================================================
struct LayoutCase
{
    const char* name;
    int width, height;
    // The header is inset by 12 on each side and the selector slot is cut from its right end: at
    // width 404 it runs from 132 to 392, leaving the title 12 to 132. The selector stays 260 wide
    // and is centred in a narrower slot, so at width 280 it starts at 12 + (256 - 260) / 2 = 10.
    IntRect selector, title;
    // Columns are 90 wide inside side margins of 26. At width 404 the spacing is (352 - 270) / 2 =
    // 41, which puts them at 26, 157 and 288. A slider keeps its size and is centred on its
    // column, so a knob starts at 26 + (90 - 120) / 2 = 11.
    IntRect sourceName, sourceSlider, sourceValue;
    IntRect targetName, targetSlider, targetValue;
    // In the 89 wide column of the 321 case, integer division decides the position: the fader
    // starts at 206 + (89 - 50) / 2 = 225, and the value label stays at 206 because (89 - 90) / 2
    // is 0.
    IntRect volumeName, volumeSlider, volumeValue;
};

// Worked out by hand from the layout rules, not by running them.
const LayoutCase layoutCases[] = {
    { "full404x255", 404, 255,
      { 132, 4, 260, 24 }, { 12, 0, 120, 32 },
      { 26, 44, 90, 24 }, { 11, 76, 120, 120 }, { 26, 208, 90, 32 },
      { 157, 44, 90, 24 }, { 142, 76, 120, 120 }, { 157, 208, 90, 32 },
      { 288, 44, 90, 24 }, { 308, 76, 50, 120 }, { 288, 208, 90, 32 } },

    // Area 269 wide: the spacing (269 - 270) / 2 truncates to 0 and the third
    // column only gets 89.
    { "narrow321x255", 321, 255,
      { 49, 4, 260, 24 }, { 12, 0, 37, 32 },
      { 26, 44, 90, 24 }, { 11, 76, 120, 120 }, { 26, 208, 90, 32 },
      { 116, 44, 90, 24 }, { 101, 76, 120, 120 }, { 116, 208, 90, 32 },
      { 206, 44, 89, 24 }, { 225, 76, 50, 120 }, { 206, 208, 90, 32 } },

    // Area 148 high: the control strip shrinks to 116 and the value strip to 0.
    { "short404x200", 404, 200,
      { 132, 4, 260, 24 }, { 12, 0, 120, 32 },
      { 26, 44, 90, 24 }, { 11, 74, 120, 120 }, { 26, 176, 90, 32 },
      { 157, 44, 90, 24 }, { 142, 74, 120, 120 }, { 157, 176, 90, 32 },
      { 288, 44, 90, 24 }, { 308, 74, 50, 120 }, { 288, 176, 90, 32 } },

    // Inset header 256 wide: the selector slot takes it all, the title gets
    // nothing, and the columns overlap by 21.
    { "narrow280x255", 280, 255,
      { 10, 4, 260, 24 }, { 12, 0, 0, 32 },
      { 26, 44, 90, 24 }, { 11, 76, 120, 120 }, { 26, 208, 90, 32 },
      { 95, 44, 90, 24 }, { 80, 76, 120, 120 }, { 95, 208, 90, 32 },
      { 164, 44, 90, 24 }, { 184, 76, 50, 120 }, { 164, 208, 90, 32 } },

    // Nothing to cut from: every strip is empty, and the negative spacing of
    // -135 walks the second and third columns off to the left.
    { "empty0x255", 0, 255,
      { -118, 4, 260, 24 }, { 12, 0, 0, 32 },
      { 0, 44, 0, 24 }, { -60, 76, 120, 120 }, { -45, 208, 90, 32 },
      { -135, 44, 90, 24 }, { -150, 76, 120, 120 }, { -135, 208, 90, 32 },
      { -180, 44, 90, 24 }, { -160, 76, 50, 120 }, { -180, 208, 90, 32 } },
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// LayoutCase; without it a failure would print the raw bytes of the row.
void PrintTo (const LayoutCase& layoutCase, std::ostream* os)
{
    *os << layoutCase.name;
}

class EditorLayout : public ::testing::TestWithParam<LayoutCase>
{
protected:
    // The order of these members matters: the editor is built on the processor and the parts on
    // the editor, and destruction runs the other way.
    vantore::Processor processor;
    vantore::Editor editor { processor };
    EditorParts parts { editor };
};

TEST_P (EditorLayout, PlacesEveryChild)
{
    const auto& expected = GetParam();
    // The 404 x 255 row equals the size set by the constructor, so it checks the layout made
    // there; the other rows force a new one.
    editor.setSize (expected.width, expected.height);

    struct Placement
    {
        const char* name;
        juce::Component& child;
        IntRect bounds;
    };

    const Placement placements[] = {
        { "programSelector", parts.programSelector, expected.selector },
        { "titleLabel", parts.title, expected.title },
        { "sourceNameLabel", parts.sourceName, expected.sourceName },
        { "sourceSlider", parts.sourceSlider, expected.sourceSlider },
        { "sourceValueLabel", parts.sourceValue, expected.sourceValue },
        { "targetNameLabel", parts.targetName, expected.targetName },
        { "targetSlider", parts.targetSlider, expected.targetSlider },
        { "targetValueLabel", parts.targetValue, expected.targetValue },
        { "volumeNameLabel", parts.volumeName, expected.volumeName },
        { "volumeSlider", parts.volumeSlider, expected.volumeSlider },
        { "volumeValueLabel", parts.volumeValue, expected.volumeValue },
    };

    for (const auto& placement : placements)
        EXPECT_EQ (placement.child.getBounds(), placement.bounds) << placement.name;
}

// The row's name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P (Sizes, EditorLayout, ::testing::ValuesIn (layoutCases),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });

TEST (EditorSize, TheConstructorLaysOutAtTheFixedSize)
{
    vantore::Processor processor;
    vantore::Editor editor { processor };
    EditorParts parts { editor };

    EXPECT_EQ (editor.getBounds(), IntRect (0, 0, 404, 255));
    EXPECT_EQ (parts.programSelector.getBounds(), IntRect (132, 4, 260, 24));
    EXPECT_EQ (parts.volumeValue.getBounds(), IntRect (288, 208, 90, 32));
}

//==============================================================================

void appendBevel (std::vector<ExpectedCall>& steps, FloatRect r)
{
    // The lines run on the rectangle's edges, not inside them: for { 26, 44, 90, 24 } the bottom
    // line is at y = 68 and the right one at x = 116. Shadow goes on the top and left, border on
    // the bottom and right.
    steps.push_back (line ({ r.getX(), r.getY(), r.getRight(), r.getY() }, 1.0f, shadow));
    steps.push_back (line ({ r.getX(), r.getY(), r.getX(), r.getBottom() }, 1.0f, shadow));
    steps.push_back (line ({ r.getX(), r.getBottom(), r.getRight(), r.getBottom() }, 1.0f, border));
    steps.push_back (line ({ r.getRight(), r.getY(), r.getRight(), r.getBottom() }, 1.0f, border));
}

void appendFrame (std::vector<ExpectedCall>& steps, FloatRect grownBy2, FloatRect grownBy1, FloatRect r)
{
    // Painted from the outside in: two translucent layers, about 15% and 25% opaque, then the
    // opaque body that hides their middle, then the outline. Each radius grows with its rectangle,
    // 4 + 1 = 5 and 4 + 2 = 6, which keeps the corners concentric.
    steps.push_back (filledRounded (grownBy2, 6.0f, juce::Colour (0x264dd0e1)));
    steps.push_back (filledRounded (grownBy1, 5.0f, juce::Colour (0x404dd0e1)));
    steps.push_back (filledRounded (r, 4.0f, juce::Colour (0xff1e1e20)));
    steps.push_back (outlinedRounded (r, 4.0f, 1.0f, juce::Colour (0xff4dd0e1)));
}

std::vector<DrawCall> slice (const std::vector<DrawCall>& calls, size_t first, size_t end)
{
    // The range is half open and unchecked, so callers must first assert that the list holds at
    // least `end` calls.
    return { calls.begin() + (std::ptrdiff_t) first, calls.begin() + (std::ptrdiff_t) end };
}

// The background, then the header band with its gradient from the highlight at
// the top to the window colour at the header's foot.
void expectBackgroundAndHeader (const std::vector<DrawCall>& calls, FloatRect backgroundArea, int width, int headerHeight)
{
    ASSERT_GE (calls.size(), 2u);

    EXPECT_EQ (calls[0].kind, Kind::fillAll);
    EXPECT_EQ (calls[0].area, backgroundArea);
    EXPECT_EQ (calls[0].colour(), juce::Colour (0xff2d2d30));

    const auto& header = calls[1];
    EXPECT_EQ (header.kind, Kind::fillRect);
    EXPECT_EQ (header.area, FloatRect (0, 0, (float) width, (float) headerHeight));
    // The check is fatal because the gradient is dereferenced below; a solid fill yields a null
    // pointer here.
    ASSERT_NE (header.gradient(), nullptr);

    const auto& gradient = *header.gradient();
    EXPECT_FALSE (gradient.isRadial);
    ASSERT_EQ (gradient.getNumColours(), 2);
    EXPECT_EQ (gradient.getColour (0), juce::Colour (0xff3a3a3d));
    EXPECT_EQ (gradient.getColour (1), juce::Colour (0xff2d2d30));
    EXPECT_EQ (gradient.point1, juce::Point<float> (0.0f, 0.0f));
    EXPECT_EQ (gradient.point2, juce::Point<float> (0.0f, (float) headerHeight));
    EXPECT_FLOAT_EQ (header.fill.getOpacity(), 1.0f);
}

TEST (EditorPaint, DrawsBackgroundHeaderRuleBevelsAndFramesInOrder)
{
    vantore::Processor processor;
    vantore::Editor editor { processor };
    const auto calls = recordPaint (editor);

    // 2 calls for background and header, 2 for the rule, 3 * 4 for the bevels and 3 * 4 for the
    // frames make 28.
    ASSERT_EQ (calls.size(), 28u) << describe (calls);
    expectBackgroundAndHeader (calls, { 0, 0, 404, 255 }, 404, 32);

    std::vector<ExpectedCall> steps {
        filled ({ 0, 32, 404, 1 }, shadow),
        filled ({ 0, 33, 404, 1 }, border),
    };

    appendBevel (steps, { 26, 44, 90, 24 });
    appendBevel (steps, { 157, 44, 90, 24 });
    appendBevel (steps, { 288, 44, 90, 24 });

    appendFrame (steps, { 24, 206, 94, 36 }, { 25, 207, 92, 34 }, { 26, 208, 90, 32 });
    appendFrame (steps, { 155, 206, 94, 36 }, { 156, 207, 92, 34 }, { 157, 208, 90, 32 });
    appendFrame (steps, { 286, 206, 94, 36 }, { 287, 207, 92, 34 }, { 288, 208, 90, 32 });

    EXPECT_TRUE (matchInOrder (slice (calls, 2, calls.size()), steps));
}

TEST (EditorPaint, BevelsAndFramesFollowTheLabelsWhereverTheyAre)
{
    vantore::Processor processor;
    vantore::Editor editor { processor };
    editor.setSize (321, 200);

    const auto calls = recordPaint (editor);
    ASSERT_EQ (calls.size(), 28u) << describe (calls);

    std::vector<ExpectedCall> volumeBevel, volumeFrame;
    appendBevel (volumeBevel, { 206, 44, 89, 24 });
    appendFrame (volumeFrame, { 204, 174, 94, 36 }, { 205, 175, 92, 34 }, { 206, 176, 90, 32 });

    // Bevels begin at index 4 and frames at 16, four calls apiece, so the third bevel is 12 to 15
    // and the third frame 24 to 27.
    EXPECT_TRUE (matchInOrder (slice (calls, 12, 16), volumeBevel));
    EXPECT_TRUE (matchInOrder (slice (calls, 24, 28), volumeFrame));
}

TEST (EditorPaint, AWindowLowerThanTheHeaderPutsTheRuleAtItsFoot)
{
    vantore::Processor processor;
    vantore::Editor editor { processor };
    editor.setSize (404, 20);

    const auto calls = recordPaint (editor);
    expectBackgroundAndHeader (calls, { 0, 0, 404, 20 }, 404, 20);

    // A fatal failure in the helper above leaves only the helper, so the size is checked again
    // before slicing.
    ASSERT_GE (calls.size(), 4u);
    EXPECT_TRUE (matchInOrder (slice (calls, 2, 4), { filled ({ 0, 20, 404, 1 }, shadow), filled ({ 0, 21, 404, 1 }, border) }));
}

TEST (EditorPaint, AWindowOfWidthZeroDrawsNoRule)
{
    vantore::Processor processor;
    vantore::Editor editor { processor };
    editor.setSize (0, 255);

    // With no area the background fills nothing; the header band is still set up.
    const auto calls = recordPaint (editor);
    expectBackgroundAndHeader (calls, {}, 0, 32);

    const auto fills = std::count_if (calls.begin(), calls.end(), [] (const auto& call) { return call.kind == Kind::fillRect; });

    EXPECT_EQ (fills, 1) << describe (calls);
    // The two missing rule fills account for 28 - 2 = 26; bevels and frames are still drawn, as
    // they follow the labels and not the window's width.
    EXPECT_EQ (calls.size(), 26u) << describe (calls);
}

} // namespace
