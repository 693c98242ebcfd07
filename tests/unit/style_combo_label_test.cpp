/*
 * Checks how vantore::Style draws combo boxes and labels by painting into a recording context and
 * comparing the recorded draw calls with exact expectations. The size tests paint the whole
 * component. The state and label tests call the style's draw methods directly, after setting
 * focus, enablement or colours on the components. Calls are compared by position, so their order
 * and number are part of what is tested. The style is declared ahead of the components that use
 * it, so it is destroyed after them.
 */
#include "style.h"

#include "expected_calls.h"
#include "path_points.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace
{

using namespace vantore::test;
using Kind = DrawCall::Kind;

const juce::Colour accent { 0xff4dd0e1 };
const juce::Colour panel { 0xff1e1e20 };
const juce::Colour border { 0xff404040 };
const juce::Colour white { 0xffffffff };
// The accent at alpha 0xe6, 230 of 255 or about 0.9; the disabled one has 0x4c, 76 of 255 or about
// 0.3.
const juce::Colour enabledArrow { 0xe64dd0e1 };
const juce::Colour disabledArrow { 0x4c4dd0e1 };

juce::Label& textLabelOf (juce::ComboBox& box)
{
    // A ComboBox makes a new label when its look and feel changes, so call this after
    // setLookAndFeel and drop the reference before the next change.
    for (auto* child : box.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            return *label;

    // A reference cannot stand for "not found", so the test ends with an exception instead.
    throw std::logic_error ("the combo box has no text label");
}

//==============================================================================
struct BoxGeometry
{
    // Becomes part of the generated test name, so it must be unique and free of spaces.
    const char* name;
    int width, height;
    // The body is inset by half a pixel: 260 x 24 gives 259 x 23. The arrow zone is 26 wide and
    // starts 28 from the right edge, 260 - 28 = 232. Its height is the box's less 4 but not below
    // 0, so 24 gives 20 and 3 gives 0.
    juce::Rectangle<float> body, arrowZone;
    // The points lie 4 to each side of the zone's middle, 232 + 13 = 245, and 2 above and below
    // the truncated centre. Heights 24 and 25 both have centre 12, so y runs from 10 to 14; height
    // 3 has centre 1, so it starts at -1.
    std::vector<juce::Point<float>> chevron;
};

// The editor's selector, an odd height (the chevron's centre truncates), a small
// box, and one too low for the arrow zone's insets.
const BoxGeometry boxGeometries[] = {
    { "programSelector", 260, 24, { 0.5f, 0.5f, 259, 23 }, { 232, 2, 26, 20 }, { { 241, 10 }, { 245, 14 }, { 249, 10 } } },
    { "oddHeight", 260, 25, { 0.5f, 0.5f, 259, 24 }, { 232, 2, 26, 21 }, { { 241, 10 }, { 245, 14 }, { 249, 10 } } },
    { "small", 100, 16, { 0.5f, 0.5f, 99, 15 }, { 72, 2, 26, 12 }, { { 81, 6 }, { 85, 10 }, { 89, 6 } } },
    { "tooLow", 60, 3, { 0.5f, 0.5f, 59, 2 }, { 32, 2, 26, 0 }, { { 41, -1 }, { 45, 3 }, { 49, -1 } } },
};

class ComboBoxGeometry : public ::testing::TestWithParam<BoxGeometry>
{
};

TEST_P (ComboBoxGeometry, DrawsBodyOutlineArrowZoneAndChevron)
{
    const auto& c = GetParam();

    vantore::Style style;
    juce::ComboBox box;
    box.setLookAndFeel (&style);
    box.setBounds (0, 0, c.width, c.height);

    const auto calls = recordPaint (box);

    // Fatal, because the indexed checks below would read past the end of a shorter list.
    ASSERT_EQ (calls.size(), 4u) << describe (calls);
    EXPECT_TRUE (matches (calls[0], filledRounded (c.body, 2.0f, panel)));
    EXPECT_TRUE (matches (calls[1], outlinedRounded (c.body, 2.0f, 1.0f, border)));
    EXPECT_TRUE (matches (calls[2], filledRounded (c.arrowZone, 0.0f, border)));

    EXPECT_EQ (calls[3].kind, Kind::strokePath);
    EXPECT_EQ (calls[3].colour(), enabledArrow);
    EXPECT_TRUE (hasPoints (calls[3].path, c.chevron));
    EXPECT_EQ (calls[3].thickness, 2.0f);
    EXPECT_EQ (calls[3].stroke.getJointStyle(), juce::PathStrokeType::curved);
    EXPECT_EQ (calls[3].stroke.getEndStyle(), juce::PathStrokeType::rounded);

    // Skipped when the ASSERT above fails; the box, declared later, is even then destroyed before
    // the style.
    box.setLookAndFeel (nullptr);
}

INSTANTIATE_TEST_SUITE_P (Sizes, ComboBoxGeometry, ::testing::ValuesIn (boxGeometries),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });

//==============================================================================
// Focus and pressing change only the outline, enablement only the chevron.
class ComboBoxStates : public ::testing::Test
{
protected:
    // The box gets the style through its parent, which also lets a test disable the box from above
    // or give it a window.
    ComboBoxStates()
    {
        parent.setLookAndFeel (&style);
        parent.setBounds (0, 0, 300, 40);
        box.setBounds (0, 0, 260, 24);
        parent.addAndMakeVisible (box);
    }

    ~ComboBoxStates() override
    {
        // Only the focus test puts the parent on the desktop; for the others this has nothing to
        // do.
        parent.removeFromDesktop();
        parent.setLookAndFeel (nullptr);
    }

    // Pressing is a plain argument here and needs no mouse event, while focus and enablement have
    // to be set on the components first. The button rectangle is passed by hand, and these tests
    // compare colours only.
    std::vector<DrawCall> draw (bool isButtonDown)
    {
        RecordingContext context { box.getLocalBounds() };
        juce::Graphics g { context };
        style.drawComboBox (g, 260, 24, isButtonDown, 235, 0, 25, 24, box);
        return context.getCalls();
    }

    void expectColours (const std::vector<DrawCall>& calls, juce::Colour outline, juce::Colour chevron)
    {
        // A failing ASSERT leaves just this helper; the calling test goes on with its next line.
        ASSERT_EQ (calls.size(), 4u) << describe (calls);
        EXPECT_EQ (calls[0].colour(), panel);
        EXPECT_EQ (calls[1].colour(), outline);
        EXPECT_EQ (calls[2].colour(), border);
        EXPECT_EQ (calls[3].colour(), chevron);
    }

    vantore::Style style;
    juce::Component parent;
    juce::ComboBox box;
};

TEST_F (ComboBoxStates, AtRestHasTheBorderOutline)
{
    expectColours (draw (false), border, enabledArrow);
}

TEST_F (ComboBoxStates, PressedHasTheAccentOutline)
{
    expectColours (draw (true), accent, enabledArrow);
}

TEST_F (ComboBoxStates, FocusedHasTheAccentOutline)
{
    // A component can take the keyboard focus only while it is showing in a window.
    parent.addToDesktop (juce::ComponentPeer::windowIsTemporary);
    parent.setVisible (true);
    box.grabKeyboardFocus();
    // Stops here if the focus was not granted, so that a wrong outline below can only come from
    // the drawing. Passing true also accepts focus on a child of the box.
    ASSERT_TRUE (box.hasKeyboardFocus (true));

    expectColours (draw (false), accent, enabledArrow);
}

TEST_F (ComboBoxStates, DisabledDimsOnlyTheChevron)
{
    // A component counts as disabled when a parent is, so both routes must dim the chevron. The
    // cast gives the two list entries one pointer type.
    for (auto* disabled : { static_cast<juce::Component*> (&box), &parent })
    {
        SCOPED_TRACE (disabled == &box ? "box disabled" : "parent disabled");
        disabled->setEnabled (false);
        expectColours (draw (false), border, disabledArrow);
        expectColours (draw (true), accent, disabledArrow);
        // Restored so that the next pass tests the parent's state alone.
        disabled->setEnabled (true);
    }
}

//==============================================================================
TEST (ComboBoxText, SitsFiveInWithTheBoxesFont)
{
    struct Case
    {
        int width, height;
        // The box's width less 30 and its height less 2: 260 x 24 gives 230 x 22, and 100 x 16
        // gives 70 x 14.
        juce::Rectangle<int> bounds;
        // 24 x 0.85 = 20.4 is capped at 16, while 16 x 0.85 = 13.6 stays below the cap.
        float fontHeight;
    };

    // The font is the base's: 16 high, or 0.85 of a lower box.
    const Case cases[] = { { 260, 24, { 5, 1, 230, 22 }, 16.0f }, { 100, 16, { 5, 1, 70, 14 }, 13.6f } };

    vantore::Style style;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.bounds.toString());

        juce::ComboBox box;
        box.setLookAndFeel (&style);
        box.setBounds (0, 0, c.width, c.height);

        const auto& label = textLabelOf (box);
        EXPECT_EQ (label.getBounds(), c.bounds);
        EXPECT_FLOAT_EQ (label.getFont().getHeight(), c.fontHeight);

        box.setLookAndFeel (nullptr);
    }
}

// The selector's text starts at the label's left edge, x 5: the label draws into its
// whole bounds, not inside its 5-pixel side borders.
TEST (ComboBoxText, IsDrawnFromTheLabelsLeftEdge)
{
    vantore::Style style;
    juce::ComboBox box;
    box.setLookAndFeel (&style);
    box.setBounds (0, 0, 260, 24);
    // Ids start at 1 because 0 stands for no selection.
    box.addItem ("Modern to Verdi (440/432 Hz)", 1);
    box.setSelectedId (1);

    RecordingContext context { box.getLocalBounds() };
    juce::Graphics g { context };
    // Paints the children too, since it is the child label that draws the text.
    box.paintEntireComponent (g, true);

    const auto* text = context.findText ("Modern to Verdi (440/432 Hz)");
    ASSERT_NE (text, nullptr) << describe (context.getCalls());
    EXPECT_EQ (text->colour(), white);
    EXPECT_FLOAT_EQ (text->font.getHeight(), 16.0f);
    // Inside the side border the text would start at 5 + 5 = 10.
    EXPECT_NEAR (text->glyphPositions.front().x, 5.0f, 1.0e-3f);

    box.setLookAndFeel (nullptr);
}

//==============================================================================
class LabelDrawing : public ::testing::Test
{
protected:
    LabelDrawing()
    {
        parent.setLookAndFeel (&style);
        parent.addAndMakeVisible (label);
    }

    ~LabelDrawing() override
    {
        // Closes the editor that the editing test leaves open and drops its contents, while the
        // style is still attached. Without an open editor it does nothing.
        label.hideEditor (true);
        parent.setLookAndFeel (nullptr);
    }

    // Records the label's own drawing without its children. The recorder takes the label's size,
    // so set the bounds first.
    std::vector<DrawCall> draw()
    {
        RecordingContext context { label.getLocalBounds() };
        juce::Graphics g { context };
        style.drawLabel (g, label);
        return context.getCalls();
    }

    static std::vector<DrawCall> textCalls (const std::vector<DrawCall>& calls)
    {
        std::vector<DrawCall> texts;
        std::copy_if (calls.begin(), calls.end(), std::back_inserter (texts),
                      [] (const DrawCall& call) { return call.kind == Kind::text; });
        return texts;
    }

    vantore::Style style;
    juce::Component parent;
    juce::Label label;
};

// The line limit counts the label's whole height: the read-outs are 32 high with a
// 16-pixel font, which inside the default borders would leave room for one line.
TEST_F (LabelDrawing, AllowsAsManyLinesAsTheWholeHeightHolds)
{
    struct Case
    {
        const char* name;
        int height;
        float fontHeight;
        // Height divided by font height, rounded down but at least 1: 32 / 16 = 2, 31 / 16 = 1.9
        // gives 1, and 10 / 14 = 0.7 still allows one line.
        size_t lines;
    };

    const Case cases[] = {
        { "value read-out", 32, 16.0f, 2 },
        { "one pixel lower", 31, 16.0f, 1 },
        { "name label", 24, 14.0f, 1 },
        { "lower than its font", 10, 14.0f, 1 },
    };

    // Too long for one line of 90 pixels, so that the limit decides the count and not the text.
    label.setText ("one two three four five six seven", juce::dontSendNotification);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        label.setBounds (0, 0, 90, c.height);
        label.setFont (juce::Font (juce::FontOptions (c.fontHeight)));

        // Glyphs on one line share their y, so the number of different values is the number of
        // lines, however many calls drew them.
        std::set<float> baselines;

        for (const auto& text : textCalls (draw()))
            for (const auto& p : text.glyphPositions)
                baselines.insert (p.y);

        EXPECT_EQ (baselines.size(), c.lines);
    }
}

TEST_F (LabelDrawing, LaysTheTextOutInTheWholeBounds)
{
    label.setBounds (0, 0, 90, 24);
    label.setFont (juce::Font (juce::FontOptions (14.0f)));
    label.setJustificationType (juce::Justification::topLeft);
    label.setText ("VOLUME", juce::dontSendNotification);
    // The check only means something if the label has borders to ignore: with them applied, the
    // text would start at x 5 and one pixel lower.
    ASSERT_EQ (label.getBorderSize(), juce::BorderSize<int> (1, 5, 1, 5));

    const auto calls = draw();
    // front() on an empty list is undefined, so an empty recording becomes a null pointer that the
    // ASSERT below catches.
    const auto* text = calls.empty() ? nullptr : &calls.front();

    ASSERT_TRUE (text != nullptr && text->kind == Kind::text) << describe (calls);
    EXPECT_EQ (text->text, "VOLUME");
    EXPECT_NEAR (text->glyphPositions.front().x, 0.0f, 1.0e-3f);
    EXPECT_NEAR (text->glyphPositions.front().y, label.getFont().getAscent(), 1.0e-3f);
}

// Text and outline take half the alpha of their colours when the label or a parent
// is disabled (127.5 rounds to 128); the background keeps its own.
TEST_F (LabelDrawing, DimsTextAndOutlineWhenDisabled)
{
    struct Case
    {
        const char* name;
        juce::Colour text;
        juce::Component* disabled;
        juce::Colour expectedText, expectedOutline;
    };

    const juce::Colour outline { 0xffff0000 };
    const juce::Colour background { 0xff102030 };

    const Case cases[] = {
        { "enabled white", white, nullptr, white, outline },
        { "enabled accent", accent, nullptr, accent, outline },
        { "disabled white", white, &label, juce::Colour (0x80ffffff), juce::Colour (0x80ff0000) },
        { "disabled accent", accent, &label, juce::Colour (0x804dd0e1), juce::Colour (0x80ff0000) },
        { "parent disabled", accent, &parent, juce::Colour (0x804dd0e1), juce::Colour (0x80ff0000) },
    };

    label.setBounds (0, 0, 90, 32);
    label.setText ("440.0 Hz", juce::dontSendNotification);
    label.setColour (juce::Label::outlineColourId, outline);
    label.setColour (juce::Label::backgroundColourId, background);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        label.setColour (juce::Label::textColourId, c.text);

        if (c.disabled != nullptr)
            c.disabled->setEnabled (false);

        const auto calls = draw();

        ASSERT_EQ (calls.size(), 3u) << describe (calls);
        EXPECT_EQ (calls[0].kind, Kind::fillAll);
        EXPECT_EQ (calls[0].colour(), background);
        EXPECT_EQ (calls[1].kind, Kind::text);
        EXPECT_EQ (calls[1].colour(), c.expectedText);
        EXPECT_TRUE (matches (calls[2], { Kind::drawRect, { 0, 0, 90, 32 }, {}, c.expectedOutline, 0.0f, 1.0f }));

        // A label left disabled would make the "parent disabled" case pass whatever the parent's
        // state does.
        if (c.disabled != nullptr)
            c.disabled->setEnabled (true);
    }
}

// With the Style's colours a label paints no background (fully transparent) and a
// transparent outline: only its text shows.
TEST_F (LabelDrawing, ShowsOnlyItsTextWithTheStylesColours)
{
    label.setBounds (0, 0, 90, 24);
    label.setText ("SOURCE A4", juce::dontSendNotification);

    const auto calls = draw();

    // The transparent outline still counts as a call; the transparent background leaves none.
    ASSERT_EQ (calls.size(), 2u) << describe (calls);
    EXPECT_EQ (calls[0].kind, Kind::text);
    EXPECT_EQ (calls[0].colour(), white);
    EXPECT_EQ (calls[1].kind, Kind::drawRect);
    EXPECT_EQ (calls[1].colour(), juce::Colours::transparentBlack);
}

// While its editor is open the label draws no text. The outline then has its own
// alpha, or, when the label is disabled, whatever colour was current.
TEST_F (LabelDrawing, DrawsNoTextWhileBeingEdited)
{
    // Already half transparent, so an alpha halved once more would show up as 0x40.
    const juce::Colour outline { 0x80ff0000 };
    const juce::Colour background { 0xff102030 };
    const juce::Colour current { 0xff00ff00 };

    label.setBounds (0, 0, 90, 32);
    label.setText ("440.0 Hz", juce::dontSendNotification);
    label.setColour (juce::Label::outlineColourId, outline);
    label.setColour (juce::Label::backgroundColourId, background);
    label.showEditor();
    ASSERT_TRUE (label.isBeingEdited());

    for (const auto enabled : { true, false })
    {
        SCOPED_TRACE (enabled ? "enabled" : "disabled");
        label.setEnabled (enabled);

        RecordingContext context { label.getLocalBounds() };
        juce::Graphics g { context };
        // Set before drawLabel runs, which draw() does not allow for. Green appears nowhere else
        // in the test, so an outline drawn without a colour of its own is easy to tell.
        g.setColour (current);
        style.drawLabel (g, label);
        const auto& calls = context.getCalls();

        ASSERT_EQ (calls.size(), 2u) << describe (calls);
        EXPECT_EQ (calls[0].kind, Kind::fillAll);
        EXPECT_EQ (calls[0].colour(), background);
        EXPECT_TRUE (matches (calls[1], { Kind::drawRect, { 0, 0, 90, 32 }, {}, enabled ? outline : current, 0.0f, 1.0f }));
    }
}

} // namespace
