#pragma once

#include "processor.h"
#include "style.h"

namespace vantore
{

/** The plug-in window: the title and preset selector in the header, then a knob
    for each of the two A4 references and a vertical volume slider, each with its
    name above it and its value below it.

    The window has a fixed size of 404 x 255 and is drawn by the shared Style.
*/
class Editor final : public juce::AudioProcessorEditor
{
public:
    explicit Editor (Processor&);
    ~Editor() override;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;

    void updatePrograms();
    void updateSourceFreqDisplay();
    void updateTargetFreqDisplay();
    void updateVolumeDisplay();

    Processor& processorRef;

    juce::Label titleLabel;
    juce::ComboBox programSelector;
    juce::Label sourceNameLabel;
    juce::Slider sourceSlider;
    juce::Label sourceValueLabel;
    juce::Label targetNameLabel;
    juce::Slider targetSlider;
    juce::Label targetValueLabel;
    juce::Label volumeNameLabel;
    juce::Slider volumeSlider;
    juce::Label volumeValueLabel;

    // Each attachment is declared after its slider, so it lets go of the slider
    // before the slider is destroyed.
    std::unique_ptr<SliderAttachment> sourceAttachment;
    std::unique_ptr<SliderAttachment> targetAttachment;
    std::unique_ptr<SliderAttachment> volumeAttachment;

    // Last, so it is released first: the destructor has detached the Style from
    // every component by then.
    juce::SharedResourcePointer<Style> style;

    JUCE_DECLARE_NON_COPYABLE (Editor)
};

} // namespace vantore
