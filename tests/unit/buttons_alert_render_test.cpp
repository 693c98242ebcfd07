#include "style.h"

#include "recording_context.h" // readable colours in failure messages
#include "render.h"

#include <gtest/gtest.h>

namespace
{

const juce::Colour windowBackground { 0xff2d2d30 };
const juce::Colour accent { 0xff4dd0e1 };
const juce::Colour panel { 0xff1e1e20 };
const juce::Colour border { 0xff404040 };

// Anti-aliased edges cover a pixel by a little more or less than the geometry says.
constexpr int tolerance = 3;

::testing::AssertionResult isCloseTo (juce::Colour actual, juce::Colour expected)
{
    const auto near = [] (juce::uint8 a, juce::uint8 b) { return std::abs ((int) a - (int) b) <= tolerance; };

    if (near (actual.getAlpha(), expected.getAlpha()) && near (actual.getRed(), expected.getRed())
        && near (actual.getGreen(), expected.getGreen()) && near (actual.getBlue(), expected.getBlue()))
        return ::testing::AssertionSuccess();

    return ::testing::AssertionFailure() << actual.toDisplayString (true) << " is not within " << tolerance
                                         << " of " << expected.toDisplayString (true);
}

//==============================================================================
// The kind of alert the plug-in's look serves: a question with a text box and
// three buttons, laid out by the framework.
class AlertRender : public ::testing::Test
{
protected:
    AlertRender()
    {
        alert.setLookAndFeel (&style);
        alert.addTextEditor ("name", "Baroque 415 Hz", "Preset name");
        alert.addButton ("Save", 1);
        alert.addButton ("Save as new", 2);
        alert.addButton ("Cancel", 0);
    }

    juce::Colour pixel (int x, int y) const { return image.getPixelAt (x, y); }

    // Clear of the buttons and the text box; the message label that the window
    // keeps for accessibility spans the text area but is transparent.
    bool isClearOfControls (juce::Point<int> p) const
    {
        for (auto* child : alert.getChildren())
            if ((dynamic_cast<juce::Button*> (child) != nullptr || dynamic_cast<juce::TextEditor*> (child) != nullptr)
                && child->getBounds().contains (p))
                return false;

        return true;
    }

    std::vector<juce::TextButton*> buttons() const
    {
        std::vector<juce::TextButton*> result;

        for (auto* child : alert.getChildren())
            if (auto* button = dynamic_cast<juce::TextButton*> (child))
                result.push_back (button);

        return result;
    }

    vantore::Style style;
    juce::AlertWindow alert { "Rename preset", "Enter a name for the current pitch references.", juce::MessageBoxIconType::QuestionIcon };
    juce::Image image;
};

TEST_F (AlertRender, FrameIconPanelAndButtonsInThePlugInsColours)
{
    image = vantore::test::renderWithSoftwareRenderer (alert);
    ASSERT_TRUE (vantore::test::writePng (image, "alert_window").existsAsFile());

    const auto w = alert.getWidth(), h = alert.getHeight();
    ASSERT_GT (w, 160);
    ASSERT_GT (h, 100);

    // Square corners: the background reaches the very corner, the outline is two
    // pixels wide just inside it.
    for (const auto& p : { juce::Point<int> { 0, 0 }, { w - 1, 0 }, { 0, h - 1 }, { w - 1, h - 1 } })
        EXPECT_EQ (pixel (p.x, p.y), windowBackground) << "corner " << p.toString();

    for (const auto& p : { juce::Point<int> { 1, 1 }, { 2, h / 2 }, { w / 2, 1 }, { w - 2, h / 2 }, { w / 2, h - 2 } })
        EXPECT_EQ (pixel (p.x, p.y), accent) << "outline at " << p.toString();

    EXPECT_EQ (pixel (5, h / 2), windowBackground);

    // The panel (12, 12, 56, h - 24), with the question mark's ring around its
    // centre. The framework lays the text box and the buttons out over parts of it.
    for (const auto& p : { juce::Point<int> { 14, 14 }, { 14, h - 14 }, { 66, 14 } })
    {
        ASSERT_TRUE (isClearOfControls (p)) << p.toString();
        EXPECT_EQ (pixel (p.x, p.y), panel) << "panel at " << p.toString();
    }

    EXPECT_EQ (pixel (11, h / 2), windowBackground);
    EXPECT_EQ (pixel (68, 14), windowBackground);

    const auto centreY = 12 + (h - 24) / 2;
    const auto ringRadius = 0.4f * (float) juce::jmin (56, h - 24);
    const juce::Point<int> onTheRing { 40, (int) std::floor ((float) centreY - ringRadius) };
    const juce::Point<int> insideTheRing { 40 - juce::roundToInt (ringRadius * 0.5f), centreY - juce::roundToInt (ringRadius * 0.5f) };

    for (const auto& p : { onTheRing, insideTheRing })
        ASSERT_TRUE (isClearOfControls (p)) << p.toString();

    EXPECT_EQ (pixel (onTheRing.x, onTheRing.y), accent);
    EXPECT_EQ (pixel (insideTheRing.x, insideTheRing.y), panel);

    const auto alertButtons = buttons();
    ASSERT_EQ (alertButtons.size(), 3u);

    for (const auto* button : alertButtons)
    {
        SCOPED_TRACE (button->getButtonText());
        const auto b = button->getBounds();
        EXPECT_EQ (pixel (b.getX() + 4, b.getCentreY()), border);

        // The one-pixel outline runs along y = 1.0 of the button and so covers half
        // of its pixel row 1, the other half being body.
        EXPECT_TRUE (isCloseTo (pixel (b.getCentreX(), b.getY() + 1), border.interpolatedWith (accent, 0.5f)));
    }
}

//==============================================================================
// Four toggle buttons on the window background: ticked and not, enabled and not.
class ToggleRender : public ::testing::Test
{
protected:
    struct Row final : public juce::Component
    {
        void paint (juce::Graphics& g) override { g.fillAll (windowBackground); }
    };

    ToggleRender()
    {
        board.setSize (220, 4 * 24);
        board.setLookAndFeel (&style);

        const char* captions[] = { "Keep the source reference", "Follow the preset", "Locked and ticked", "Locked" };

        for (size_t i = 0; i < toggles.size(); ++i)
        {
            auto& toggle = toggles[i];
            toggle.setButtonText (captions[i]);
            toggle.setToggleState (i % 2 == 0, juce::dontSendNotification);
            toggle.setEnabled (i < 2);
            toggle.setBounds (0, (int) i * 24, 200, 24);
            board.addAndMakeVisible (toggle);
        }
    }

    ~ToggleRender() override { board.setLookAndFeel (nullptr); }

    vantore::Style style;
    Row board;
    std::array<juce::ToggleButton, 4> toggles;
};

TEST_F (ToggleRender, TickBoxesShowTickAndStateInThePlugInsColours)
{
    const auto image = vantore::test::renderWithSoftwareRenderer (board);
    ASSERT_TRUE (vantore::test::writePng (image, "toggle_buttons").existsAsFile());

    struct Case
    {
        juce::Colour fill;
        bool tick;
    };

    const Case rows[] = {
        { accent, true },
        { panel, false },
        { windowBackground.overlaidWith (juce::Colour (0x804dd0e1)), true },
        { windowBackground.overlaidWith (juce::Colour (0x4c1e1e20)), false },
    };

    for (int row = 0; row < 4; ++row)
    {
        SCOPED_TRACE (row);
        const auto top = row * 24;

        // Inside the box (6, 5.75, 12.5, 12.5), clear of its outline and the tick.
        EXPECT_TRUE (isCloseTo (image.getPixelAt (12, top + 7), rows[row].fill));

        // The tick's corner lies at (12.25, 13.125), much lighter than the fill.
        const auto tickPixel = image.getPixelAt (12, top + 12);
        EXPECT_EQ (tickPixel.getRed() - rows[row].fill.getRed() > 60, rows[row].tick) << tickPixel.toDisplayString (true);

        // Left of the box and right of the text the window shows through.
        EXPECT_EQ (image.getPixelAt (1, top + 12), windowBackground);
        EXPECT_EQ (image.getPixelAt (210, top + 12), windowBackground);
    }
}

} // namespace
