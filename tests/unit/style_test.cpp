/*
 * Checks vantore::Style as a JUCE look-and-feel: the colours it sets itself, those it leaves to
 * the LookAndFeel_V4 dark scheme, and its lifetime when shared. The colour tests each build their
 * own Style and compare findColour() results with literal values or with a plain dark
 * LookAndFeel_V4, so they don't depend on each other. The sharing test instead goes through
 * juce::SharedResourcePointer, whose reference count is global to the process.
 */
#include "style.h"

#include <gtest/gtest.h>

namespace
{

// One expected colour: id comes from the framework's enum, idValue is the same number written by
// hand, and argb is packed as 0xAARRGGBB. For example, 0x264dd0e1 means alpha 0x26, red 0x4d,
// green 0xd0 and blue 0xe1.
struct ColourEntry
{
    const char* name;
    int id;
    int idValue;
    juce::uint32 argb;
};

// The whole palette table, with the framework's numeric IDs written out so that a
// renamed or renumbered framework constant shows up here too.
const ColourEntry styleColours[] = {
    { "ResizableWindow backgroundColourId", juce::ResizableWindow::backgroundColourId, 0x1005700, 0xff2d2d30 },
    { "TextButton buttonColourId", juce::TextButton::buttonColourId, 0x1000100, 0xff404040 },
    { "TextButton buttonOnColourId", juce::TextButton::buttonOnColourId, 0x1000101, 0xff4dd0e1 },
    { "TextButton textColourOffId", juce::TextButton::textColourOffId, 0x1000102, 0xffffffff },
    { "TextButton textColourOnId", juce::TextButton::textColourOnId, 0x1000103, 0xffffffff },
    { "Label textColourId", juce::Label::textColourId, 0x1000281, 0xffffffff },
    { "Slider thumbColourId", juce::Slider::thumbColourId, 0x1001300, 0xff4dd0e1 },
    { "Slider trackColourId", juce::Slider::trackColourId, 0x1001310, 0xff404040 },
    { "Slider backgroundColourId", juce::Slider::backgroundColourId, 0x1001200, 0xff1e1e20 },
    { "ComboBox backgroundColourId", juce::ComboBox::backgroundColourId, 0x1000b00, 0xff1e1e20 },
    { "ComboBox textColourId", juce::ComboBox::textColourId, 0x1000a00, 0xffffffff },
    { "ComboBox outlineColourId", juce::ComboBox::outlineColourId, 0x1000c00, 0xff404040 },
    { "ComboBox arrowColourId", juce::ComboBox::arrowColourId, 0x1000e00, 0xff4dd0e1 },
    { "PopupMenu backgroundColourId", juce::PopupMenu::backgroundColourId, 0x1000700, 0xff1e1e20 },
    { "PopupMenu textColourId", juce::PopupMenu::textColourId, 0x1000600, 0xffffffff },
    { "PopupMenu highlightedBackgroundColourId", juce::PopupMenu::highlightedBackgroundColourId, 0x1000900, 0x264dd0e1 },
    { "PopupMenu highlightedTextColourId", juce::PopupMenu::highlightedTextColourId, 0x1000800, 0xffffffff },
    { "ToggleButton textColourId", juce::ToggleButton::textColourId, 0x1006501, 0xffffffff },
    { "ToggleButton tickColourId", juce::ToggleButton::tickColourId, 0x1006502, 0xff4dd0e1 },
    { "ToggleButton tickDisabledColourId", juce::ToggleButton::tickDisabledColourId, 0x1006503, 0xff404040 },
    { "AlertWindow backgroundColourId", juce::AlertWindow::backgroundColourId, 0x1001800, 0xff2d2d30 },
    { "AlertWindow textColourId", juce::AlertWindow::textColourId, 0x1001810, 0xffffffff },
    { "AlertWindow outlineColourId", juce::AlertWindow::outlineColourId, 0x1001820, 0xff4dd0e1 },
};

TEST (StyleColours, TableHoldsThePalette)
{
    const vantore::Style style;

    for (const auto& entry : styleColours)
    {
        // Adds the entry's name to failure messages, since the loop runs the same three checks for
        // each row.
        SCOPED_TRACE (entry.name);
        EXPECT_EQ (entry.id, entry.idValue);
        // findColour() falls back to opaque black for an unregistered ID, so this check tells a
        // missing entry from a wrong colour.
        EXPECT_TRUE (style.isColourSpecified (entry.id));
        EXPECT_EQ (style.findColour (entry.id), juce::Colour (entry.argb));
    }
}

TEST (StyleColours, LabelOutlineAndBackgroundStayTheBasesTransparentBlack)
{
    const vantore::Style style;

    // transparentBlack has alpha 0, so it also differs from the opaque black that findColour()
    // gives for an unregistered ID.
    EXPECT_EQ (style.findColour (juce::Label::outlineColourId), juce::Colours::transparentBlack);
    EXPECT_EQ (style.findColour (juce::Label::backgroundColourId), juce::Colours::transparentBlack);
}

TEST (StyleColours, PopupHighlightIsTheAccentAtAlpha0x26)
{
    const vantore::Style style;
    const auto highlight = style.findColour (juce::PopupMenu::highlightedBackgroundColourId);

    EXPECT_EQ (highlight.getARGB(), 0x264dd0e1u);
    // Colour keeps its RGB unscaled by alpha, so raising 0x26 to 0xff must give back the exact
    // accent. The cast picks the 8-bit overload of withAlpha(); the float one expects 0 to 1.
    EXPECT_EQ (highlight.withAlpha ((juce::uint8) 0xff), vantore::palette::accent);
}

// Colours the table leaves alone must be those of the base's dark scheme, not of
// another scheme or of the older look-and-feels.
TEST (StyleColours, EveryOtherEntryKeepsTheDarkScheme)
{
    // Not const, because getCurrentColourScheme() is a non-const member.
    vantore::Style style;
    const juce::LookAndFeel_V4 dark { juce::LookAndFeel_V4::getDarkColourScheme() };

    EXPECT_TRUE (style.getCurrentColourScheme() == juce::LookAndFeel_V4::getDarkColourScheme());

    // IDs absent from styleColours, several of them from widgets the table does touch. If Style
    // starts to override one, move it from here to the table.
    const int untouched[] = { juce::TextEditor::backgroundColourId,
                              juce::TextEditor::textColourId,
                              juce::ScrollBar::thumbColourId,
                              juce::Slider::rotarySliderFillColourId,
                              juce::Slider::rotarySliderOutlineColourId,
                              juce::Slider::textBoxTextColourId,
                              juce::ComboBox::buttonColourId,
                              juce::PopupMenu::headerTextColourId,
                              juce::ListBox::backgroundColourId,
                              juce::DocumentWindow::textColourId };

    for (const auto id : untouched)
    {
        // Hex matches the way IDs are written in styleColours.
        SCOPED_TRACE (juce::String::toHexString (id).toStdString());
        EXPECT_EQ (style.findColour (id), dark.findColour (id));
    }
}

TEST (StyleSharing, HoldersShareOneInstanceUntilTheLastGoes)
{
    using SharedStyle = juce::SharedResourcePointer<vantore::Style>;

    // Held by unique_ptr so that each reference can be dropped at a chosen point with reset().
    auto first = std::make_unique<SharedStyle>();
    auto second = std::make_unique<SharedStyle>();
    EXPECT_EQ (&first->get(), &second->get());

    first.reset();
    // The returned optional holds a reference of its own, but as a temporary it dies with this
    // statement and so doesn't prolong the instance's life.
    EXPECT_TRUE (SharedStyle::getSharedObjectWithoutCreating().has_value());
    EXPECT_EQ ((*second)->findColour (juce::ResizableWindow::backgroundColourId), juce::Colour (0xff2d2d30));

    second.reset();
    // Holds only if nothing else in the process has a SharedResourcePointer to Style at this
    // point.
    EXPECT_FALSE (SharedStyle::getSharedObjectWithoutCreating().has_value());
}

} // namespace
