/*
 * Checks how a Style draws text buttons, toggle buttons and tick boxes by recording the drawing
 * calls and comparing them with expected shapes, colours and text. The fixture holds one Style and
 * one button of each type, and its helpers call a single drawing method each, so body, caption and
 * toggle can be tested apart; recordPaint is used where the button's own choice of colour or its
 * enabled state matters. Sizes, toggle states and colours set on a button last for the rest of
 * that test, and googletest builds a new fixture for the next one.
 */
#include "style.h"

#include "style_drawing_checks.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{

using namespace vantore::test;
using Kind = DrawCall::Kind;

// The accent is both the outline of a text button and the body of one that is toggled on; border
// is the body of one that is off and the outline of an unticked box.
const juce::Colour accent { 0xff4dd0e1 };
const juce::Colour lightAccent { 0xff6ad7e6 };
const juce::Colour panel { 0xff1e1e20 };
const juce::Colour border { 0xff404040 };
const juce::Colour white { 0xffffffff };
const juce::Colour pressedGrey { 0xff606060 };
const juce::Colour highlightedGrey { 0xff505050 };

class ButtonDrawing : public ::testing::Test
{
protected:
    // The sizes set here are the basis of the numbers in the tests: 80 x 24 gives the body (1, 1,
    // 78, 22), and a toggle button 24 high gives a box of 12.5.
    void SetUp() override
    {
        textButton.setLookAndFeel (&style);
        toggleButton.setLookAndFeel (&style);
        textButton.setSize (80, 24);
        toggleButton.setSize (200, 24);
    }

    // The body colour and mouse state are passed straight in, so this skips the step in which a
    // painted button picks its on or off colour.
    std::vector<DrawCall> background (juce::Colour colour, bool highlighted, bool pressed)
    {
        return record ([&] (juce::Graphics& g) { style.drawButtonBackground (g, textButton, colour, highlighted, pressed); });
    }

    // The mouse flags are fixed at false; size, connected edges, toggle state and colours are read
    // from textButton, so tests change those on the button before calling this.
    std::vector<DrawCall> caption()
    {
        return record ([&] (juce::Graphics& g) { style.drawButtonText (g, textButton, false, false); });
    }

    std::vector<DrawCall> toggle (bool highlighted = false, bool pressed = false)
    {
        return record ([&] (juce::Graphics& g) { style.drawToggleButton (g, toggleButton, highlighted, pressed); });
    }

    // Declared before the buttons that point at it: members are destroyed in reverse order, so the
    // Style outlives them.
    vantore::Style style;
    juce::TextButton textButton { "Apply" };
    juce::ToggleButton toggleButton { "Keep the source pitch reference" };
};

//==============================================================================
TEST_F (ButtonDrawing, TextButtonBodyAndOutlineSitOneInsideTheButton)
{
    // The body is filled before the outline is drawn over its edge. Both use the same rectangle,
    // 80 - 2 = 78 by 24 - 2 = 22, and the same corner size.
    EXPECT_TRUE (matchInOrder (background (border, false, false),
                               { filledRounded ({ 1, 1, 78, 22 }, 8.0f, border),
                                 outlinedRounded ({ 1, 1, 78, 22 }, 8.0f, 1.0f, accent) }));
}

// The colour passed in is used as it comes, alpha included; the mouse greys
// replace it, and pressing wins over hovering.
TEST_F (ButtonDrawing, BodyColourFollowsTheMouse)
{
    // Half transparent on purpose, as an opaque colour could not show whether the alpha is kept.
    const juce::Colour passedIn { 0x80123456 };

    struct Case
    {
        bool highlighted, pressed;
        juce::Colour body;
    };

    const Case cases[] = {
        { false, false, passedIn },
        { true, false, highlightedGrey },
        { false, true, pressedGrey },
        { true, true, pressedGrey },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::Message() << "highlighted " << c.highlighted << ", pressed " << c.pressed);
        EXPECT_TRUE (matchInOrder (background (passedIn, c.highlighted, c.pressed),
                                   { filledRounded ({ 1, 1, 78, 22 }, 8.0f, c.body),
                                     outlinedRounded ({ 1, 1, 78, 22 }, 8.0f, 1.0f, accent) }));
    }
}

// JUCE's stock looks square off the corners on connected edges and fade a disabled body. Here
// neither happens, and the toggle state has no effect either, since the colour is passed in.
TEST_F (ButtonDrawing, DisabledToggledAndConnectedButtonsKeepTheWholeRoundedBody)
{
    textButton.setEnabled (false);
    textButton.setToggleState (true, juce::dontSendNotification);
    textButton.setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight
                                  | juce::Button::ConnectedOnTop | juce::Button::ConnectedOnBottom);

    EXPECT_TRUE (matchInOrder (background (border, false, false),
                               { filledRounded ({ 1, 1, 78, 22 }, 8.0f, border),
                                 outlinedRounded ({ 1, 1, 78, 22 }, 8.0f, 1.0f, accent) }));
}

// Painted as the framework paints it: the button passes its on colour when
// toggled, its off colour otherwise.
TEST_F (ButtonDrawing, PaintedButtonTakesItsOnColourWhenToggled)
{
    // at (0) throws if nothing was recorded, which googletest reports as a failure, where [0]
    // would read past the end of the list.
    EXPECT_TRUE (matches (recordPaint (textButton).at (0), filledRounded ({ 1, 1, 78, 22 }, 8.0f, border)));

    textButton.setToggleState (true, juce::dontSendNotification);
    const auto calls = recordPaint (textButton);

    ASSERT_GE (calls.size(), 2u);
    // When toggled on, body and outline have the same accent colour, so the outline no longer
    // stands out from the body.
    EXPECT_TRUE (matches (calls[0], filledRounded ({ 1, 1, 78, 22 }, 8.0f, accent)));
    EXPECT_TRUE (matches (calls[1], outlinedRounded ({ 1, 1, 78, 22 }, 8.0f, 1.0f, accent)));
}

TEST_F (ButtonDrawing, TinyButtonsGetAnEmptyBody)
{
    struct Case
    {
        int width, height;
        juce::Rectangle<float> body;
    };

    // Each side is the button's side less 2, held at zero: 3 gives 1, 2 gives 0, and 1 gives -1,
    // which becomes 0. The corner stays at (1, 1), and both calls are still made for an empty
    // body.
    const Case cases[] = {
        { 2, 24, { 1, 1, 0, 22 } },
        { 80, 2, { 1, 1, 78, 0 } },
        { 1, 1, { 1, 1, 0, 0 } },
        { 0, 0, { 1, 1, 0, 0 } },
        { 3, 3, { 1, 1, 1, 1 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::Message() << c.width << " x " << c.height);
        textButton.setSize (c.width, c.height);
        EXPECT_TRUE (matchInOrder (background (border, false, false),
                                   { filledRounded (c.body, 8.0f, border), outlinedRounded (c.body, 8.0f, 1.0f, accent) }));
    }
}

//==============================================================================
TEST_F (ButtonDrawing, CaptionIsFittedBetweenTheIndents)
{
    struct Case
    {
        int width, height, connectedEdges;
        float fontHeight;
        juce::Rectangle<int> textArea;
    };

    constexpr auto left = juce::Button::ConnectedOnLeft;
    constexpr auto right = juce::Button::ConnectedOnRight;

    // The font heights fit 0.6 of the button height with a cap of 16: 24 gives 14.4, 10 gives 6,
    // and 40 would give 24 but stops at 16. A connected side has its indent cut from 8 to 5, so
    // the width grows from 80 - 16 = 64 to 67 with one side connected and to 70 with both. The top
    // indent is 4, or 3 on the button 10 high.
    const Case cases[] = {
        { 80, 24, 0, 14.4f, { 8, 4, 64, 16 } },
        { 80, 24, left, 14.4f, { 5, 4, 67, 16 } },
        { 80, 24, left | right, 14.4f, { 5, 4, 70, 16 } },
        { 80, 10, 0, 6.0f, { 4, 3, 72, 4 } },
        { 200, 40, 0, 16.0f, { 10, 4, 180, 32 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::Message() << c.width << " x " << c.height << ", connected " << c.connectedEdges);
        textButton.setSize (c.width, c.height);
        textButton.setConnectedEdges (c.connectedEdges);

        const auto font = style.getTextButtonFont (textButton, c.height);
        EXPECT_FLOAT_EQ (font.getHeight(), c.fontHeight);

        const auto expected = fittedText ("Apply", font, white, c.textArea, juce::Justification::centred, 2);
        // Two empty lists of glyphs would compare as equal, so the expected text has to hold
        // something before the comparison means anything.
        ASSERT_FALSE (expected.empty());
        EXPECT_TRUE (sameText (caption(), expected));
    }
}

// The worked example, with a caption that has to be squeezed: its glyphs then
// depend on every edge of the rectangle.
TEST_F (ButtonDrawing, LongCaptionFillsTheWorkedExampleRectangle)
{
    textButton.setButtonText ("Apply and close the window");
    const auto font = style.getTextButtonFont (textButton, 24);
    const juce::Rectangle<int> area { 8, 4, 64, 16 };

    // Confirms that this caption is long enough to react to a change in the rectangle; if another
    // font made it fit with room to spare, the test would stop here instead of passing too easily.
    ASSERT_TRUE (textPinsTheRectangle (textButton.getButtonText(), font, area, juce::Justification::centred, 2));
    EXPECT_TRUE (sameText (caption(), fittedText (textButton.getButtonText(), font, white, area, juce::Justification::centred, 2)));
}

// At a width of 6 the left and right indents already use up the whole button. The check at 20
// shows that the caption comes back once some width is left, so the empty results are not down to
// something else.
TEST_F (ButtonDrawing, CaptionIsLeftOutWhenTheIndentsLeaveNoWidth)
{
    for (const auto width : { 6, 4, 1 })
    {
        SCOPED_TRACE (width);
        textButton.setSize (width, 24);
        EXPECT_TRUE (caption().empty());
    }

    textButton.setSize (20, 24);
    EXPECT_FALSE (caption().empty());
}

// A disabled button, or one inside a disabled component, keeps its body and
// outline; only its caption loses half its alpha.
TEST_F (ButtonDrawing, DisabledButtonFadesOnlyItsCaption)
{
    // Local to the test, so it is destroyed before the fixture's button and releases it. The
    // button keeps the Style set in SetUp and does not depend on the parent for it.
    juce::Component parent;
    parent.addChildComponent (textButton);

    const auto enabledText = only (Kind::text, recordPaint (textButton));
    ASSERT_FALSE (enabledText.empty());
    EXPECT_EQ (enabledText.front().colour(), white);

    // isEnabled() also looks at the parents, so both ways of being disabled have to give the same
    // picture.
    for (auto* disabled : { static_cast<juce::Component*> (&textButton), &parent })
    {
        disabled->setEnabled (false);

        const auto calls = recordPaint (textButton);
        EXPECT_TRUE (matchInOrder (withoutText (calls), { filledRounded ({ 1, 1, 78, 22 }, 8.0f, border),
                                                          outlinedRounded ({ 1, 1, 78, 22 }, 8.0f, 1.0f, accent) }));

        const auto text = only (Kind::text, calls);
        ASSERT_FALSE (text.empty());

        // Half of 255, rounded up, is 128, or 0x80. The check that the list is not empty comes
        // first because this loop would pass without testing anything on an empty one.
        for (const auto& call : text)
            EXPECT_EQ (call.colour(), juce::Colour (0x80ffffff));

        // Enabled again before the next round, so that the second round tests the parent alone.
        disabled->setEnabled (true);
    }
}

// Colours a button sets on itself win over the look-and-feel's table, and the on
// colour is used while the button is toggled on.
TEST_F (ButtonDrawing, CaptionColourComesFromTheButton)
{
    const juce::Colour off { 0xffff8000 }, on { 0xff00ff40 };
    textButton.setColour (juce::TextButton::textColourOffId, off);
    textButton.setColour (juce::TextButton::textColourOnId, on);

    for (const auto toggled : { false, true })
    {
        SCOPED_TRACE (toggled);
        textButton.setToggleState (toggled, juce::dontSendNotification);

        const auto text = caption();
        ASSERT_FALSE (text.empty());
        EXPECT_EQ (text.front().colour(), toggled ? on : off);
    }
}

//==============================================================================
TEST_F (ButtonDrawing, ToggleButtonWorkedExample)
{
    toggleButton.setToggleState (true, juce::dontSendNotification);
    const auto calls = toggle();
    // The side of 12.5 is 15 x 1.1 - 4, with 15 the font height. It is centred in the height: (24
    // - 12.5) / 2 = 5.75.
    const juce::Rectangle<float> box { 6, 5.75f, 12.5f, 12.5f };

    EXPECT_TRUE (matchInOrder (withoutText (calls),
                               { filledRounded (box, 4.0f, accent),
                                 outlinedRounded (box, 4.0f, 1.5f, lightAccent),
                                 strokedPath ({ 9.125f, 10.875f, 6.25f, 2.25f }, 2.0f, white) },
                               drawingTolerance));

    const auto strokes = only (Kind::strokePath, calls);
    ASSERT_EQ (strokes.size(), 1u);
    // The tick starts at mid-height on the left, dips in the middle and ends high on the right. A
    // quarter of the side, 3.125, either side of the centre 12.25 gives x = 9.125 and 15.375; the
    // rise and dip are 3.125 - 2 = 1.125 around y = 12.
    EXPECT_TRUE (runsThrough (strokes[0].path, { { 9.125f, 12.0f }, { 12.25f, 13.125f }, { 15.375f, 10.875f } }));

    // The caption is a little too long for the line and gets squeezed: its glyphs
    // then depend on the starting font and on every edge of the rectangle.
    const auto& caption = toggleButton.getButtonText();
    const auto font = juce::Font (juce::FontOptions()).withHeight (15.0f);
    const juce::Rectangle<int> area { 26, 0, 172, 24 };

    ASSERT_TRUE (textPinsTheRectangle (caption, font, area, juce::Justification::centredLeft, 10));
    EXPECT_TRUE (sameText (only (Kind::text, calls), fittedText (caption, font, white, area, juce::Justification::centredLeft, 10)));
}

TEST_F (ButtonDrawing, ToggleButtonSizesItsBoxAndTextByItsHeight)
{
    struct Case
    {
        int height;
        float fontHeight;
        juce::Rectangle<float> box;
        juce::Rectangle<int> textArea;
    };

    // The font is 0.75 of the height with a cap of 15: 24 would give 18 but stops at 15, 20 gives
    // exactly 15, and 16 gives 12. The box follows the font, so it shrinks only in the last row:
    // 12 x 1.1 - 4 = 9.2. The text area ends at x = 198 in the three rows, 2 short of the button's
    // edge.
    const Case cases[] = {
        { 24, 15.0f, { 6, 5.75f, 12.5f, 12.5f }, { 26, 0, 172, 24 } },
        { 20, 15.0f, { 6, 3.75f, 12.5f, 12.5f }, { 26, 0, 172, 20 } },
        { 16, 12.0f, { 6, 3.4f, 9.2f, 9.2f }, { 23, 0, 175, 16 } },
    };

    // Short enough to fit without squeezing, so the recorded font still has the height the Style
    // asked for.
    toggleButton.setButtonText ("Keep");

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.height);
        toggleButton.setSize (200, c.height);
        const auto calls = toggle();

        EXPECT_TRUE (matchInOrder (withoutText (calls), { filledRounded (c.box, 4.0f, panel),
                                                          outlinedRounded (c.box, 4.0f, 1.5f, border) },
                                   drawingTolerance));

        const auto text = only (Kind::text, calls);
        ASSERT_FALSE (text.empty());
        EXPECT_FLOAT_EQ (text.front().font.getHeight(), c.fontHeight);
        // The expected text is built with the recorded font, so this line tests position and
        // colour; the font height is covered by the line before it.
        EXPECT_TRUE (sameText (text, fittedText ("Keep", text.front().font, white, c.textArea, juce::Justification::centredLeft, 10)));
    }
}

// The toggle button is disabled through its parent alone. The fill and text drop to half alpha and
// the tick to 0x99, which is 0.6 of 255, but the outline keeps its full light accent.
TEST_F (ButtonDrawing, DisabledToggleButtonFadesBoxTickAndText)
{
    juce::Component parent;
    parent.addChildComponent (toggleButton);
    parent.setEnabled (false);
    toggleButton.setToggleState (true, juce::dontSendNotification);

    const auto calls = toggle();
    const juce::Rectangle<float> box { 6, 5.75f, 12.5f, 12.5f };

    EXPECT_TRUE (matchInOrder (withoutText (calls),
                               { filledRounded (box, 4.0f, juce::Colour (0x804dd0e1)),
                                 outlinedRounded (box, 4.0f, 1.5f, lightAccent),
                                 strokedPath ({ 9.125f, 10.875f, 6.25f, 2.25f }, 2.0f, juce::Colour (0x99ffffff)) },
                               drawingTolerance));

    const auto text = only (Kind::text, calls);
    ASSERT_FALSE (text.empty());

    for (const auto& call : text)
        EXPECT_EQ (call.colour(), juce::Colour (0x80ffffff));
}

// The tick colour IDs serve the framework's own tick boxes; the plug-in's box
// ignores them, while a text colour set on the button wins over the table.
TEST_F (ButtonDrawing, ToggleButtonReadsOnlyItsTextColour)
{
    // Red occurs nowhere in the expected calls, so a box or tick that took its colour from these
    // IDs would fail the comparison.
    toggleButton.setColour (juce::ToggleButton::tickColourId, juce::Colours::red);
    toggleButton.setColour (juce::ToggleButton::tickDisabledColourId, juce::Colours::red);
    toggleButton.setColour (juce::ToggleButton::textColourId, juce::Colour (0xffffd000));
    toggleButton.setToggleState (true, juce::dontSendNotification);

    // Drawn as highlighted, which is why the outline is the accent at alpha 0xcc here and not the
    // light accent of the worked example.
    const auto calls = toggle (true, false);
    const juce::Rectangle<float> box { 6, 5.75f, 12.5f, 12.5f };

    EXPECT_TRUE (matchInOrder (withoutText (calls),
                               { filledRounded (box, 4.0f, accent),
                                 outlinedRounded (box, 4.0f, 1.5f, juce::Colour (0xcc4dd0e1)),
                                 strokedPath ({ 9.125f, 10.875f, 6.25f, 2.25f }, 2.0f, white) },
                               drawingTolerance));

    const auto text = only (Kind::text, calls);
    ASSERT_FALSE (text.empty());
    EXPECT_EQ (text.front().colour(), juce::Colour (0xffffd000));
}

//==============================================================================
TEST_F (ButtonDrawing, TickBoxWorkedExample)
{
    // The state comes from the arguments: the box is drawn ticked although toggleButton itself is
    // off. The area 20 x 20 is inset by 2 on each side, giving (2, 2, 16, 16).
    const auto calls = record ([&] (juce::Graphics& g)
                               { style.drawTickBox (g, toggleButton, 0, 0, 20, 20, true, true, false, false); });

    EXPECT_TRUE (matchInOrder (calls, { filledRounded ({ 2, 2, 16, 16 }, 4.0f, accent),
                                        outlinedRounded ({ 2, 2, 16, 16 }, 4.0f, 1.5f, lightAccent),
                                        strokedPath ({ 6, 8, 8, 4 }, 2.0f, white) }));

    // Guards the uses of calls[2] below, where the tick comes after the fill and the outline.
    ASSERT_EQ (calls.size(), 3u);
    EXPECT_TRUE (runsThrough (calls[2].path, { { 6, 10 }, { 10, 12 }, { 14, 8 } }));
    EXPECT_EQ (calls[2].stroke.getJointStyle(), juce::PathStrokeType::curved);
    EXPECT_EQ (calls[2].stroke.getEndStyle(), juce::PathStrokeType::rounded);
}

TEST_F (ButtonDrawing, TickBoxColoursByState)
{
    struct Case
    {
        const char* name;
        bool ticked, enabled, highlighted, pressed;
        juce::uint32 fill, outline;
        // No value means that no tick is drawn, and the expected list then ends with the outline.
        std::optional<juce::uint32> tick;
    };

    // Ticked or not picks the colours, and disabling then fades the fill: a ticked box to 0x80, an
    // unticked one to 0x4c, which is 0.3 of 255. Highlighted or pressed replaces the outline with
    // the accent at 0xcc, even when the box is disabled, so the last two rows mix a faded fill
    // with that outline.
    const Case cases[] = {
        { "ticked", true, true, false, false, 0xff4dd0e1, 0xff6ad7e6, 0xffffffff },
        { "ticked, disabled", true, false, false, false, 0x804dd0e1, 0xff6ad7e6, 0x99ffffff },
        { "unticked", false, true, false, false, 0xff1e1e20, 0xff404040, std::nullopt },
        { "unticked, disabled", false, false, false, false, 0x4c1e1e20, 0x4c404040, std::nullopt },
        { "ticked, highlighted", true, true, true, false, 0xff4dd0e1, 0xcc4dd0e1, 0xffffffff },
        { "unticked, pressed", false, true, false, true, 0xff1e1e20, 0xcc4dd0e1, std::nullopt },
        { "unticked, disabled, highlighted", false, false, true, false, 0x4c1e1e20, 0xcc4dd0e1, std::nullopt },
        { "ticked, disabled, highlighted and pressed", true, false, true, true, 0x804dd0e1, 0xcc4dd0e1, 0x99ffffff },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // toggleButton stays enabled and off throughout, so the differences between the rows come
        // from the four flags passed here.
        const auto calls = record ([&] (juce::Graphics& g)
                                   { style.drawTickBox (g, toggleButton, 0, 0, 20, 20, c.ticked, c.enabled, c.highlighted, c.pressed); });

        std::vector<ExpectedCall> expected { filledRounded ({ 2, 2, 16, 16 }, 4.0f, juce::Colour (c.fill)),
                                             outlinedRounded ({ 2, 2, 16, 16 }, 4.0f, 1.5f, juce::Colour (c.outline)) };

        if (c.tick)
            expected.push_back (strokedPath ({ 6, 8, 8, 4 }, 2.0f, juce::Colour (*c.tick)));

        EXPECT_TRUE (matchInOrder (calls, expected));
    }
}

TEST_F (ButtonDrawing, SmallTickBoxShrinksToNothing)
{
    const auto calls = record ([&] (juce::Graphics& g)
                               { style.drawTickBox (g, toggleButton, 10, 10, 3, 3, true, true, false, false); });

    ASSERT_EQ (calls.size(), 3u);
    // An area 3 wide less 2 on each side would be -1, so the side is held at 0 and the box sits at
    // 10 + 2 = 12.
    EXPECT_TRUE (matches (calls[0], filledRounded ({ 12, 12, 0, 0 }, 4.0f, accent)));
    // The tick's height is a quarter of the side less 2. With side 0 that is -2, so the middle
    // point lands at 12 - 2 = 10 and the last at 12 + 2 = 14: the tick is a vertical line of
    // length 4, not a single point.
    EXPECT_TRUE (runsThrough (calls[2].path, { { 12, 12 }, { 12, 10 }, { 12, 14 } }));
}

} // namespace
