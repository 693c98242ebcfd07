/*
 * Checks how vantore::Style draws rotary knobs and vertical faders by comparing recorded draw
 * calls with geometry worked out from size and value. Some tests call the style's slider methods
 * directly with chosen areas and positions, and others paint sliders, among them the real ones of
 * an Editor built on a Processor. Small helpers turn angles into points and judge arcs, strokes
 * and the thumb's gradient within a tolerance. The calls are read by index, so a change in the
 * order or number of drawing steps breaks these tests even if the picture looks the same.
 */
#include "editor.h"

#include "editor_parts.h"
#include "expected_calls.h"
#include "path_points.h"
#include "palette_colours.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace
{

using namespace vantore::test::colours;

using namespace vantore::test;
using Kind = DrawCall::Kind;

constexpr float pi = juce::MathConstants<float>::pi;

// The framework's default rotary range, which the editor's knobs keep.
constexpr float startAngle = 1.2f * pi;
// The range runs from 216 to 504 degrees, a sweep of 1.6 pi whose middle, 2 pi, points straight
// up. Letting the end pass a full turn keeps the step from position to angle linear.
constexpr float endAngle = 2.8f * pi;

// In pixels. The coordinates come from single-precision sines and cosines, so they cannot be
// expected to match exactly.
constexpr float geometryTolerance = 1.0e-3f;

// Where an angle (clockwise from 12 o'clock) points at a distance from the centre.
juce::Point<float> pointAt (juce::Point<float> centre, float distance, float angle)
{
    // y grows downwards, hence the minus: angle 0 gives the point above the centre and pi / 2 the
    // one to its right.
    return { centre.x + distance * std::sin (angle), centre.y - distance * std::cos (angle) };
}

// A path made of points on one circle, from one angle to another; the points in
// between may lie anywhere on the circle.
::testing::AssertionResult isArc (const juce::Path& path, juce::Point<float> centre, float radius,
                                  float fromAngle, float toAngle)
{
    const auto points = pathPoints (path);

    // front() and back() below need points to read. An arc of no length, as at slider position 0,
    // must still have two, which then coincide.
    if (points.size() < 2)
        return ::testing::AssertionFailure() << "the arc has " << points.size() << " points";

    for (const auto& p : points)
        if (std::abs (p.getDistanceFrom (centre) - radius) > geometryTolerance)
            return ::testing::AssertionFailure() << "(" << p.x << ", " << p.y << ") is "
                                                 << p.getDistanceFrom (centre) << " from the centre, not " << radius;

    // Both ends are compared as points and not as angles, so angles a whole turn apart count as
    // the same.
    if (points.front().getDistanceFrom (pointAt (centre, radius, fromAngle)) > geometryTolerance)
        return ::testing::AssertionFailure() << "the arc does not start at " << fromAngle;

    if (points.back().getDistanceFrom (pointAt (centre, radius, toAngle)) > geometryTolerance)
        return ::testing::AssertionFailure() << "the arc does not end at " << toAngle;

    return ::testing::AssertionSuccess();
}

::testing::AssertionResult isRoundedStroke (const DrawCall& call, float thickness)
{
    if (call.stroke.getJointStyle() != juce::PathStrokeType::curved || call.stroke.getEndStyle() != juce::PathStrokeType::rounded)
        return ::testing::AssertionFailure() << "the stroke does not have curved joints and rounded ends";

    if (std::abs (call.thickness - thickness) > geometryTolerance)
        return ::testing::AssertionFailure() << "the stroke is " << call.thickness << " thick, not " << thickness;

    return ::testing::AssertionSuccess();
}

// The pointer bar: 2 wide, from 0.6 to 0.27 of the radius out from the centre,
// turned to the angle. In the order that juce::Path::addRectangle lays out corners.
std::vector<juce::Point<float>> pointerCorners (juce::Point<float> centre, float radius, float angle)
{
    // A unit vector at right angles to the pointer, towards its clockwise side; side -1 and 1
    // together make the width of 2.
    const juce::Point<float> across { std::cos (angle), std::sin (angle) };
    const auto corner = [&] (float side, float distance) { return pointAt (centre, distance, angle) + across * side; };

    // Inner left, outer left, outer right, inner right. With centre (60, 60), radius 50 and angle
    // 0 these are (59, 46.5), (59, 30), (61, 30) and (61, 46.5).
    return { corner (-1.0f, 0.27f * radius), corner (-1.0f, 0.6f * radius),
             corner (1.0f, 0.6f * radius), corner (1.0f, 0.27f * radius) };
}

//==============================================================================
struct KnobCase
{
    // Used in the generated test name, so it must be unique and free of spaces.
    const char* name;
    juce::Rectangle<int> area;
    // From 0 at startAngle to 1 at endAngle.
    float sliderPos;
    juce::Point<float> centre;
    // The radius is half the shorter side less 10, the line width half the radius but at most 8,
    // and the arc lies half a line width inside the radius, so that the stroke's outer edge
    // reaches it. A side of 120 gives 50, 8 and 50 - 4 = 46; a side of 51 gives 15.5, 7.75 and
    // 15.5 - 3.875 = 11.625.
    float radius, lineWidth, arcRadius;
};

const KnobCase knobCases[] = {
    // The editor's knobs; 0.75 is the default source of 440 Hz, pointing to 72 degrees.
    { "editorKnob", { 0, 0, 120, 120 }, 0.75f, { 60, 60 }, 50.0f, 8.0f, 46.0f },
    { "small40", { 0, 0, 40, 40 }, 0.5f, { 20, 20 }, 10.0f, 5.0f, 7.5f },
    // Radius 15.5: just below the radius of 16 from which the line width is capped.
    { "justBelowTheCap", { 0, 0, 51, 51 }, 1.0f, { 25.5f, 25.5f }, 15.5f, 7.75f, 11.625f },
    // The shorter side decides; the area need not start at the origin.
    { "wideOffTheOrigin", { 5, 7, 120, 80 }, 0.0f, { 65, 47 }, 30.0f, 8.0f, 26.0f },
};

class KnobDrawing : public ::testing::TestWithParam<KnobCase>
{
protected:
    // The angle comes from sliderPos, not from the slider's value. The recorder is larger than the
    // areas in the table, the furthest of which ends at x 125.
    std::vector<DrawCall> draw (juce::Rectangle<int> area, float sliderPos)
    {
        RecordingContext context { { 0, 0, 200, 200 } };
        juce::Graphics g { context };
        style.drawRotarySlider (g, area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                                sliderPos, startAngle, endAngle, slider);
        return context.getCalls();
    }

    vantore::Style style;
    juce::Slider slider;
};

TEST_P (KnobDrawing, DrawsBothArcsTheDiscAndThePointer)
{
    const auto& c = GetParam();
    // Position 0.75 gives 1.2 pi + 0.75 x 1.6 pi = 2.4 pi, which is 72 degrees past the top.
    const auto angle = startAngle + c.sliderPos * (endAngle - startAngle);
    const auto calls = draw (c.area, c.sliderPos);

    ASSERT_EQ (calls.size(), 4u) << describe (calls);

    const auto& background = calls[0];
    EXPECT_EQ (background.kind, Kind::strokePath);
    EXPECT_EQ (background.colour(), border);
    EXPECT_TRUE (isArc (background.path, c.centre, c.arcRadius, startAngle, endAngle));
    EXPECT_TRUE (isRoundedStroke (background, c.lineWidth));

    // Lies on the same circle as the background and is just as thick, so it has to come second or
    // it would be covered. At position 0 it has no length, but the call is still expected.
    const auto& value = calls[1];
    EXPECT_EQ (value.kind, Kind::strokePath);
    EXPECT_EQ (value.colour(), accent);
    EXPECT_TRUE (isArc (value.path, c.centre, c.arcRadius, startAngle, angle));
    EXPECT_TRUE (isRoundedStroke (value, c.lineWidth));

    // 1.2 radii across puts the edge 0.6 radii from the centre, where the pointer's outer end
    // lies. Radius 50 gives a disc of 60.
    const auto disc = juce::Rectangle<float> (1.2f * c.radius, 1.2f * c.radius).withCentre (c.centre);
    EXPECT_TRUE (matches (calls[2], filledEllipse (disc, panel), geometryTolerance));

    EXPECT_EQ (calls[3].kind, Kind::fillPath);
    EXPECT_EQ (calls[3].colour(), accent);
    EXPECT_TRUE (hasPoints (calls[3].path, pointerCorners (c.centre, c.radius, angle), geometryTolerance));
}

INSTANTIATE_TEST_SUITE_P (Sizes, KnobDrawing, ::testing::ValuesIn (knobCases),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });

// A disabled knob shows no value; a parent's state counts as the knob's own.
TEST (KnobDrawingWhenDisabled, LeavesOutOnlyTheValueArc)
{
    vantore::Style style;

    for (const auto disableParent : { false, true })
    {
        SCOPED_TRACE (disableParent ? "parent disabled" : "knob disabled");

        // New components in each pass, so that the state set in one does not reach the next. The
        // slider is declared after its parent and so is destroyed first.
        juce::Component parent;
        juce::Slider slider;
        parent.addChildComponent (slider);
        (disableParent ? static_cast<juce::Component&> (parent) : slider).setEnabled (false);

        RecordingContext context { { 0, 0, 120, 120 } };
        juce::Graphics g { context };
        style.drawRotarySlider (g, 0, 0, 120, 120, 0.75f, startAngle, endAngle, slider);
        const auto& calls = context.getCalls();

        // Without the value arc, the disc and the pointer move up to indexes 1 and 2.
        ASSERT_EQ (calls.size(), 3u) << describe (calls);
        EXPECT_EQ (calls[0].kind, Kind::strokePath);
        EXPECT_EQ (calls[0].colour(), border);
        EXPECT_TRUE (isArc (calls[0].path, { 60, 60 }, 46.0f, startAngle, endAngle));
        EXPECT_TRUE (matches (calls[1], filledEllipse ({ 30, 30, 60, 60 }, panel), geometryTolerance));
        EXPECT_EQ (calls[2].kind, Kind::fillPath);
        EXPECT_EQ (calls[2].colour(), accent);
    }
}

// At 20 pixels the bounds are empty: no arc is left to stroke, and disc and pointer
// shrink onto the centre.
TEST (KnobDrawingTooSmall, HasNoArcsAndADiscOfNoSize)
{
    vantore::Style style;
    juce::Slider slider;

    RecordingContext context { { 0, 0, 20, 20 } };
    juce::Graphics g { context };
    // Half of 20 less 10 leaves a radius of 0.
    style.drawRotarySlider (g, 0, 0, 20, 20, 0.5f, startAngle, endAngle, slider);
    const auto& calls = context.getCalls();

    ASSERT_EQ (calls.size(), 2u) << describe (calls);
    EXPECT_TRUE (matches (calls[0], filledEllipse ({ 10, 10, 0, 0 }, panel)));
    EXPECT_EQ (calls[1].kind, Kind::fillPath);
    // Position 0.5 points straight up, so a pointer without length has no height, though it may
    // keep its width. At a slanted angle that width would add height and this check would not
    // hold.
    EXPECT_NEAR (calls[1].area.getHeight(), 0.0f, geometryTolerance);
    EXPECT_TRUE (calls[1].area.getCentre().getDistanceFrom ({ 10, 10 }) < geometryTolerance);
}

//==============================================================================
class EditorSliders : public ::testing::Test
{
protected:
    // The order matters: the editor is built from the processor and the parts from the editor, and
    // they are destroyed the other way round.
    vantore::Processor processor;
    vantore::Editor editor { processor };
    EditorParts parts { editor };
};

// The knob as the editor paints it: its whole area, and the value's proportion of
// the 380 to 460 Hz range (440 Hz is 0.75, 432 Hz is 0.65).
TEST_F (EditorSliders, KnobsPointAtTheirValues)
{
    struct Knob
    {
        juce::Slider& slider;
        float expectedAngle;
    };

    // The test sets neither value and so relies on the editor opening with 440 and 432 Hz. The
    // angles are 1.2 pi + 0.75 x 1.6 pi = 2.4 pi and 1.2 pi + 0.65 x 1.6 pi = 2.24 pi.
    for (const auto& knob : { Knob { parts.sourceSlider, 2.4f * pi }, Knob { parts.targetSlider, 2.24f * pi } })
    {
        SCOPED_TRACE (knob.slider.getValue());
        const auto calls = recordPaint (knob.slider);

        ASSERT_EQ (calls.size(), 4u) << describe (calls);
        EXPECT_TRUE (isArc (calls[1].path, { 60, 60 }, 46.0f, startAngle, knob.expectedAngle));
        EXPECT_TRUE (hasPoints (calls[3].path, pointerCorners ({ 60, 60 }, 50.0f, knob.expectedAngle), geometryTolerance));
    }
}

struct FaderCase
{
    const char* name;
    double decibels;
    // 72 dB are spread over 96 pixels, so this is 12 + (12 - decibels) x 96 / 72: 6 dB gives 12 +
    // 8 = 20, and -30 dB gives 12 + 56 = 68.
    float sliderPos;
    // Reaches from the thumb's position down to y 28, so 6 dB has a height of 28 - 20 = 8. It is
    // empty where no fill call is expected: at 0 dB the height would be 0, and below that the
    // thumb is already past y 28.
    std::optional<juce::Rectangle<float>> valueFill;
};

// The volume fader runs from y 12 (12 dB) to y 108 (-60 dB); the position of 0 dB,
// y 28, is where the fill ends.
const FaderCase faderCases[] = {
    { "top", 12.0, 12.0f, juce::Rectangle<float> { 22, 12, 6, 16 } },
    { "boost", 6.0, 20.0f, juce::Rectangle<float> { 22, 20, 6, 8 } },
    { "unity", 0.0, 28.0f, std::nullopt },
    { "cut", -30.0, 68.0f, std::nullopt },
    { "bottom", -60.0, 108.0f, std::nullopt },
};

// The track and its scale, which do not move with the value: 11 ticks in tenths of
// the track area (8, 16, 34, 88), long at even marks.
std::vector<ExpectedCall> faderTrackAndScale()
{
    std::vector<ExpectedCall> calls { filledRounded ({ 22, 16, 6, 88 }, 3.0f, panel) };

    // A tenth of 88 is 8.8, so tick k lies at 16 + 8.8k, from 16 to 104.
    const float tickY[] = { 16.0f, 24.8f, 33.6f, 42.4f, 51.2f, 60.0f, 68.8f, 77.6f, 86.4f, 95.2f, 104.0f };

    // Even ticks are 8 long and odd ones 4. With the track in front, the list holds 12 calls.
    for (size_t k = 0; k < std::size (tickY); ++k)
        calls.push_back (line ({ 44.0f, tickY[k], k % 2 == 0 ? 52.0f : 48.0f, tickY[k] }, 1.0f, border));

    return calls;
}

// The thumb's gradient fill: light at its top-left corner, dark at its bottom-left.
::testing::AssertionResult isThumbFill (const DrawCall& call, juce::Rectangle<float> thumb)
{
    const auto* gradient = call.gradient();

    // The gradient pointer is null for other fills, so this has to come before the checks that
    // read through it.
    if (call.kind != Kind::fillRoundedRect || gradient == nullptr)
        return ::testing::AssertionFailure() << "not a gradient-filled rounded rectangle: " << call;

    const auto near = [] (juce::Point<float> a, juce::Point<float> b) { return a.getDistanceFrom (b) <= geometryTolerance; };

    if (! near (call.area.getTopLeft(), thumb.getTopLeft()) || ! near (call.area.getBottomRight(), thumb.getBottomRight())
        || call.cornerSize != 4.0f)
        return ::testing::AssertionFailure() << "the thumb's area or corner differs: " << call;

    if (gradient->isRadial || gradient->getNumColours() != 2
        || gradient->getColour (0) != juce::Colour (0xff505050) || gradient->getColourPosition (0) != 0.0
        || gradient->getColour (1) != juce::Colour (0xff2a2a2a) || gradient->getColourPosition (1) != 1.0)
        return ::testing::AssertionFailure() << "the gradient's stops differ: " << call;

    // Both ends share one x, so the shade changes from top to bottom only.
    if (! near (gradient->point1, thumb.getTopLeft()) || ! near (gradient->point2, thumb.getBottomLeft()))
        return ::testing::AssertionFailure() << "the gradient runs elsewhere: " << call;

    return ::testing::AssertionSuccess();
}

std::vector<DrawCall> slice (const std::vector<DrawCall>& calls, size_t from, size_t count)
{
    // Nothing is checked here: from + count must not exceed the list's size, which is why the
    // caller asserts the size first.
    return { calls.begin() + (std::ptrdiff_t) from, calls.begin() + (std::ptrdiff_t) (from + count) };
}

// EditorSliders already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class EditorFader : public EditorSliders, public ::testing::WithParamInterface<FaderCase>
{
};

TEST_P (EditorFader, DrawsTrackScaleFillAndThumb)
{
    const auto& c = GetParam();
    parts.volumeSlider.setValue (c.decibels);

    const auto calls = recordPaint (parts.volumeSlider);

    auto expected = faderTrackAndScale();
    if (c.valueFill)
        expected.push_back (filledRounded (*c.valueFill, 3.0f, accent));

    // Centred on the slider position, so at 0 dB it reaches from y 18 to 38.
    const auto thumb = juce::Rectangle<float> (2.0f, c.sliderPos - 10.0f, 46.0f, 20.0f);
    // The thumb adds its fill, its outline and its middle line. That makes 12 + 3 = 15 calls
    // without a value fill and 16 with one.
    ASSERT_EQ (calls.size(), expected.size() + 3) << describe (calls);

    EXPECT_TRUE (matchInOrder (slice (calls, 0, expected.size()), expected, geometryTolerance));
    EXPECT_TRUE (isThumbFill (calls[expected.size()], thumb));
    EXPECT_TRUE (matchInOrder (slice (calls, expected.size() + 1, 2),
                               { outlinedRounded (thumb, 4.0f, 1.0f, juce::Colour (0xff606060)),
                                 line ({ 6.0f, c.sliderPos, 44.0f, c.sliderPos }, 1.0f, juce::Colour (0xff808080)) },
                               geometryTolerance));
}

INSTANTIATE_TEST_SUITE_P (Values, EditorFader, ::testing::ValuesIn (faderCases),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });

TEST_F (EditorSliders, FaderLooksTheSameWhenDisabled)
{
    // Above 0 dB, so that the accent fill is among the calls compared.
    parts.volumeSlider.setValue (9.0);
    const auto enabled = describe (recordPaint (parts.volumeSlider));

    editor.setEnabled (false);
    // The slider is disabled only through the editor; this proves that the state reached it.
    ASSERT_FALSE (parts.volumeSlider.isEnabled());
    EXPECT_EQ (describe (recordPaint (parts.volumeSlider)), enabled);
}

//==============================================================================
// The fill ends where the value 0 lies, which the framework puts at the end of the
// range beyond which 0 lies: the bottom for a range above 0, the top for one below.
TEST (FaderFill, RunsFromTheThumbToWhereZeroLies)
{
    struct Case
    {
        const char* name;
        double minimum, maximum, value;
        // 5.5 is halfway between 1 and 10, so the thumb is at y 60 and the fill runs to the
        // bottom, 108 - 60 = 48 high. -5.5 is halfway too, but there zero lies at the top, above
        // the thumb, and nothing is filled.
        std::optional<juce::Rectangle<float>> fill;
    };

    const Case cases[] = {
        { "range above zero", 1.0, 10.0, 5.5, juce::Rectangle<float> { 22, 60, 6, 48 } },
        { "range below zero", -10.0, -1.0, -5.5, std::nullopt },
    };

    vantore::Style style;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        juce::Slider fader { juce::Slider::LinearVertical, juce::Slider::NoTextBox };
        fader.setLookAndFeel (&style);
        fader.setRange (c.minimum, c.maximum);
        fader.setValue (c.value);
        fader.setBounds (0, 0, 50, 120);

        const auto calls = recordPaint (fader);
        // isColour() is asked first because the thumb, also a filled rounded rectangle, has a
        // gradient and not one colour.
        const auto fills = std::count_if (calls.begin(), calls.end(), [] (const DrawCall& call)
                                          { return call.kind == Kind::fillRoundedRect && call.fill.isColour() && call.colour() == accent; });

        if (c.fill)
        {
            // 12 calls for track and ticks, 1 for the fill and 3 for the thumb, which puts the
            // fill at index 12.
            ASSERT_EQ (calls.size(), 16u) << describe (calls);
            EXPECT_TRUE (matches (calls[12], filledRounded (*c.fill, 3.0f, accent), geometryTolerance));
        }
        else
        {
            EXPECT_EQ (fills, 0) << describe (calls);
        }

        fader.setLookAndFeel (nullptr);
    }
}

// Too narrow for the thumb's insets, the thumb gets no width rather than a negative one.
TEST (FaderTooNarrow, GetsAThumbOfNoWidth)
{
    vantore::Style style;
    juce::Slider fader { juce::Slider::LinearVertical, juce::Slider::NoTextBox };

    RecordingContext context { { 0, 0, 2, 120 } };
    juce::Graphics g { context };
    style.drawLinearSlider (g, 0, 12, 2, 96, 60.0f, 0.0f, 28.0f, juce::Slider::LinearVertical, fader);

    // The thumb's outline gives its rectangle. A width of 2 less 4 for the insets would be -2, so
    // 0 is expected, while the left edge stays at 2 and the height at 20, from 60 - 10 = 50.
    const auto thumbs = context.getCalls (Kind::drawRoundedRect);
    ASSERT_EQ (thumbs.size(), 1u);
    EXPECT_EQ (thumbs[0].area, juce::Rectangle<float> (2.0f, 50.0f, 0.0f, 20.0f));
}

//==============================================================================
// Every linear style but the vertical one is the base's drawing, call for call.
TEST (OtherLinearStyles, AreDrawnByTheBase)
{
    using Style = juce::Slider::SliderStyle;

    const Style styles[] = { Style::LinearHorizontal, Style::LinearBar, Style::LinearBarVertical,
                             Style::TwoValueHorizontal, Style::TwoValueVertical,
                             Style::ThreeValueHorizontal, Style::ThreeValueVertical };

    vantore::Style style;

    for (const auto sliderStyle : styles)
    {
        SCOPED_TRACE ((int) sliderStyle);

        juce::Slider slider { sliderStyle, juce::Slider::NoTextBox };
        slider.setLookAndFeel (&style);
        slider.setBounds (0, 0, 120, 120);

        // Each drawing gets a context of its own, so no graphics state passes from one to the
        // other.
        const auto record = [&] (auto&& drawLinearSlider)
        {
            RecordingContext context { { 0, 0, 120, 120 } };
            juce::Graphics g { context };
            drawLinearSlider (g);
            return context.getCalls();
        };

        // The three positions differ, so mixing them up would show in the two- and three-value
        // styles.
        const auto own = record ([&] (juce::Graphics& g)
                                 { style.drawLinearSlider (g, 10, 12, 100, 96, 60.0f, 30.0f, 90.0f, sliderStyle, slider); });
        // The qualified name bypasses the virtual call and runs the base's version on the same
        // object, so both sides draw with the same colours.
        const auto base = record ([&] (juce::Graphics& g)
                                  { style.juce::LookAndFeel_V4::drawLinearSlider (g, 10, 12, 100, 96, 60.0f, 30.0f, 90.0f, sliderStyle, slider); });

        // Two empty recordings would be equal and prove nothing.
        EXPECT_FALSE (own.empty());
        EXPECT_EQ (describe (own), describe (base));

        slider.setLookAndFeel (nullptr);
    }
}

} // namespace
