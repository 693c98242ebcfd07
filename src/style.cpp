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
// Pop-up menus, combo boxes and labels, knobs and faders
namespace
{
    // Alpha variants of the accent, as bytes so that no float rounding moves them.
    constexpr juce::uint8 menuOutlineAlpha = 0x4c;
    constexpr juce::uint8 menuHighlightAlpha = 0x26;
    constexpr juce::uint8 enabledArrowAlpha = 0xe6;
    constexpr juce::uint8 disabledArrowAlpha = 0x4c;

    constexpr float disabledTextAlpha = 0.5f;
    constexpr float shortcutTextAlpha = 0.6f;

    const juce::Colour thumbTop { 0xff505050 };
    const juce::Colour thumbBottom { 0xff2a2a2a };
    const juce::Colour thumbOutline { 0xff606060 };
    const juce::Colour thumbGrip { 0xff808080 };

    juce::PathStrokeType roundedStroke (float thickness)
    {
        return { thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded };
    }

    //==============================================================================
    constexpr int menuSeparatorInset = 5;
    constexpr int menuItemInset = 1;
    constexpr int menuHighlightBarWidth = 2;
    constexpr int menuMaxPadding = 5;
    constexpr int menuPaddingDivisor = 20;
    constexpr int menuContentInset = 2;
    constexpr float menuFontHeightRatio = 1.3f;
    constexpr float menuMaxFontHeight = 13.0f;
    constexpr int menuMinShortcutWidth = 24;
    constexpr int menuShortcutGap = 16;

    // A short check mark at the left of the content, inside a square cell as wide as
    // the item is high; returns the content that is left to its right.
    juce::Rectangle<int> drawMenuTick (juce::Graphics& g, juce::Rectangle<int> content, int itemHeight)
    {
        const auto cell = juce::jmin (content.getWidth(), itemHeight);
        const auto size = 0.6f * (float) cell;
        const auto left = (float) content.getX() + (float) cell * 0.5f - size * 0.5f;
        const auto centreY = (float) content.getY() + (float) content.getHeight() * 0.5f;

        juce::Path tick;
        tick.startNewSubPath (left, centreY);
        tick.lineTo (left + 0.4f * size, (float) (content.getBottom() - 6));
        tick.lineTo (left + size, (float) (content.getY() + 4));

        g.setColour (palette::accent);
        g.strokePath (tick, roundedStroke (2.0f));

        content.removeFromLeft (cell);
        return content;
    }

    // A small right-pointing chevron at the right end of the content, in the current
    // colour; returns the content that is left to its left.
    juce::Rectangle<int> drawMenuSubMenuArrow (juce::Graphics& g, juce::Rectangle<int> content, int itemHeight)
    {
        const auto cell = juce::jmin (content.getWidth(), itemHeight);
        const auto centreX = (float) (content.getRight() - cell) + (float) cell * 0.5f;
        const auto centreY = (float) content.getY() + (float) content.getHeight() * 0.5f;

        juce::Path arrow;
        arrow.startNewSubPath (centreX - 2.0f, centreY - 3.0f);
        arrow.lineTo (centreX + 2.0f, centreY);
        arrow.lineTo (centreX - 2.0f, centreY + 3.0f);

        g.strokePath (arrow, roundedStroke (1.5f));

        content.removeFromRight (cell);
        return content;
    }

    void drawMenuShortcut (juce::Graphics& g, const juce::String& shortcut, juce::Rectangle<int> padded,
                           juce::Colour itemColour)
    {
        g.setColour (itemColour.withMultipliedAlpha (shortcutTextAlpha));

        const auto textWidth = juce::roundToInt (juce::GlyphArrangement::getStringBounds (g.getCurrentFont(), shortcut).getWidth());
        const auto width = juce::jmin (padded.getWidth(), juce::jmax (menuMinShortcutWidth, textWidth) + menuShortcutGap);

        g.drawFittedText (shortcut, padded.removeFromRight (width), juce::Justification::centredRight, 1);
    }

    //==============================================================================
    constexpr float comboCorner = 2.0f;
    constexpr int comboArrowZoneWidth = 30;
    constexpr float comboArrowZoneInset = 2.0f;
    constexpr int comboArrowCentreFromRight = 15;
    constexpr int comboTextX = 5;

    //==============================================================================
    constexpr float knobInset = 10.0f;
    constexpr float knobMaxLineWidth = 8.0f;
    constexpr float knobDiscRadius = 0.6f;     // of the knob's radius
    constexpr float knobPointerLength = 0.33f; // of the knob's radius
    constexpr float knobPointerWidth = 2.0f;

    juce::Path knobArc (juce::Point<float> centre, float radius, float fromAngle, float toAngle)
    {
        juce::Path arc;
        arc.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, fromAngle, toAngle, true);
        return arc;
    }

    constexpr float faderInsetX = 8.0f;
    constexpr float faderInsetY = 4.0f;
    constexpr float faderTrackWidth = 6.0f;
    constexpr float faderTrackCorner = 3.0f;
    constexpr int faderTickIntervals = 10;
    constexpr float faderTickGap = 2.0f;
    constexpr float faderLongTick = 8.0f;
    constexpr float faderShortTick = 4.0f;
    constexpr float faderMinThumbHeight = 20.0f;
    constexpr float faderThumbInset = 2.0f;
    constexpr float faderThumbCorner = 4.0f;
    constexpr float faderGripInset = 4.0f;

    // Tenths of the track area, long at both ends and at every second mark; they
    // mark the travel, not values of the range.
    void drawFaderScale (juce::Graphics& g, juce::Rectangle<float> trackArea)
    {
        g.setColour (palette::border);

        const auto left = trackArea.getRight() + faderTickGap;

        for (int k = 0; k <= faderTickIntervals; ++k)
        {
            const auto y = trackArea.getY() + trackArea.getHeight() * (float) k / (float) faderTickIntervals;
            const auto length = k % 2 == 0 ? faderLongTick : faderShortTick;
            g.drawLine (left, y, left + length, y, 1.0f);
        }
    }

    void drawFaderThumb (juce::Graphics& g, juce::Rectangle<float> thumb)
    {
        g.setGradientFill (juce::ColourGradient (thumbTop, thumb.getTopLeft(), thumbBottom, thumb.getBottomLeft(), false));
        g.fillRoundedRectangle (thumb, faderThumbCorner);

        g.setColour (thumbOutline);
        g.drawRoundedRectangle (thumb, faderThumbCorner, 1.0f);

        g.setColour (thumbGrip);
        g.drawLine (thumb.getX() + faderGripInset, thumb.getCentreY(),
                    thumb.getRight() - faderGripInset, thumb.getCentreY(), 1.0f);
    }
} // namespace

//==============================================================================
void Style::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    g.fillAll (palette::panel);

    g.setColour (palette::accent.withAlpha (menuOutlineAlpha));
    g.drawRect (0, 0, width, height);
}

void Style::drawPopupMenuBackgroundWithOptions (juce::Graphics& g, int width, int height,
                                                const juce::PopupMenu::Options&)
{
    drawPopupMenuBackground (g, width, height);
}

// Icons are not drawn and get no room: the plug-in's menus have none.
void Style::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area,
                               bool isSeparator, bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                               const juce::String& text, const juce::String& shortcutKeyText,
                               const juce::Drawable*, const juce::Colour* textColour)
{
    if (isSeparator)
    {
        auto line = area.reduced (menuSeparatorInset, 0);
        line.removeFromTop (line.getHeight() / 2 - 1);

        g.setColour (palette::border);
        g.fillRect (line.removeFromTop (1));
        return;
    }

    const auto itemColour = textColour != nullptr ? *textColour : palette::white;
    const auto r = area.reduced (menuItemInset);

    if (isHighlighted && isActive)
    {
        g.setColour (palette::accent.withAlpha (menuHighlightAlpha));
        g.fillRect (r);
        g.setColour (palette::accent);
        g.fillRect (r.withWidth (menuHighlightBarWidth));
        g.setColour (palette::white);
    }
    else
    {
        g.setColour (itemColour.withMultipliedAlpha (isActive ? 1.0f : disabledTextAlpha));
    }

    const auto padded = r.reduced (juce::jmin (menuMaxPadding, area.getWidth() / menuPaddingDivisor), 0);
    g.setFont (juce::Font (juce::FontOptions (juce::jmin (menuMaxFontHeight, (float) area.getHeight() / menuFontHeightRatio))));

    auto content = padded.reduced (menuContentInset);

    // The tick's accent stays the current colour for the arrow and the text.
    if (isTicked)
        content = drawMenuTick (g, content, area.getHeight());

    if (hasSubMenu)
        content = drawMenuSubMenuArrow (g, content, area.getHeight());

    g.drawFittedText (text, content, juce::Justification::centredLeft, 1);

    if (shortcutKeyText.isNotEmpty())
        drawMenuShortcut (g, shortcutKeyText, padded, itemColour);
}

//==============================================================================
void Style::drawComboBox (juce::Graphics& g, int width, int height, bool isButtonDown,
                          int, int, int, int, juce::ComboBox& box)
{
    const auto body = juce::Rectangle<int> (width, height).toFloat().reduced (0.5f);

    g.setColour (palette::panel);
    g.fillRoundedRectangle (body, comboCorner);

    g.setColour (box.hasKeyboardFocus (true) || isButtonDown ? palette::accent : palette::border);
    g.drawRoundedRectangle (body, comboCorner, 1.0f);

    g.setColour (palette::border);
    g.fillRoundedRectangle (juce::Rectangle<int> (width - comboArrowZoneWidth, 0, comboArrowZoneWidth, height)
                                .toFloat()
                                .reduced (comboArrowZoneInset),
                            0.0f);

    const auto centreX = (float) (width - comboArrowCentreFromRight);
    const auto centreY = (float) (height / 2);

    juce::Path chevron;
    chevron.startNewSubPath (centreX - 4.0f, centreY - 2.0f);
    chevron.lineTo (centreX, centreY + 2.0f);
    chevron.lineTo (centreX + 4.0f, centreY - 2.0f);

    g.setColour (palette::accent.withAlpha (box.isEnabled() ? enabledArrowAlpha : disabledArrowAlpha));
    g.strokePath (chevron, roundedStroke (2.0f));
}

// The base's placement, moved right so that the text clears the rounded body.
void Style::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    label.setBounds (comboTextX, 1, box.getWidth() - comboArrowZoneWidth, box.getHeight() - 2);
    label.setFont (getComboBoxFont (box));
}

// The base's label drawing, except that the text may use the whole label: the
// read-outs are only as high as two lines of their font.
void Style::drawLabel (juce::Graphics& g, juce::Label& label)
{
    g.fillAll (label.findColour (juce::Label::backgroundColourId));

    if (! label.isBeingEdited())
    {
        const auto alpha = label.isEnabled() ? 1.0f : disabledTextAlpha;
        const auto font = getLabelFont (label);

        g.setColour (label.findColour (juce::Label::textColourId).withMultipliedAlpha (alpha));
        g.setFont (font);

        const auto textArea = label.getLocalBounds();
        g.drawFittedText (label.getText(), textArea, label.getJustificationType(),
                          juce::jmax (1, (int) ((float) textArea.getHeight() / font.getHeight())),
                          label.getMinimumHorizontalScale());

        g.setColour (label.findColour (juce::Label::outlineColourId).withMultipliedAlpha (alpha));
    }
    else if (label.isEnabled())
    {
        g.setColour (label.findColour (juce::Label::outlineColourId));
    }

    g.drawRect (label.getLocalBounds());
}

//==============================================================================
void Style::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height,
                              float sliderPos, float minSliderPos, float maxSliderPos,
                              juce::Slider::SliderStyle style, juce::Slider& slider)
{
    if (style != juce::Slider::LinearVertical)
    {
        juce::LookAndFeel_V4::drawLinearSlider (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
        return;
    }

    const auto bounds = juce::Rectangle<int> (x, y, width, height).toFloat();
    const auto trackArea = bounds.reduced (faderInsetX, faderInsetY);
    const auto trackLeft = trackArea.getCentreX() - faderTrackWidth * 0.5f;

    g.setColour (palette::panel);
    g.fillRoundedRectangle (trackLeft, trackArea.getY(), faderTrackWidth, trackArea.getHeight(), faderTrackCorner);

    drawFaderScale (g, trackArea);

    // maxSliderPos is where the value 0 lies for a single-value slider, so the
    // fill shows only the boost above unity gain.
    const auto fillLength = maxSliderPos - sliderPos;

    if (fillLength > 0.0f)
    {
        g.setColour (palette::accent);
        g.fillRoundedRectangle (trackLeft, sliderPos, faderTrackWidth, fillLength, faderTrackCorner);
    }

    // A fader narrower than the thumb's insets gets an empty thumb, not a reversed one.
    const auto thumbHeight = juce::jmax (faderMinThumbHeight, (float) getSliderThumbRadius (slider));
    const auto thumbWidth = juce::jmax (0.0f, bounds.getWidth() - 2.0f * faderThumbInset);
    drawFaderThumb (g, { bounds.getX() + faderThumbInset, sliderPos - thumbHeight * 0.5f, thumbWidth, thumbHeight });
}

// The base's arc geometry in the palette's colours, with a dark centre disc and a
// pointer bar in place of the base's thumb on the arc.
void Style::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                              float sliderPos, float rotaryStartAngle, float rotaryEndAngle,
                              juce::Slider& slider)
{
    const auto bounds = juce::Rectangle<int> (x, y, width, height).toFloat().reduced (knobInset);
    const auto centre = bounds.getCentre();

    const auto radius = juce::jmin (bounds.getWidth(), bounds.getHeight()) * 0.5f;
    const auto lineWidth = juce::jmin (knobMaxLineWidth, radius * 0.5f);
    const auto arcRadius = radius - lineWidth * 0.5f;
    const auto angle = rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle);

    g.setColour (palette::border);
    g.strokePath (knobArc (centre, arcRadius, rotaryStartAngle, rotaryEndAngle), roundedStroke (lineWidth));

    if (slider.isEnabled())
    {
        g.setColour (palette::accent);
        g.strokePath (knobArc (centre, arcRadius, rotaryStartAngle, angle), roundedStroke (lineWidth));
    }

    const auto discRadius = knobDiscRadius * radius;
    g.setColour (palette::panel);
    g.fillEllipse (centre.x - discRadius, centre.y - discRadius, 2.0f * discRadius, 2.0f * discRadius);

    juce::Path pointer;
    pointer.addRectangle (-knobPointerWidth * 0.5f, -discRadius, knobPointerWidth, knobPointerLength * radius);
    pointer.applyTransform (juce::AffineTransform::rotation (angle).translated (centre));

    g.setColour (palette::accent);
    g.fillPath (pointer);
}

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
