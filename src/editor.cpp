/*
 * Builds and draws the plug-in's fixed-layout window: a title and program list in the header, and
 * below it three columns of name, slider and read-out. Attachments tie each slider to a processor
 * parameter, and each slider's change callback rewrites its read-out. Program choices go straight
 * to the processor; the list itself is refreshed by updatePrograms(). The constructor sets size
 * last, so that resized() places children that already exist, and paint() then draws its frames
 * around the label bounds resized() left.
 */
#include "editor.h"

#include "number_text.h"

namespace vantore
{

namespace
{
    // The columns have to fit in this width: 404 less two side margins of 26 is 352, which holds
    // three columns of 90 and two gaps of 41.
    constexpr int editorWidth = 404;
    constexpr int editorHeight = 255;

    constexpr int headerHeight = 32;
    constexpr int headerInset = 12;
    constexpr int selectorWidth = 260;
    constexpr int selectorHeight = 24;

    constexpr int gapBelowHeader = 12;
    constexpr int contentMarginSide = 26;
    constexpr int contentMarginBottom = 8;

    constexpr int nameStripHeight = 24;
    constexpr int gapBelowName = 8;
    constexpr int controlStripHeight = 120;
    constexpr int gapBelowControl = 12;
    constexpr int valueStripHeight = 32;
    // Comes to 24 + 8 + 120 + 12 + 32 = 196. With the header, the gap below it and the bottom
    // margin that makes 248 of the window's 255, so the strips can grow by 7 in all before the
    // last one is squeezed.
    constexpr int controlAreaHeight = nameStripHeight + gapBelowName + controlStripHeight
                                    + gapBelowControl + valueStripHeight;

    constexpr int columnWidth = 90;
    // Feeds the spacing sum alone. resized() cuts its three columns one by one and divides the
    // spare width by two gaps, so a fourth column needs changes there too.
    constexpr int columnCount = 3;

    // Wider than its column: a knob overhangs by 15 on each side. The gap of 41 leaves 11 between
    // the two knobs; a gap under 30 would make them overlap.
    constexpr int knobSize = 120;
    constexpr int faderWidth = 50;
    constexpr int faderHeight = 120;
    constexpr int valueLabelWidth = 90;
    constexpr int valueLabelHeight = 32;

    constexpr float titleFontHeight = 18.0f;
    constexpr float nameFontHeight = 14.0f;
    constexpr float valueFontHeight = 16.0f;

    constexpr float bevelThickness = 1.0f;
    constexpr float frameThickness = 1.0f;
    constexpr float frameCorner = 4.0f;

    // JUCE's placeholder name for the platform's default fixed-width font. Digits of equal width
    // keep a centred read-out from wobbling as its value changes.
    const juce::String monospacedTypeface { "<Monospaced>" };

    juce::Font titleFont()
    {
        return juce::Font (juce::FontOptions().withHeight (titleFontHeight).withStyle ("bold"));
    }

    juce::Font nameFont()
    {
        return juce::Font (juce::FontOptions().withHeight (nameFontHeight));
    }

    juce::Font valueFont()
    {
        return juce::Font (juce::FontOptions().withName (monospacedTypeface).withHeight (valueFontHeight).withStyle ("bold"));
    }

    // Takes the number from the slider, not from the parameter, so the text agrees with the
    // control on screen.
    juce::String readOut (const juce::Slider& slider, const char* unit)
    {
        return oneDecimal (slider.getValue()) + " " + unit;
    }

    // Name, control and value strips from the top of a column; each cut takes at
    // most what is left, so a short window squeezes the lower strips first.
    struct ColumnStrips
    {
        juce::Rectangle<int> name, control, value;
    };

    // Works on its own copy of the column, which shrinks with each cut. In a column 150 high, name
    // and gap take 32, control gets the remaining 118 and value ends up with height 0.
    ColumnStrips cutColumn (juce::Rectangle<int> column)
    {
        ColumnStrips strips;
        strips.name = column.removeFromTop (nameStripHeight);
        column.removeFromTop (gapBelowName);
        strips.control = column.removeFromTop (controlStripHeight);
        column.removeFromTop (gapBelowControl);
        strips.value = column.removeFromTop (valueStripHeight);
        return strips;
    }

    void layOutColumn (juce::Rectangle<int> column, juce::Label& name, juce::Slider& slider,
                       int sliderWidth, int sliderHeight, juce::Label& value)
    {
        const auto strips = cutColumn (column);
        name.setBounds (strips.name);
        // Slider and read-out keep their full size whatever the strip's: they are centred on it
        // and may stick out. The name label does take the strip's exact size.
        slider.setBounds (strips.control.withSizeKeepingCentre (sliderWidth, sliderHeight));
        value.setBounds (strips.value.withSizeKeepingCentre (valueLabelWidth, valueLabelHeight));
    }

    // A sunken edge: dark along the top and left, lighter along the bottom and right.
    void drawBevel (juce::Graphics& g, juce::Rectangle<float> r)
    {
        // The lines are centred on the rectangle's edges, so half their thickness falls outside
        // it. The light pair is drawn second and covers the dark one where they meet.
        g.setColour (palette::shadow);
        g.drawLine (r.getX(), r.getY(), r.getRight(), r.getY(), bevelThickness);
        g.drawLine (r.getX(), r.getY(), r.getX(), r.getBottom(), bevelThickness);

        g.setColour (palette::border);
        g.drawLine (r.getX(), r.getBottom(), r.getRight(), r.getBottom(), bevelThickness);
        g.drawLine (r.getRight(), r.getY(), r.getRight(), r.getBottom(), bevelThickness);
    }

    // Two faint accent halos behind a panel with an accent outline.
    void drawGlowFrame (juce::Graphics& g, juce::Rectangle<float> r)
    {
        // The cast selects the overload taking 0 to 255; the other takes a float from 0 to 1. The
        // halos overlap, so the inner ring gets about 15% and then 25%, some 36% together, and
        // looks stronger than the outer one. Their corner radii grow with them, which keeps the
        // rings even round the corners.
        g.setColour (palette::accent.withAlpha ((juce::uint8) 0x26));
        g.fillRoundedRectangle (r.expanded (2.0f), frameCorner + 2.0f);

        g.setColour (palette::accent.withAlpha ((juce::uint8) 0x40));
        g.fillRoundedRectangle (r.expanded (1.0f), frameCorner + 1.0f);

        g.setColour (palette::panel);
        g.fillRoundedRectangle (r, frameCorner);

        g.setColour (palette::accent);
        g.drawRoundedRectangle (r, frameCorner, frameThickness);
    }

    /** One control's name, slider and read-out, added in that order. */
    void addControl (juce::Component& parent,
                     juce::Label& nameLabel,
                     const juce::String& name,
                     juce::Slider& slider,
                     juce::Slider::SliderStyle style,
                     juce::Label& valueLabel)
    {
        nameLabel.setText (name, juce::dontSendNotification);
        nameLabel.setFont (nameFont());
        nameLabel.setJustificationType (juce::Justification::centred);
        parent.addAndMakeVisible (nameLabel);

        slider.setSliderStyle (style);
        // With no text box, the separate value label is where the number shows.
        slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        parent.addAndMakeVisible (slider);

        valueLabel.setJustificationType (juce::Justification::centred);
        parent.addAndMakeVisible (valueLabel);
    }
} // namespace

//==============================================================================
Editor::Editor (Processor& p)
    : juce::AudioProcessorEditor (p),
      processorRef (p)
{
    // A promise that paint() covers every pixel, since JUCE then skips drawing what lies behind.
    // The fillAll() there keeps it.
    setOpaque (true);
    setLookAndFeel (style);

    titleLabel.setText ("vanTore", juce::dontSendNotification);
    titleLabel.setFont (titleFont());
    titleLabel.setJustificationType (juce::Justification::centredLeft);
    addAndMakeVisible (titleLabel);

    addAndMakeVisible (programSelector);

    addControl (*this, sourceNameLabel, "SOURCE A4", sourceSlider, juce::Slider::RotaryHorizontalVerticalDrag, sourceValueLabel);
    sourceSlider.onValueChange = [this] { updateSourceFreqDisplay(); };

    addControl (*this, targetNameLabel, "TARGET A4", targetSlider, juce::Slider::RotaryHorizontalVerticalDrag, targetValueLabel);
    targetSlider.onValueChange = [this] { updateTargetFreqDisplay(); };

    addControl (*this, volumeNameLabel, "VOLUME", volumeSlider, juce::Slider::LinearVertical, volumeValueLabel);
    volumeSlider.onValueChange = [this] { updateVolumeDisplay(); };

    // The value-change callbacks are in place already, so a slider that the
    // attachment moves to its parameter's value rewrites its read-out.
    sourceAttachment = std::make_unique<SliderAttachment> (processorRef.params, "source-a4-frequency", sourceSlider);
    // Parameter IDs are matched as text at run time: a misspelt one still compiles but leaves the
    // slider without a parameter.
    targetAttachment = std::make_unique<SliderAttachment> (processorRef.params, "target-a4-frequency", targetSlider);
    volumeAttachment = std::make_unique<SliderAttachment> (processorRef.params, "volume-db", volumeSlider);

    for (auto* label : { &titleLabel, &sourceNameLabel, &targetNameLabel, &volumeNameLabel })
        label->setColour (juce::Label::textColourId, palette::white);

    // The transparent background lets the frame drawn under each read-out show.
    for (auto* label : { &sourceValueLabel, &targetValueLabel, &volumeValueLabel })
    {
        label->setColour (juce::Label::textColourId, palette::accent);
        label->setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
        label->setFont (valueFont());
    }

    // A slider already at its parameter's value does not change when attached and fires no
    // callback, so its read-out would stay blank without these calls.
    updateSourceFreqDisplay();
    updateTargetFreqDisplay();
    updateVolumeDisplay();

    updatePrograms();

    // Triggers resized() at once, so everything it places must be set up by now.
    setSize (editorWidth, editorHeight);
}

Editor::~Editor()
{
    // No component may still refer to the Style when this window's share of it goes.
    setLookAndFeel (nullptr);
}

//==============================================================================
void Editor::updatePrograms()
{
    // Filling the list must not reach the processor.
    programSelector.onChange = nullptr;
    programSelector.clear (juce::dontSendNotification);
    programSelector.setTextWhenNothingSelected ("Program");

    const auto current = processorRef.getCurrentProgram();

    for (int i = 0; i < processorRef.getNumPrograms(); ++i)
        programSelector.addItem (processorRef.getProgramName (i), i + 1);

    // Item IDs are the program index plus 1, because a combo box reserves 0 for no selection:
    // program 2 has ID 3. An index outside the list gives ID 0, and the box shows "Program".
    programSelector.setSelectedId (programSelector.getItemId (current), juce::dontSendNotification);

    // -1 when the shown text matches no item; the processor ignores it.
    programSelector.onChange = [this] { processorRef.setCurrentProgram (programSelector.getSelectedItemIndex()); };
}

void Editor::updateSourceFreqDisplay()
{
    sourceValueLabel.setText (readOut (sourceSlider, "Hz"), juce::dontSendNotification);
}

void Editor::updateTargetFreqDisplay()
{
    targetValueLabel.setText (readOut (targetSlider, "Hz"), juce::dontSendNotification);
}

void Editor::updateVolumeDisplay()
{
    volumeValueLabel.setText (readOut (volumeSlider, "dB"), juce::dontSendNotification);
}

//==============================================================================
void Editor::resized()
{
    auto area = getLocalBounds();

    auto header = area.removeFromTop (headerHeight).reduced (headerInset, 0);
    // The selector is cut first and the title gets the rest: of the 380 inside the insets, 260 go
    // to the selector and 120 to the title.
    programSelector.setBounds (header.removeFromRight (selectorWidth).withSizeKeepingCentre (selectorWidth, selectorHeight));
    titleLabel.setBounds (header);

    area.removeFromTop (gapBelowHeader);
    area.removeFromLeft (contentMarginSide);
    area.removeFromRight (contentMarginSide);
    area.removeFromBottom (contentMarginBottom);

    // Negative when the area is narrower than the columns: they then overlap.
    const auto spacing = (area.getWidth() - columnWidth * columnCount) / 2;

    auto controls = area.removeFromTop (controlAreaHeight);
    const auto sourceColumn = controls.removeFromLeft (columnWidth);
    controls.removeFromLeft (spacing);
    const auto targetColumn = controls.removeFromLeft (columnWidth);
    controls.removeFromLeft (spacing);
    const auto volumeColumn = controls.removeFromLeft (columnWidth);

    layOutColumn (sourceColumn, sourceNameLabel, sourceSlider, knobSize, knobSize, sourceValueLabel);
    layOutColumn (targetColumn, targetNameLabel, targetSlider, knobSize, knobSize, targetValueLabel);
    layOutColumn (volumeColumn, volumeNameLabel, volumeSlider, faderWidth, faderHeight, volumeValueLabel);
}

void Editor::paint (juce::Graphics& g)
{
    const auto width = getWidth();
    // In a window shorter than the header, the gradient still ends at the visible bottom edge.
    const auto headerBottom = juce::jmin (headerHeight, getHeight());

    g.setColour (palette::windowBackground);
    g.fillAll();

    g.setGradientFill (juce::ColourGradient (palette::headerHighlight, 0.0f, 0.0f,
                                             palette::windowBackground, 0.0f, (float) headerBottom,
                                             false));
    g.fillRect (0, 0, width, headerBottom);

    if (width > 0)
    {
        // A dark line over a light one makes a groove. It uses 2 of the 12 pixels of gap below the
        // header, so the columns stay clear of it.
        g.setColour (palette::shadow);
        g.fillRect (0, headerBottom, width, 1);
        g.setColour (palette::border);
        g.fillRect (0, headerBottom + 1, width, 1);
    }

    for (auto* label : { &sourceNameLabel, &targetNameLabel, &volumeNameLabel })
        drawBevel (g, label->getBounds().toFloat());

    // Drawn here and not by the labels, because the halo reaches 2 pixels beyond their bounds,
    // where a child's own painting is clipped. Children are painted after their parent, so the
    // text lands on top.
    for (auto* label : { &sourceValueLabel, &targetValueLabel, &volumeValueLabel })
        drawGlowFrame (g, label->getBounds().toFloat());
}

} // namespace vantore
