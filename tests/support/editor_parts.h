#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <stdexcept>
#include <string>

namespace vantore::test
{

/** The plug-in window's eleven controls, found by their place among its children
    (the order in which the window adds them, which is also their drawing order).
    Throws std::logic_error, which fails the test, when a child is missing or of
    another type.
*/
struct EditorParts
{
    explicit EditorParts (juce::Component& editor)
        : title (child<juce::Label> (editor, 0)),
          programSelector (child<juce::ComboBox> (editor, 1)),
          sourceName (child<juce::Label> (editor, 2)),
          sourceSlider (child<juce::Slider> (editor, 3)),
          sourceValue (child<juce::Label> (editor, 4)),
          targetName (child<juce::Label> (editor, 5)),
          targetSlider (child<juce::Slider> (editor, 6)),
          targetValue (child<juce::Label> (editor, 7)),
          volumeName (child<juce::Label> (editor, 8)),
          volumeSlider (child<juce::Slider> (editor, 9)),
          volumeValue (child<juce::Label> (editor, 10))
    {
    }

    static constexpr int count = 11;

    juce::Label& title;
    juce::ComboBox& programSelector;
    juce::Label& sourceName;
    juce::Slider& sourceSlider;
    juce::Label& sourceValue;
    juce::Label& targetName;
    juce::Slider& targetSlider;
    juce::Label& targetValue;
    juce::Label& volumeName;
    juce::Slider& volumeSlider;
    juce::Label& volumeValue;

private:
    template <typename Control>
    static Control& child (juce::Component& editor, int index)
    {
        if (auto* control = dynamic_cast<Control*> (editor.getChildComponent (index)))
            return *control;

        throw std::logic_error ("the editor's child " + std::to_string (index) + " is missing or of another type");
    }
};

} // namespace vantore::test
