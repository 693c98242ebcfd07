/*
 * Holds constant colours and a JUCE look-and-feel that paints with them. The constructor copies
 * colours into the inherited table, which label, alert and base-class drawing read back with
 * findColour. Most other overrides use the palette directly, so a colour set on one component does
 * not change them. No drawing state is kept between calls.
 */
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantore
{

/** The fixed colours of the plug-in's own drawing. */
namespace palette
{
    inline const juce::Colour accent { 0xff4dd0e1 };
    inline const juce::Colour lightAccent { 0xff6ad7e6 };
    inline const juce::Colour windowBackground { 0xff2d2d30 };
    inline const juce::Colour panel { 0xff1e1e20 };
    inline const juce::Colour border { 0xff404040 };
    inline const juce::Colour shadow { 0xff1a1a1c };
    inline const juce::Colour headerHighlight { 0xff3a3a3d };
    inline const juce::Colour white { 0xffffffff };
} // namespace palette

/** The plug-in's look-and-feel: the framework's dark scheme with the plug-in's
    palette in its colour table.

    One instance is shared by every open plug-in window through
    juce::SharedResourcePointer<Style>; it is never made the default look-and-feel.
*/
class Style final : public juce::LookAndFeel_V4
{
public:
    Style();
    ~Style() override;

    //==============================================================================
    // Pop-up menus, combo boxes and labels, knobs and faders
    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    void drawPopupMenuBackgroundWithOptions (juce::Graphics&, int width, int height,
                                             const juce::PopupMenu::Options&) override;
    // Tick and submenu arrow each take a cell off the content before the text is fitted. A ticked
    // 200 by 22 item has 184 pixels of content, loses 22 to the tick and leaves 162 for text.
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area,
                            bool isSeparator, bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                            const juce::String& text, const juce::String& shortcutKeyText,
                            const juce::Drawable* icon, const juce::Colour* textColour) override;

    // The arrow strip is measured from the right edge, not from the button rectangle;
    // positionComboBoxText subtracts the same strip width.
    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown,
                       int buttonX, int buttonY, int buttonW, int buttonH,
                       juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;
    void drawLabel (juce::Graphics&, juce::Label&) override;

    // Y grows downwards, so sliderPos 40 with maxSliderPos 100 fills 60 pixels; a thumb at or
    // below maxSliderPos gets no fill.
    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPos, float minSliderPos, float maxSliderPos,
                           juce::Slider::SliderStyle, juce::Slider&) override;
    // sliderPos is a proportion between the two angles: 0.25 between 4 and 8 radians gives 5.
    // Disabled knobs lose the value arc but keep the pointer.
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPos, float rotaryStartAngle, float rotaryEndAngle,
                           juce::Slider&) override;

    //==============================================================================
    // Buttons, tick boxes and alert windows
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&,
                           bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawTickBox (juce::Graphics&, juce::Component&, float x, float y, float w, float h,
                      bool ticked, bool isEnabled,
                      bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    // The icon panel is painted before the text, which therefore stays on top where they overlap.
    void drawAlertBox (juce::Graphics&, juce::AlertWindow&, const juce::Rectangle<int>& textArea, juce::TextLayout&) override;
    juce::Font getAlertWindowTitleFont() override;
    juce::Font getAlertWindowMessageFont() override;
    juce::Font getAlertWindowFont() override;

private:
    JUCE_DECLARE_NON_COPYABLE (Style)
};

} // namespace vantore
