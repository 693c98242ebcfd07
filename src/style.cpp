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
// Buttons, tick boxes and alert windows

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

    constexpr float alertOutlineThickness = 2.0f;
    constexpr int maxIconPanelWidth = 80;
    constexpr int iconPanelMargin = 12;
    constexpr int alertTextIndent = 12;
    constexpr float iconLineThickness = 3.0f;
    constexpr float iconDotSize = 4.0f;
    constexpr float iconBarCornerSize = 2.0f;

    // Half the width of the warning triangle per unit of its size: sqrt (3) / 2 to
    // three places, which a 3-pixel outline cannot tell from the exact value.
    constexpr float triangleHalfWidth = 0.866f;

    constexpr float alertTitleFontHeight = 18.0f;
    constexpr float alertTextFontHeight = 14.0f;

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

    // Simple alerts (one or two buttons, nothing else) stay plain; the panel marks
    // the ones that ask for more than a yes or no.
    bool showsIconPanel (const juce::AlertWindow& alert)
    {
        return alert.containsAnyExtraComponents() || alert.getNumButtons() > 2;
    }

    // The panel's strip takes at most half the window; the margins may leave it
    // empty, and then the icon shrinks to its centre. A window too narrow to halve
    // has no panel at all.
    std::optional<juce::Rectangle<int>> iconPanelArea (juce::Rectangle<int> window)
    {
        const auto halfWidth = (int) ((float) window.getWidth() * 0.5f);

        if (halfWidth <= 0)
            return std::nullopt;

        return window.withWidth (juce::jmin (maxIconPanelWidth, halfWidth)).reduced (iconPanelMargin);
    }

    juce::Rectangle<float> iconDot (juce::Point<float> centre, float top)
    {
        return { centre.x - iconDotSize * 0.5f, top, iconDotSize, iconDotSize };
    }

    juce::Rectangle<float> iconBar (juce::Point<float> centre, float top, float height)
    {
        return { centre.x - iconDotSize * 0.5f, top, iconDotSize, height };
    }

    // The shapes scale with the icon's size s; the proportions below are fractions of it.
    void drawWarningIcon (juce::Graphics& g, juce::Point<float> c, float panelSize)
    {
        const auto s = 0.5f * panelSize;

        juce::Path triangle;
        triangle.addTriangle (c.x, c.y - s,
                              c.x - triangleHalfWidth * s, c.y + 0.5f * s,
                              c.x + triangleHalfWidth * s, c.y + 0.5f * s);
        g.strokePath (triangle, juce::PathStrokeType (iconLineThickness));

        g.fillEllipse (iconDot (c, c.y + 0.2f * s));
        g.fillRoundedRectangle (iconBar (c, c.y - 0.3f * s, 0.4f * s), iconBarCornerSize);
    }

    void drawIconRing (juce::Graphics& g, juce::Point<float> c, float s)
    {
        g.drawEllipse (c.x - s, c.y - s, 2.0f * s, 2.0f * s, iconLineThickness);
    }

    void drawQuestionIcon (juce::Graphics& g, juce::Point<float> c, float panelSize)
    {
        const auto s = 0.4f * panelSize;
        drawIconRing (g, c, s);

        juce::Path hook;
        hook.startNewSubPath (c.x - 0.3f * s, c.y - 0.3f * s);
        hook.quadraticTo (c.x, c.y - 0.5f * s, c.x, c.y - 0.1f * s);
        hook.lineTo (c.x, c.y + 0.1f * s);
        g.strokePath (hook, juce::PathStrokeType (iconLineThickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

        g.fillEllipse (iconDot (c, c.y + 0.3f * s));
    }

    void drawInformationIcon (juce::Graphics& g, juce::Point<float> c, float panelSize)
    {
        const auto s = 0.4f * panelSize;
        drawIconRing (g, c, s);

        g.fillEllipse (iconDot (c, c.y - 0.5f * s));
        g.fillRoundedRectangle (iconBar (c, c.y - 0.3f * s, 0.6f * s), iconBarCornerSize);
    }

    void drawIconPanel (juce::Graphics& g, juce::Rectangle<int> panel, juce::MessageBoxIconType iconType)
    {
        g.setColour (palette::panel);
        g.fillRect (panel);

        g.setColour (palette::accent);
        const auto centre = panel.getCentre().toFloat();
        const auto size = (float) juce::jmin (panel.getWidth(), panel.getHeight());

        switch (iconType)
        {
            case juce::MessageBoxIconType::WarningIcon:  drawWarningIcon (g, centre, size); break;
            case juce::MessageBoxIconType::QuestionIcon: drawQuestionIcon (g, centre, size); break;
            case juce::MessageBoxIconType::InfoIcon:     drawInformationIcon (g, centre, size); break;
            case juce::MessageBoxIconType::NoIcon:       break;
        }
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

void Style::drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert,
                          const juce::Rectangle<int>& textArea, juce::TextLayout& textLayout)
{
    const auto window = alert.getLocalBounds();

    g.setColour (alert.findColour (juce::AlertWindow::backgroundColourId));
    g.fillRect (window);

    g.setColour (alert.findColour (juce::AlertWindow::outlineColourId));
    g.drawRect (window.toFloat().reduced (1.0f), alertOutlineThickness);

    if (showsIconPanel (alert))
        if (const auto panel = iconPanelArea (window))
            drawIconPanel (g, *panel, alert.getAlertType());

    // The text keeps its place whether or not the panel is there, so an alert's
    // text does not jump when a text box is added to it.
    g.setColour (alert.findColour (juce::AlertWindow::textColourId));
    textLayout.draw (g, juce::Rectangle<int> (textArea.getX() + alertTextIndent, textArea.getY(),
                                              textArea.getWidth() - alertTextIndent, textArea.getHeight())
                            .toFloat());
}

juce::Font Style::getAlertWindowTitleFont()
{
    return juce::Font (juce::FontOptions().withHeight (alertTitleFontHeight).withStyle ("bold"));
}

juce::Font Style::getAlertWindowMessageFont()
{
    return juce::Font (juce::FontOptions().withHeight (alertTextFontHeight));
}

juce::Font Style::getAlertWindowFont()
{
    return juce::Font (juce::FontOptions().withHeight (alertTextFontHeight));
}

} // namespace vantore
