/*
 * Checks how a Style draws a juce::AlertWindow by recording the drawing calls and comparing them
 * with expected calls written out as numbers. The fixture holds the Style, a text area and a
 * finished title layout; the usual path is to build a window with makeAlert, record it with
 * drawBox, and split the result into shapes and text. Shapes come in a fixed order, window fill,
 * outline, optional panel, then icon, and several tests index into the list on that basis. Two
 * tests leave this path: one looks at the fonts the Style hands out, the other runs the window's
 * own paint.
 */
#include "style.h"

#include "style_drawing_checks.h"

#include <gtest/gtest.h>

namespace
{

using namespace vantore::test;
using Kind = DrawCall::Kind;
using Icon = juce::MessageBoxIconType;

// Expected values are written out rather than read back from the Style, so a changed entry in its
// colour table shows up as a failure here.
const juce::Colour windowBackground { 0xff2d2d30 };
const juce::Colour accent { 0xff4dd0e1 };
const juce::Colour panel { 0xff1e1e20 };

ExpectedCall outlinedRect (juce::Rectangle<float> area, float thickness, juce::Colour colour)
{
    return { Kind::drawRect, area, {}, colour, 0.0f, thickness };
}

// Background and outline of an alert window w x h.
std::vector<ExpectedCall> frameOf (float w, float h)
{
    // The fill comes first because the outline lies on top of it. The outline starts at (1, 1)
    // whatever the size, and its width and height stop at zero: a window 1 wide gives 1 - 2 = -1,
    // which becomes 0.
    return { filled ({ 0, 0, w, h }, windowBackground),
             outlinedRect ({ 1, 1, juce::jmax (0.0f, w - 2), juce::jmax (0.0f, h - 2) }, 2.0f, accent) };
}

// Lets a test write frame + panel + icon in drawing order, since std::vector has no + of its own.
// The left operand is taken by value, so the caller's list stays as it was.
std::vector<ExpectedCall> operator+ (std::vector<ExpectedCall> a, const std::vector<ExpectedCall>& b)
{
    a.insert (a.end(), b.begin(), b.end());
    return a;
}

// A title laid out centred both ways, so that where it lands shows every edge of
// the rectangle it is drawn into.
juce::TextLayout centredTitle()
{
    juce::AttributedString text;
    text.append ("Rename preset", juce::Font (juce::FontOptions (18.0f)), juce::Colours::white);
    text.setJustification (juce::Justification::centred);

    juce::TextLayout layout;
    layout.createLayout (text, 300.0f);
    return layout;
}

class AlertDrawing : public ::testing::Test
{
protected:
    // The returned window points at the fixture's Style without owning it, so it must not outlive
    // the fixture. Button return values run from 1 to numButtons; with numButtons 0 the loop adds
    // nothing.
    std::unique_ptr<juce::AlertWindow> makeAlert (Icon icon, int numButtons, bool withTextBox, int width = 400, int height = 200)
    {
        auto alert = std::make_unique<juce::AlertWindow> ("Rename preset", "Choose a new name.", icon);
        alert->setLookAndFeel (&style);

        for (int i = 1; i <= numButtons; ++i)
            alert->addButton ("Button " + juce::String (i), i);

        if (withTextBox)
            alert->addTextEditor ("name", "Baroque 415", "Name");

        // Off the desktop the window takes any size, down to nothing.
        alert->removeFromDesktop();
        // The size has to be set last: adding buttons or a text box makes an AlertWindow lay
        // itself out again and pick its own size, which would undo an earlier setSize.
        alert->setSize (width, height);
        return alert;
    }

    std::vector<DrawCall> drawBox (juce::AlertWindow& alert)
    {
        return record ([&] (juce::Graphics& g) { style.drawAlertBox (g, alert, textArea, layout); });
    }

    std::vector<DrawCall> laidOutText (juce::Rectangle<float> area) const
    {
        return only (Kind::text, record ([&] (juce::Graphics& g) { layout.draw (g, area); }));
    }

    // Windows made by the tests are local variables, so they are gone before this member is
    // destroyed, as JUCE requires of a look-and-feel that components still refer to.
    vantore::Style style;
    // Reaches x = 390 and y = 200. The right edge matters in the text test, where the left edge
    // moves but 390 stays.
    juce::Rectangle<int> textArea { 10, 10, 380, 190 };
    juce::TextLayout layout = centredTitle();
};

//==============================================================================
// 400 x 200 with a text box: panel (12, 12, 56, 176), centre (40, 100); the icon
// size is 28 for the warning and 22.4 for the other two.
TEST_F (AlertDrawing, IconsOfTheWorkedExample)
{
    using Stroke = juce::PathStrokeType;

    struct Case
    {
        const char* name;
        Icon icon;
        std::vector<ExpectedCall> iconCalls;
        // Points the stroked path must pass through. Left empty, it means the icon has no stroked
        // path at all, and the joint and end cap of that case are then not looked at.
        std::vector<juce::Point<float>> strokePoints;
        Stroke::JointStyle joint;
        Stroke::EndCapStyle endCap;
    };

    // Every coordinate is the centre (40, 100) plus a share of the icon size. For the warning, 28
    // is half the panel width: the apex is at 100 - 28 = 72, the base at 100 + 14 = 114, and the
    // corners lie 28 x 0.866 = 24.248 to either side, so x is 15.752 and 64.248. For the circles,
    // 22.4 is 0.4 of the panel width, so the left edge is 40 - 22.4 = 17.6. Dots and bars are 4
    // wide at either size, hence x = 38.
    const Case cases[] = {
        { "warning",
          Icon::WarningIcon,
          { strokedPath ({ 15.752f, 72, 48.496f, 42 }, 3.0f, accent),
            filledEllipse ({ 38, 105.6f, 4, 4 }, accent),
            filledRounded ({ 38, 91.6f, 4, 11.2f }, 2.0f, accent) },
          { { 40, 72 }, { 15.752f, 114 }, { 64.248f, 114 } },
          Stroke::mitered,
          Stroke::butt },
        { "question",
          Icon::QuestionIcon,
          { outlinedEllipse ({ 17.6f, 77.6f, 44.8f, 44.8f }, 3.0f, accent),
            strokedPath ({ 33.28f, 88.8f, 6.72f, 13.44f }, 3.0f, accent),
            filledEllipse ({ 38, 106.72f, 4, 4 }, accent) },
          { { 33.28f, 93.28f }, { 40, 88.8f }, { 40, 97.76f }, { 40, 102.24f } },
          Stroke::curved,
          Stroke::rounded },
        { "information",
          Icon::InfoIcon,
          { outlinedEllipse ({ 17.6f, 77.6f, 44.8f, 44.8f }, 3.0f, accent),
            filledEllipse ({ 38, 88.8f, 4, 4 }, accent),
            filledRounded ({ 38, 93.28f, 4, 13.44f }, 2.0f, accent) },
          {},
          Stroke::mitered,
          Stroke::butt },
        { "no icon", Icon::NoIcon, {}, {}, Stroke::mitered, Stroke::butt },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Two buttons would not bring up the panel by themselves; the text box does, and without
        // the panel there would be no icon to check.
        const auto alert = makeAlert (c.icon, 2, true);
        const auto calls = drawBox (*alert);

        EXPECT_TRUE (matchInOrder (withoutText (calls), frameOf (400, 200) + std::vector { filled ({ 12, 12, 56, 176 }, panel) } + c.iconCalls,
                                   drawingTolerance));

        const auto strokes = only (Kind::strokePath, calls);
        // Circle outlines are recorded as a different kind, so the information icon counts zero
        // stroked paths here. The assertion also guards strokes[0] below, which would read past
        // the end of an empty list.
        ASSERT_EQ (strokes.size(), c.strokePoints.empty() ? 0u : 1u);

        if (! c.strokePoints.empty())
        {
            EXPECT_TRUE (runsThrough (strokes[0].path, c.strokePoints));
            EXPECT_EQ (strokes[0].stroke.getJointStyle(), c.joint);
            EXPECT_EQ (strokes[0].stroke.getEndStyle(), c.endCap);
            EXPECT_TRUE (strokes[0].transform.isIdentity());
        }
    }
}

// Only an alert that holds more than one or two buttons gets the panel.
TEST_F (AlertDrawing, PanelOnlyForExtraComponentsOrThreeButtons)
{
    struct Case
    {
        int buttons;
        bool textBox;
        bool panel;
    };

    // The cases sit on both sides of the limit: two buttons stay plain and three get the panel,
    // while a text box is enough even with no buttons.
    const Case cases[] = {
        { 0, false, false }, { 1, false, false }, { 2, false, false },
        { 3, false, true },  { 0, true, true },   { 1, true, true },
    };

    for (const auto icon : { Icon::NoIcon, Icon::QuestionIcon, Icon::WarningIcon, Icon::InfoIcon })
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE (::testing::Message() << "icon " << (int) icon << ", " << c.buttons << " buttons, text box " << c.textBox);
            const auto alert = makeAlert (icon, c.buttons, c.textBox);
            const auto shapes = withoutText (drawBox (*alert));

            if (! c.panel)
            {
                // Without a panel the icon is dropped too, whichever type the window has, so the
                // frame is the whole list of shapes.
                EXPECT_TRUE (matchInOrder (shapes, frameOf (400, 200)));
                continue;
            }

            // Entries 0 and 1 are the frame and entry 2 is the panel, so a fourth shape can only
            // come from an icon. That is why exactly three shapes must go with NoIcon.
            ASSERT_GE (shapes.size(), 3u);
            EXPECT_TRUE (matches (shapes[2], filled ({ 12, 12, 56, 176 }, panel)));
            EXPECT_EQ (shapes.size() == 3, icon == Icon::NoIcon);
        }
    }
}

// The panel takes up to half of the window, less its 12-pixel margins.
TEST_F (AlertDrawing, PanelWidthByWindowWidth)
{
    struct Case
    {
        int windowWidth;
        float panelWidth; // negative: no panel at all
    };

    // The widths fit min (80, width / 2) - 24 in whole numbers, not below 0. At 160 that is 80 -
    // 24 = 56, the cap; at 159 it is 79 - 24 = 55; at 49 it is 24 - 24 = 0. A width of 2 still has
    // a half of 1 and draws an empty panel, while 1 / 2 = 0 leaves no panel and no icon.
    const Case cases[] = {
        { 400, 56 }, { 160, 56 }, { 159, 55 }, { 100, 26 }, { 50, 1 }, { 49, 0 }, { 2, 0 }, { 1, -1 }, { 0, -1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.windowWidth);
        const auto alert = makeAlert (Icon::InfoIcon, 2, true, c.windowWidth, 200);
        const auto shapes = withoutText (drawBox (*alert));

        if (c.panelWidth < 0)
        {
            EXPECT_TRUE (matchInOrder (shapes, frameOf ((float) c.windowWidth, 200)));
            continue;
        }

        // Two frame calls, one panel and three for the information icon. The count holds even at
        // panel width 0, because empty shapes are still sent to the context.
        ASSERT_EQ (shapes.size(), 6u);
        EXPECT_TRUE (matches (shapes[2], filled ({ 12, 12, c.panelWidth, 176 }, panel)));
    }
}

// An empty panel shrinks the icon onto the panel's centre; only the dots keep
// their size.
TEST_F (AlertDrawing, IconCollapsesInAnEmptyPanel)
{
    struct Case
    {
        int width, height;
        juce::Rectangle<float> panelArea;
        juce::Point<float> centre;
    };

    // One side at zero is enough to bring the icon size to zero. Width 30 gives 15 - 24, held at
    // 0; heights 24 and 10 both give 0. The panel's corner stays at (12, 12), even where that lies
    // below a window 10 high.
    const Case cases[] = {
        { 30, 200, { 12, 12, 0, 176 }, { 12, 100 } },
        { 400, 24, { 12, 12, 56, 0 }, { 40, 12 } },
        { 400, 10, { 12, 12, 56, 0 }, { 40, 12 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::Message() << c.width << " x " << c.height);
        const auto alert = makeAlert (Icon::WarningIcon, 3, false, c.width, c.height);
        const auto calls = withoutText (drawBox (*alert));
        const auto x = c.centre.x, y = c.centre.y;

        // With size 0 the three corners of the triangle meet at the centre, giving path bounds of
        // 0 x 0. The dot stays 4 x 4, and the bar keeps its width of 4 but loses its height.
        EXPECT_TRUE (matchInOrder (calls, frameOf ((float) c.width, (float) c.height)
                                              + std::vector { filled (c.panelArea, panel),
                                                              strokedPath ({ x, y, 0, 0 }, 3.0f, accent),
                                                              filledEllipse ({ x - 2, y, 4, 4 }, accent),
                                                              filledRounded ({ x - 2, y, 4, 0 }, 2.0f, accent) }));
    }
}

//==============================================================================
// The text goes into the area passed in, 12 further right, whether or not the
// panel is drawn; it is not pushed clear of the panel.
TEST_F (AlertDrawing, TextIsDrawnIntoThePassedAreaMovedRightBy12)
{
    // The left edge goes from 10 to 22 and the width from 380 to 368, so the right edge stays at
    // 390: the area is trimmed on the left, not shifted as a whole.
    const juce::Rectangle<float> expectedArea { 22, 10, 368, 190 };
    const auto expected = laidOutText (expectedArea);
    ASSERT_FALSE (expected.empty());

    // Tests the test: if a slightly different rectangle gave the same glyphs, the comparison below
    // could pass with the text in the wrong place.
    for (const auto& moved : neighboursOf (expectedArea))
        ASSERT_FALSE (sameText (laidOutText (moved), expected)) << "the layout does not show " << moved.toString();

    for (const auto textBox : { true, false })
    {
        SCOPED_TRACE (textBox ? "with the panel" : "without the panel");
        const auto alert = makeAlert (Icon::InfoIcon, 2, textBox);
        EXPECT_TRUE (sameText (only (Kind::text, drawBox (*alert)), expected));
    }
}

// The three colours come from the window itself, else from the look-and-feel;
// never from the window's parent, even when the window takes its look-and-feel
// from that parent. Drawing ends in the text colour.
TEST_F (AlertDrawing, ColoursAreLookedUpOnTheWindowOnly)
{
    const auto alert = makeAlert (Icon::NoIcon, 3, false);
    // Undoes what makeAlert set, so that the window has no look-and-feel of its own and picks up
    // the parent's once it is added as a child.
    alert->setLookAndFeel (nullptr);
    const auto drawBoxThenFill = [&]
    {
        // The extra one-pixel fill sets no colour first, so it is recorded in whatever colour
        // drawAlertBox left behind.
        return record ([&] (juce::Graphics& g)
                       {
                           style.drawAlertBox (g, *alert, textArea, layout);
                           g.fillRect (0, 0, 1, 1);
                       });
    };

    // Declared after the window, so it is destroyed first; a Component lets go of its children
    // without deleting them, and the window stays with its unique_ptr.
    juce::Component parent;
    parent.setLookAndFeel (&style);
    parent.setColour (juce::AlertWindow::backgroundColourId, juce::Colours::red);
    parent.setColour (juce::AlertWindow::outlineColourId, juce::Colours::red);
    parent.setColour (juce::AlertWindow::textColourId, juce::Colours::red);
    parent.addChildComponent (*alert);

    // A new look-and-feel lays the window out afresh.
    alert->setSize (400, 200);

    auto shapes = withoutText (drawBoxThenFill());
    EXPECT_TRUE (matchInOrder (shapes, frameOf (400, 200) + std::vector { filled ({ 12, 12, 56, 176 }, panel),
                                                                         filled ({ 0, 0, 1, 1 }, juce::Colours::white) }));

    // Three different values, so that a mix-up between background, outline and text would show.
    // The panel keeps its own colour in the second round, as it takes none of the three.
    const juce::Colour background { 0xff102030 }, outline { 0xff405060 }, text { 0xff708090 };
    alert->setColour (juce::AlertWindow::backgroundColourId, background);
    alert->setColour (juce::AlertWindow::outlineColourId, outline);
    alert->setColour (juce::AlertWindow::textColourId, text);

    shapes = withoutText (drawBoxThenFill());
    EXPECT_TRUE (matchInOrder (shapes, { filled ({ 0, 0, 400, 200 }, background),
                                         outlinedRect ({ 1, 1, 398, 198 }, 2.0f, outline),
                                         filled ({ 12, 12, 56, 176 }, panel),
                                         filled ({ 0, 0, 1, 1 }, text) }));

    parent.setLookAndFeel (nullptr);
}

//==============================================================================
TEST (AlertFonts, TitleIsBoldEighteenMessageAndCaptionsPlainFourteen)
{
    vantore::Style style;
    const juce::Font defaultFont { juce::FontOptions() };

    struct Case
    {
        const char* name;
        juce::Font font;
        float height;
        juce::String typefaceStyle;
    };

    // The style name is compared exactly, case included, so "Bold" would not match "bold". The
    // plain fonts take their style name from a default font, because that name can differ between
    // platforms.
    const Case cases[] = {
        { "title", style.getAlertWindowTitleFont(), 18.0f, "bold" },
        { "message", style.getAlertWindowMessageFont(), 14.0f, defaultFont.getTypefaceStyle() },
        { "caption", style.getAlertWindowFont(), 14.0f, defaultFont.getTypefaceStyle() },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (c.font.getHeight(), c.height);
        EXPECT_EQ (c.font.getTypefaceStyle(), c.typefaceStyle);
        EXPECT_EQ (c.font.isBold(), c.typefaceStyle == "bold");
        EXPECT_EQ (c.font.getTypefaceName(), juce::Font::getDefaultSansSerifFontName());
        // Built from the plain default options, with none of the look-and-feel's
        // older metrics.
        EXPECT_EQ (c.font.getMetricsKind(), defaultFont.getMetricsKind());
    }
}

// A real window lays its title and message out in the Style's fonts and writes its
// text-box captions in the caption font.
TEST_F (AlertDrawing, WindowPaintsItsTextInTheStyleFonts)
{
    const auto alert = makeAlert (Icon::QuestionIcon, 3, true);
    RecordingContext context { alert->getLocalBounds() };
    juce::Graphics g { context };
    // The call goes through Component, where paint is public, and virtual dispatch still reaches
    // the AlertWindow. Child components are not painted this way, so the text found below is what
    // the window itself writes.
    static_cast<juce::Component&> (*alert).paint (g);

    struct Case
    {
        const char* text;
        float height;
        bool bold;
    };

    for (const auto& c : { Case { "Rename preset", 18.0f, true }, Case { "Choose a new name.", 14.0f, false }, Case { "Name", 14.0f, false } })
    {
        SCOPED_TRACE (c.text);
        const auto* call = context.findText (c.text);
        // Has to stop the test, since the next lines dereference the pointer. On failure it prints
        // the recorded calls, which show what was written instead.
        ASSERT_NE (call, nullptr) << describe (context.getCalls());
        EXPECT_EQ (call->font.getHeight(), c.height);
        EXPECT_EQ (call->font.isBold(), c.bold);
        EXPECT_EQ (call->colour(), juce::Colours::white);
    }
}

} // namespace
