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

} // namespace vantore
