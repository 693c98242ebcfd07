#include "editor.h"

#include "editor_parts.h"
#include "recording_context.h"

#include <gtest/gtest.h>

namespace
{

using vantore::test::DrawCall;
using vantore::test::EditorParts;
using Kind = DrawCall::Kind;
using IntRect = juce::Rectangle<int>;
using FloatRect = juce::Rectangle<float>;

//==============================================================================
struct LayoutCase
{
    const char* name;
    int width, height;
    IntRect selector, title;
    IntRect sourceName, sourceSlider, sourceValue;
    IntRect targetName, targetSlider, targetValue;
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

void PrintTo (const LayoutCase& layoutCase, std::ostream* os)
{
    *os << layoutCase.name;
}

class EditorLayout : public ::testing::TestWithParam<LayoutCase>
{
protected:
    vantore::Processor processor;
    vantore::Editor editor { processor };
    EditorParts parts { editor };
};

TEST_P (EditorLayout, PlacesEveryChild)
{
    const auto& expected = GetParam();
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
struct Step
{
    Kind kind;
    FloatRect area;
    juce::Line<float> line;
    juce::uint32 colour;
    float cornerSize = 0.0f;
    float thickness = 0.0f;
};

Step fill (FloatRect r, juce::uint32 colour) { return { Kind::fillRect, r, {}, colour }; }
Step line (float x1, float y1, float x2, float y2, juce::uint32 colour) { return { Kind::line, {}, { x1, y1, x2, y2 }, colour, 0.0f, 1.0f }; }
Step rounded (FloatRect r, float corner, juce::uint32 colour) { return { Kind::fillRoundedRect, r, {}, colour, corner }; }
Step outline (FloatRect r, float corner, juce::uint32 colour) { return { Kind::drawRoundedRect, r, {}, colour, corner, 1.0f }; }

constexpr juce::uint32 shadow = 0xff1a1a1c;
constexpr juce::uint32 border = 0xff404040;

void appendBevel (std::vector<Step>& steps, FloatRect r)
{
    steps.push_back (line (r.getX(), r.getY(), r.getRight(), r.getY(), shadow));
    steps.push_back (line (r.getX(), r.getY(), r.getX(), r.getBottom(), shadow));
    steps.push_back (line (r.getX(), r.getBottom(), r.getRight(), r.getBottom(), border));
    steps.push_back (line (r.getRight(), r.getY(), r.getRight(), r.getBottom(), border));
}

void appendFrame (std::vector<Step>& steps, FloatRect grownBy2, FloatRect grownBy1, FloatRect r)
{
    steps.push_back (rounded (grownBy2, 6.0f, 0x264dd0e1));
    steps.push_back (rounded (grownBy1, 5.0f, 0x404dd0e1));
    steps.push_back (rounded (r, 4.0f, 0xff1e1e20));
    steps.push_back (outline (r, 4.0f, 0xff4dd0e1));
}

void expectSteps (const std::vector<DrawCall>& calls, const std::vector<Step>& steps)
{
    ASSERT_EQ (calls.size(), steps.size()) << vantore::test::describe (calls);

    for (size_t i = 0; i < steps.size(); ++i)
    {
        const auto& call = calls[i];
        const auto& step = steps[i];
        SCOPED_TRACE (::testing::Message() << "step " << i << ": " << call);

        ASSERT_EQ (call.kind, step.kind);
        ASSERT_TRUE (call.fill.isColour());
        EXPECT_EQ (call.colour(), juce::Colour (step.colour));
        EXPECT_EQ (call.thickness, step.thickness);
        EXPECT_EQ (call.cornerSize, step.cornerSize);

        if (step.kind == Kind::line)
            EXPECT_EQ (call.line, step.line);
        else
            EXPECT_EQ (call.area, step.area);
    }
}

// The background, then the header band with its gradient from the highlight at
// the top to the window colour at the header's foot.
void expectBackgroundAndHeader (const std::vector<DrawCall>& calls, FloatRect filled, int width, int headerHeight)
{
    ASSERT_GE (calls.size(), 2u);

    EXPECT_EQ (calls[0].kind, Kind::fillAll);
    EXPECT_EQ (calls[0].area, filled);
    EXPECT_EQ (calls[0].colour(), juce::Colour (0xff2d2d30));

    const auto& header = calls[1];
    EXPECT_EQ (header.kind, Kind::fillRect);
    EXPECT_EQ (header.area, FloatRect (0, 0, (float) width, (float) headerHeight));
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
    const auto calls = vantore::test::recordPaint (editor);

    ASSERT_EQ (calls.size(), 28u) << vantore::test::describe (calls);
    expectBackgroundAndHeader (calls, { 0, 0, 404, 255 }, 404, 32);

    std::vector<Step> steps {
        fill ({ 0, 32, 404, 1 }, shadow),
        fill ({ 0, 33, 404, 1 }, border),
    };

    appendBevel (steps, { 26, 44, 90, 24 });
    appendBevel (steps, { 157, 44, 90, 24 });
    appendBevel (steps, { 288, 44, 90, 24 });

    appendFrame (steps, { 24, 206, 94, 36 }, { 25, 207, 92, 34 }, { 26, 208, 90, 32 });
    appendFrame (steps, { 155, 206, 94, 36 }, { 156, 207, 92, 34 }, { 157, 208, 90, 32 });
    appendFrame (steps, { 286, 206, 94, 36 }, { 287, 207, 92, 34 }, { 288, 208, 90, 32 });

    expectSteps ({ calls.begin() + 2, calls.end() }, steps);
}

TEST (EditorPaint, BevelsAndFramesFollowTheLabelsWhereverTheyAre)
{
    vantore::Processor processor;
    vantore::Editor editor { processor };
    editor.setSize (321, 200);

    const auto calls = vantore::test::recordPaint (editor);
    ASSERT_EQ (calls.size(), 28u) << vantore::test::describe (calls);

    std::vector<Step> steps;
    appendBevel (steps, { 206, 44, 89, 24 });
    appendFrame (steps, { 204, 174, 94, 36 }, { 205, 175, 92, 34 }, { 206, 176, 90, 32 });

    expectSteps ({ calls.begin() + 12, calls.begin() + 16 }, { steps.begin(), steps.begin() + 4 });
    expectSteps ({ calls.begin() + 24, calls.end() }, { steps.begin() + 4, steps.end() });
}

TEST (EditorPaint, AWindowLowerThanTheHeaderPutsTheRuleAtItsFoot)
{
    vantore::Processor processor;
    vantore::Editor editor { processor };
    editor.setSize (404, 20);

    const auto calls = vantore::test::recordPaint (editor);
    expectBackgroundAndHeader (calls, { 0, 0, 404, 20 }, 404, 20);

    ASSERT_GE (calls.size(), 4u);
    expectSteps ({ calls.begin() + 2, calls.begin() + 4 },
                 { fill ({ 0, 20, 404, 1 }, shadow), fill ({ 0, 21, 404, 1 }, border) });
}

TEST (EditorPaint, AWindowOfWidthZeroDrawsNoRule)
{
    vantore::Processor processor;
    vantore::Editor editor { processor };
    editor.setSize (0, 255);

    // With no area the background fills nothing; the header band is still set up.
    const auto calls = vantore::test::recordPaint (editor);
    expectBackgroundAndHeader (calls, {}, 0, 32);

    const auto fills = [&]
    {
        std::vector<DrawCall> result;

        for (const auto& call : calls)
            if (call.kind == Kind::fillRect)
                result.push_back (call);

        return result;
    }();

    EXPECT_EQ (fills.size(), 1u) << vantore::test::describe (fills);
    EXPECT_EQ (calls.size(), 26u) << vantore::test::describe (calls);
}

} // namespace
