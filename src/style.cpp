#include "style.h"

namespace vantore
{

// The base starts from its dark colour scheme; these entries replace its values
// for the colours that the plug-in's palette decides.
Style::Style()
{
    // The popup highlight is the accent at a low alpha, so the item text stays readable.
    const auto highlight = palette::accent.withAlpha ((juce::uint8) 0x26);

    setColour (juce::ResizableWindow::backgroundColourId, palette::windowBackground);
    setColour (juce::TextButton::buttonColourId, palette::border);
    setColour (juce::TextButton::buttonOnColourId, palette::accent);
    setColour (juce::TextButton::textColourOffId, palette::white);
    setColour (juce::TextButton::textColourOnId, palette::white);
    setColour (juce::Label::textColourId, palette::white);
    setColour (juce::Slider::thumbColourId, palette::accent);
    setColour (juce::Slider::trackColourId, palette::border);
    setColour (juce::Slider::backgroundColourId, palette::panel);
    setColour (juce::ComboBox::backgroundColourId, palette::panel);
    setColour (juce::ComboBox::textColourId, palette::white);
    setColour (juce::ComboBox::outlineColourId, palette::border);
    setColour (juce::ComboBox::arrowColourId, palette::accent);
    setColour (juce::PopupMenu::backgroundColourId, palette::panel);
    setColour (juce::PopupMenu::textColourId, palette::white);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, highlight);
    setColour (juce::PopupMenu::highlightedTextColourId, palette::white);
    setColour (juce::ToggleButton::textColourId, palette::white);
    setColour (juce::ToggleButton::tickColourId, palette::accent);
    setColour (juce::ToggleButton::tickDisabledColourId, palette::border);
    setColour (juce::AlertWindow::backgroundColourId, palette::windowBackground);
    setColour (juce::AlertWindow::textColourId, palette::white);
    setColour (juce::AlertWindow::outlineColourId, palette::accent);
}

Style::~Style() = default;

//==============================================================================
// Buttons and tick boxes

namespace
{
    const juce::Colour pressedButtonBody { 0xff606060 };
    const juce::Colour highlightedButtonBody { 0xff505050 };

    constexpr float buttonInset = 1.0f;
    constexpr float buttonCornerSize = 8.0f;
    constexpr float buttonOutlineThickness = 1.0f;

    constexpr float tickBoxInset = 2.0f;
    constexpr float tickBoxCornerSize = 4.0f;
    constexpr float tickBoxOutlineThickness = 1.5f;
    constexpr juce::uint8 hoveredTickBoxOutlineAlpha = 0xcc;

    // A disabled tick box fades each part by its own amount, so that the tick stays
    // readable on the faded fill.
    constexpr float disabledTickedFillAlpha = 0.5f;
    constexpr float disabledUntickedAlpha = 0.3f;
    constexpr float disabledTickAlpha = 0.6f;

    constexpr float tickInsetProportion = 0.25f;
    constexpr float tickEndInset = 2.0f;
    constexpr float tickThickness = 2.0f;

    juce::Colour tickBoxFill (bool ticked, bool isEnabled)
    {
        if (ticked)
            return isEnabled ? palette::accent : palette::accent.withAlpha (disabledTickedFillAlpha);

        return isEnabled ? palette::panel : palette::panel.withAlpha (disabledUntickedAlpha);
    }

    juce::Colour tickBoxOutline (bool ticked, bool isEnabled, bool isHovered)
    {
        if (isHovered)
            return palette::accent.withAlpha (hoveredTickBoxOutlineAlpha);

        // A ticked box keeps its bright edge when disabled: the faded fill already
        // shows the state.
        if (ticked)
            return palette::lightAccent;

        return isEnabled ? palette::border : palette::border.withAlpha (disabledUntickedAlpha);
    }

    juce::Path tickMark (juce::Rectangle<float> box)
    {
        const auto q = box.reduced (tickInsetProportion * box.getWidth());

        juce::Path tick;
        tick.startNewSubPath (q.getX(), q.getY() + q.getHeight() * 0.5f);
        tick.lineTo (q.getX() + q.getWidth() * 0.5f, q.getY() + q.getHeight() - tickEndInset);
        tick.lineTo (q.getX() + q.getWidth(), q.getY() + tickEndInset);
        return tick;
    }
} // namespace

void Style::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                                  bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    const auto body = button.getLocalBounds().toFloat().reduced (buttonInset);

    // Every button is drawn as a whole rounded body whatever its state or
    // neighbours; only the mouse changes its shade.
    if (shouldDrawButtonAsDown)
        g.setColour (pressedButtonBody);
    else if (shouldDrawButtonAsHighlighted)
        g.setColour (highlightedButtonBody);
    else
        g.setColour (backgroundColour);

    g.fillRoundedRectangle (body, buttonCornerSize);

    g.setColour (palette::accent);
    g.drawRoundedRectangle (body, buttonCornerSize, buttonOutlineThickness);
}

// The caption and the toggle button keep the framework's layout and text colours;
// only the body and the tick box are the plug-in's own.
void Style::drawButtonText (juce::Graphics& g, juce::TextButton& button,
                            bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    juce::LookAndFeel_V4::drawButtonText (g, button, shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown);
}

void Style::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button,
                              bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    juce::LookAndFeel_V4::drawToggleButton (g, button, shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown);
}

void Style::drawTickBox (juce::Graphics& g, juce::Component&, float x, float y, float w, float h,
                         bool ticked, bool isEnabled,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    const auto box = juce::Rectangle<float> (x, y, w, h).reduced (tickBoxInset);

    g.setColour (tickBoxFill (ticked, isEnabled));
    g.fillRoundedRectangle (box, tickBoxCornerSize);

    g.setColour (tickBoxOutline (ticked, isEnabled, shouldDrawButtonAsHighlighted || shouldDrawButtonAsDown));
    g.drawRoundedRectangle (box, tickBoxCornerSize, tickBoxOutlineThickness);

    if (! ticked)
        return;

    g.setColour (isEnabled ? palette::white : palette::white.withAlpha (disabledTickAlpha));
    g.strokePath (tickMark (box), juce::PathStrokeType (tickThickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

} // namespace vantore
