/*
 * Opens the plug-in window on a real processor and checks it from the outside: its look, its
 * fonts, and how sliders, read-outs and the preset selector follow one another. Tests change one
 * side (a host parameter, a slider, the selector or the current program) and read the result on
 * the others, with no message loop in between. The fixture's parts give access to the window's
 * controls and hold nothing until openEditor() has run. Label looks and read-out texts come from
 * tables, so a new case there is usually one more row.
 */
#include "editor.h"

#include "comma_locale.h"
#include "editor_parts.h"
#include "recording_context.h" // readable colours and rectangles in failure messages
#include "render.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{

using vantore::test::EditorParts;

// These must be ids the processor registers, because the two helpers below use the result of the
// lookup directly.
constexpr auto sourceId = "source-a4-frequency";
constexpr auto targetId = "target-a4-frequency";
constexpr auto volumeId = "volume-db";

// A parameter change as the host makes it through the edit controller.
void setFromHost (vantore::Processor& processor, const char* id, float value)
{
    auto* parameter = processor.params.getParameter (id);
    // The value comes in the parameter's own unit, Hz or dB, while setValueNotifyingHost takes a
    // position from 0 to 1, hence the conversion.
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

float parameterValue (vantore::Processor& processor, const char* id)
{
    // Reads the value in Hz or dB, not the 0 to 1 position, so it can be compared with what
    // setFromHost or drag was given.
    return processor.params.getRawParameterValue (id)->load();
}

// A drag sets the slider's value and notifies at once.
void drag (juce::Slider& slider, double value)
{
    // The synchronous notification runs the slider's listeners before this returns, so a test can
    // check the parameter and the read-out on its next line.
    slider.setValue (value, juce::sendNotificationSync);
}

// The user's choice in the selector's menu.
void pick (juce::ComboBox& selector, int index)
{
    // The index counts from 0, while the item ids count from 1: index 6 selects the item with id
    // 7. Choosing the item that is already selected notifies nobody.
    selector.setSelectedItemIndex (index, juce::sendNotificationSync);
}

class EditorTest : public ::testing::Test
{
protected:
    // Has to run before a test touches parts. Tests that need some state in the processor first,
    // such as a current program, set it before this call.
    vantore::Editor& openEditor()
    {
        // On a second call the new window is built before the assignment destroys the old one, so
        // for a moment both are attached to the same processor.
        editor = std::make_unique<vantore::Editor> (processor);
        parts.emplace (*editor);
        return *editor;
    }

    // The order of these members matters: they are destroyed from the last to the first, so the
    // window goes before the processor it was built on.
    vantore::Processor processor;
    std::unique_ptr<vantore::Editor> editor;
    std::optional<EditorParts> parts;
};

//==============================================================================
TEST_F (EditorTest, IsAnOpaqueFixedSizeWindowOfElevenControls)
{
    auto& window = openEditor();

    EXPECT_EQ (window.getWidth(), 404);
    EXPECT_EQ (window.getHeight(), 255);
    EXPECT_TRUE (window.isOpaque());
    EXPECT_FALSE (window.isResizable());
    // The count guards the loop below: a control added to the window has to be added to
    // EditorParts too, or this stops the test.
    ASSERT_EQ (window.getNumChildComponents(), EditorParts::count);

    for (auto* child : window.getChildren())
    {
        EXPECT_TRUE (child->isVisible());
        EXPECT_TRUE (child->getName().isEmpty());
    }
}

TEST_F (EditorTest, WindowAndChildrenAreDrawnByTheSharedStyle)
{
    auto& window = openEditor();
    // A SharedResourcePointer gives the one object of its type that exists while anybody holds it.
    // Had the window used a style of its own, this pointer would lead to a different object and
    // the addresses below would differ.
    const juce::SharedResourcePointer<vantore::Style> shared;

    EXPECT_EQ (&window.getLookAndFeel(), &shared.get());

    for (auto* child : window.getChildren())
        EXPECT_EQ (&child->getLookAndFeel(), &shared.get());
}

TEST_F (EditorTest, TwoWindowsShareOneStyleAndClosingOneLeavesTheOtherDrawnAsBefore)
{
    // Declared before the second window so that it is destroyed after it.
    vantore::Processor otherProcessor;
    auto first = std::make_unique<vantore::Editor> (processor);
    vantore::Editor second (otherProcessor);

    EXPECT_EQ (&first->getLookAndFeel(), &second.getLookAndFeel());

    const auto before = vantore::test::renderWithSoftwareRenderer (second);
    // Closing the window that was opened first is the harder case: a style owned by that window
    // would go with it, and the second would lose its drawing.
    first.reset();
    const auto after = vantore::test::renderWithSoftwareRenderer (second);

    // JUCE falls back to its default look and feel when the one a component was given no longer
    // exists. The cast would then yield null, which tells a lost style from one that merely draws
    // differently.
    ASSERT_NE (dynamic_cast<vantore::Style*> (&second.getLookAndFeel()), nullptr);

    // The assertion ends the test at the first differing pixel. Otherwise a changed picture could
    // report up to 404 x 255 = 103020 failures.
    for (int y = 0; y < before.getHeight(); ++y)
        for (int x = 0; x < before.getWidth(); ++x)
            ASSERT_EQ (after.getPixelAt (x, y), before.getPixelAt (x, y)) << "at (" << x << ", " << y << ")";
}

//==============================================================================
struct LabelSettings
{
    const char* control;
    // A plain function rather than a reference, because the table is built before any window
    // exists. The label is looked up once the test has opened one.
    juce::Label& (*get) (EditorParts&);
    const char* text; // nullptr: the read-out, checked by the behaviour tests
    const char* typeface;
    float height;
    bool bold;
    juce::Justification justification;
    juce::uint32 textColour;
    // Empty means the label must not set a background at all. That is not the same as 0x00000000,
    // which demands that a fully transparent one has been set explicitly.
    std::optional<juce::uint32> background;
};

// Colours are written as alpha, red, green, blue. The typefaces are JUCE's placeholder names as
// the font stores them, not the installed fonts they lead to, so these rows hold on any machine.
const LabelSettings labelSettings[] = {
    { "title", [] (EditorParts& p) -> juce::Label& { return p.title; }, "vanTore", "<Sans-Serif>", 18.0f, true, juce::Justification::centredLeft, 0xffffffff, std::nullopt },
    { "source name", [] (EditorParts& p) -> juce::Label& { return p.sourceName; }, "SOURCE A4", "<Sans-Serif>", 14.0f, false, juce::Justification::centred, 0xffffffff, std::nullopt },
    { "target name", [] (EditorParts& p) -> juce::Label& { return p.targetName; }, "TARGET A4", "<Sans-Serif>", 14.0f, false, juce::Justification::centred, 0xffffffff, std::nullopt },
    { "volume name", [] (EditorParts& p) -> juce::Label& { return p.volumeName; }, "VOLUME", "<Sans-Serif>", 14.0f, false, juce::Justification::centred, 0xffffffff, std::nullopt },
    { "source value", [] (EditorParts& p) -> juce::Label& { return p.sourceValue; }, nullptr, "<Monospaced>", 16.0f, true, juce::Justification::centred, 0xff4dd0e1, 0x00000000 },
    { "target value", [] (EditorParts& p) -> juce::Label& { return p.targetValue; }, nullptr, "<Monospaced>", 16.0f, true, juce::Justification::centred, 0xff4dd0e1, 0x00000000 },
    { "volume value", [] (EditorParts& p) -> juce::Label& { return p.volumeValue; }, nullptr, "<Monospaced>", 16.0f, true, juce::Justification::centred, 0xff4dd0e1, 0x00000000 },
};

TEST_F (EditorTest, LabelsHaveTheirTextFontJustificationAndColours)
{
    openEditor();

    for (const auto& expected : labelSettings)
    {
        SCOPED_TRACE (expected.control);
        auto& label = expected.get (*parts);
        const auto font = label.getFont();

        // The read-outs' texts depend on parameter values, so their rows leave the text out and
        // only the look is compared.
        if (expected.text != nullptr)
        {
            EXPECT_EQ (label.getText(), expected.text);
        }

        EXPECT_EQ (font.getTypefaceName(), expected.typeface);
        EXPECT_FLOAT_EQ (font.getHeight(), expected.height);
        EXPECT_EQ (font.isBold(), expected.bold);
        EXPECT_FALSE (font.isItalic());
        EXPECT_EQ (label.getJustificationType(), expected.justification);

        EXPECT_TRUE (label.isColourSpecified (juce::Label::textColourId));
        EXPECT_EQ (label.findColour (juce::Label::textColourId), juce::Colour (expected.textColour));
        // Compared in both directions: a background that is missing fails, and so does one set on
        // a label that should have none.
        EXPECT_EQ (label.isColourSpecified (juce::Label::backgroundColourId), expected.background.has_value());

        if (expected.background)
        {
            EXPECT_EQ (label.findColour (juce::Label::backgroundColourId), juce::Colour (*expected.background));
        }

        EXPECT_FALSE (label.isEditable());
    }
}

// Measures the drawn outline instead of the advance width. In a monospaced font all weights share
// one advance, so only the outline shows whether a bold face was really used.
float inkWidth (const juce::Font& font, const juce::String& text)
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, text, 0.0f, 0.0f);

    juce::Path outline;
    glyphs.createPath (outline);
    return outline.getBounds().getWidth();
}

// The pictures only look the same everywhere when the placeholders find the
// installed fonts rather than a fallback.
TEST_F (EditorTest, LabelFontsResolveToInstalledTypefaces)
{
    openEditor();

    // Asking for the typeface makes JUCE resolve the placeholder to a real font, whose name is
    // then the installed family's.
    const auto bold = parts->title.getFont().getTypefacePtr();
    const auto plain = parts->sourceName.getFont().getTypefacePtr();
    const auto monospaced = parts->sourceValue.getFont().getTypefacePtr();

    ASSERT_NE (bold, nullptr);
    ASSERT_NE (plain, nullptr);
    ASSERT_NE (monospaced, nullptr);

    // Bold and plain must come from one family and the monospaced font from another. If the
    // monospaced placeholder fell back to the sans-serif family, the second check would fail.
    EXPECT_EQ (bold->getName(), plain->getName());
    EXPECT_NE (monospaced->getName(), plain->getName());

    // A missing bold face would fall back to the regular one, a missing monospaced
    // face to a proportional one: measure both.
    const auto plainFont = parts->sourceName.getFont();
    // The title is 18 high and the name label 14. Both are measured at 14, so that a difference in
    // width comes from the weight and not from the size.
    const auto boldFont = parts->title.getFont().withHeight (plainFont.getHeight());
    EXPECT_GT (juce::GlyphArrangement::getStringWidth (boldFont, "SOURCE"),
               juce::GlyphArrangement::getStringWidth (plainFont, "SOURCE") * 1.05f);

    const auto valueFont = parts->sourceValue.getFont();
    // Four narrow letters are as wide as four wide ones only when every glyph has the same
    // advance, which a proportional fallback would not give.
    EXPECT_FLOAT_EQ (juce::GlyphArrangement::getStringWidth (valueFont, "iiii"),
                     juce::GlyphArrangement::getStringWidth (valueFont, "WWWW"));

    // Monospaced bold keeps the advance widths, but its strokes are heavier.
    EXPECT_GT (inkWidth (valueFont, "l"), inkWidth (valueFont.withStyle (juce::Font::plain), "l") * 1.2f);
}

TEST_F (EditorTest, ChildrenDrawTheirTextsInTheirOwnFontsAndColours)
{
    openEditor();
    // Records the drawing calls instead of producing pixels, so the text, font and colour of each
    // call can be read back.
    vantore::test::RecordingContext context { editor->getLocalBounds() };
    juce::Graphics g { context };
    // Paints the children along with the window, which is how the labels' own drawing gets into
    // the record.
    editor->paintEntireComponent (g, true);

    struct Expected
    {
        const char* text;
        juce::Component& label;
        juce::uint32 colour;
        const char* typeface;
        float height;
    };

    // The values are the defaults, as nothing has been moved. Each text has to be unique in the
    // window, since the recorded call is found by its text alone.
    const Expected texts[] = {
        { "vanTore", parts->title, 0xffffffff, "<Sans-Serif>", 18.0f },
        { "SOURCE A4", parts->sourceName, 0xffffffff, "<Sans-Serif>", 14.0f },
        { "VOLUME", parts->volumeName, 0xffffffff, "<Sans-Serif>", 14.0f },
        { "440.0 Hz", parts->sourceValue, 0xff4dd0e1, "<Monospaced>", 16.0f },
        { "0.0 dB", parts->volumeValue, 0xff4dd0e1, "<Monospaced>", 16.0f },
    };

    for (const auto& expected : texts)
    {
        SCOPED_TRACE (expected.text);
        const auto* call = context.findText (expected.text);
        // Has to be an assertion that ends the test, because the lines below read through the
        // pointer.
        ASSERT_NE (call, nullptr) << vantore::test::describe (context.getCalls());

        EXPECT_EQ (call->colour(), juce::Colour (expected.colour));
        EXPECT_EQ (call->font.getTypefaceName(), expected.typeface);
        EXPECT_FLOAT_EQ (call->font.getHeight(), expected.height);

        // The label's bounds are relative to the window, so this also shows that the text was
        // drawn at the label's place and not at the window's origin.
        for (const auto& origin : call->glyphPositions)
            EXPECT_TRUE (expected.label.getBounds().toFloat().contains (origin)) << origin.toString();
    }
}

TEST_F (EditorTest, SlidersHaveTheirStylesNoTextBoxAndTheirParametersRanges)
{
    openEditor();

    struct Expected
    {
        const char* control;
        juce::Slider& slider;
        juce::Slider::SliderStyle style;
        double minimum, maximum, defaultValue;
    };

    const Expected sliders[] = {
        { "source", parts->sourceSlider, juce::Slider::RotaryHorizontalVerticalDrag, 380.0, 460.0, 440.0 },
        { "target", parts->targetSlider, juce::Slider::RotaryHorizontalVerticalDrag, 380.0, 460.0, 432.0 },
        { "volume", parts->volumeSlider, juce::Slider::LinearVertical, -60.0, 12.0, 0.0 },
    };

    for (const auto& expected : sliders)
    {
        SCOPED_TRACE (expected.control);
        EXPECT_EQ (expected.slider.getSliderStyle(), expected.style);
        EXPECT_EQ (expected.slider.getTextBoxPosition(), juce::Slider::NoTextBox);
        EXPECT_DOUBLE_EQ (expected.slider.getMinimum(), expected.minimum);
        EXPECT_DOUBLE_EQ (expected.slider.getMaximum(), expected.maximum);
        // The tolerance allows for a step stored as a float: 0.1f widened to double is about
        // 0.1000000015, which an exact comparison with 0.1 would reject.
        EXPECT_NEAR (expected.slider.getInterval(), 0.1, 1.0e-6);
        EXPECT_DOUBLE_EQ (expected.slider.getValue(), expected.defaultValue);
        EXPECT_TRUE (expected.slider.isDoubleClickReturnEnabled());
        EXPECT_NEAR (expected.slider.getDoubleClickReturnValue(), expected.defaultValue, 1.0e-4);
    }
}

TEST_F (EditorTest, MovingASliderMovesItsParameter)
{
    openEditor();

    // All three values lie on the 0.1 step and are exact in a float, so neither snapping nor
    // conversion changes them on the way to the parameter.
    drag (parts->sourceSlider, 450.0);
    drag (parts->targetSlider, 415.0);
    drag (parts->volumeSlider, -12.5);

    EXPECT_FLOAT_EQ (parameterValue (processor, sourceId), 450.0f);
    EXPECT_FLOAT_EQ (parameterValue (processor, targetId), 415.0f);
    EXPECT_FLOAT_EQ (parameterValue (processor, volumeId), -12.5f);
    EXPECT_EQ (parts->volumeValue.getText(), "-12.5 dB");
}

//==============================================================================
struct ReadOutCase
{
    const char* parameter;
    float value;
    const char* text;
};

// The rows take in both ends of the volume range, a value that a float cannot hold exactly
// (445.3), and -0.5, where the sign must survive although the whole part is zero.
const ReadOutCase readOutCases[] = {
    { sourceId, 440.0f, "440.0 Hz" },
    { sourceId, 380.0f, "380.0 Hz" },
    { sourceId, 445.3f, "445.3 Hz" },
    { targetId, 432.0f, "432.0 Hz" },
    { targetId, 460.0f, "460.0 Hz" },
    { volumeId, 0.0f, "0.0 dB" },
    { volumeId, -60.0f, "-60.0 dB" },
    { volumeId, 12.0f, "12.0 dB" },
    { volumeId, -0.5f, "-0.5 dB" },
};

// Takes the id as a juce::String so that == compares the characters, not two pointers. Any id
// other than the source's or target's gives the volume read-out.
juce::Label& readOutFor (EditorParts& p, const juce::String& parameter)
{
    if (parameter == sourceId)
        return p.sourceValue;

    return parameter == targetId ? p.targetValue : p.volumeValue;
}

TEST_F (EditorTest, ReadOutsShowTheDefaultsWhenBuilt)
{
    openEditor();

    EXPECT_EQ (parts->sourceValue.getText(), "440.0 Hz");
    EXPECT_EQ (parts->targetValue.getText(), "432.0 Hz");
    EXPECT_EQ (parts->volumeValue.getText(), "0.0 dB");
}

TEST_F (EditorTest, ReadOutsFollowHostChangesWithOneDecimalAndTheUnit)
{
    // Set before the window opens, so that the first texts are also made under it. Formatting that
    // obeys the locale would write "440,0 Hz" and fail.
    const vantore::test::ScopedCommaDecimalLocale commaLocale;
    openEditor();

    for (const auto& c : readOutCases)
    {
        SCOPED_TRACE (juce::String (c.parameter) + " = " + juce::String (c.value));
        setFromHost (processor, c.parameter, c.value);
        EXPECT_EQ (readOutFor (*parts, c.parameter).getText(), c.text);
    }
}

TEST_F (EditorTest, ReadOutsShowValuesSetBeforeTheWindowOpened)
{
    // No window is listening yet, so the texts below can only be right if the editor reads the
    // current values while it is being built.
    setFromHost (processor, sourceId, 415.0f);
    setFromHost (processor, volumeId, -60.0f);
    openEditor();

    EXPECT_EQ (parts->sourceValue.getText(), "415.0 Hz");
    EXPECT_EQ (parts->targetValue.getText(), "432.0 Hz");
    EXPECT_EQ (parts->volumeValue.getText(), "-60.0 dB");
}

//==============================================================================
TEST_F (EditorTest, SelectorListsThePresetsAndShowsProgramWhenNothingIsSelected)
{
    openEditor();
    auto& selector = parts->programSelector;

    EXPECT_EQ (selector.getTextWhenNothingSelected(), "Program");
    // Both counts are settled before the loop, which uses one index for the selector's items and
    // the processor's programs.
    ASSERT_EQ (selector.getNumItems(), 10);
    ASSERT_EQ (processor.getNumPrograms(), 10);

    for (int i = 0; i < selector.getNumItems(); ++i)
    {
        // Ids start at 1 because a ComboBox keeps 0 for "nothing selected".
        EXPECT_EQ (selector.getItemId (i), i + 1);
        EXPECT_EQ (selector.getItemText (i), processor.getProgramName (i));
    }

    EXPECT_EQ (selector.getItemText (0), "Modern to Verdi (440/432 Hz)");
    EXPECT_EQ (selector.getItemText (9), "Verdi to Modern (432/440 Hz)");
}

TEST_F (EditorTest, SelectorShowsTheCurrentProgramWhenBuilt)
{
    processor.setCurrentProgram (3);
    openEditor();

    EXPECT_EQ (parts->programSelector.getSelectedId(), 4);
    EXPECT_EQ (parts->programSelector.getText(), "High to Modern (444/440 Hz)");
}

TEST_F (EditorTest, PickingAPresetMovesBothKnobsAndTheirReadOuts)
{
    openEditor();
    // One pick has to travel the whole way: the selector sets program 6, the program sets the
    // parameters to 430 and 432 Hz, and these move the knobs and their read-outs.
    pick (parts->programSelector, 6);

    EXPECT_EQ (processor.getCurrentProgram(), 6);
    EXPECT_DOUBLE_EQ (parts->sourceSlider.getValue(), 430.0);
    EXPECT_DOUBLE_EQ (parts->targetSlider.getValue(), 432.0);
    EXPECT_EQ (parts->sourceValue.getText(), "430.0 Hz");
    EXPECT_EQ (parts->targetValue.getText(), "432.0 Hz");
    EXPECT_FLOAT_EQ (parameterValue (processor, sourceId), 430.0f);
    EXPECT_EQ (parts->programSelector.getText(), "Classical to Verdi (430/432 Hz)");
}

TEST_F (EditorTest, PickingTheShownPresetAgainSendsNothing)
{
    openEditor();
    pick (parts->programSelector, 6);
    ASSERT_EQ (processor.getCurrentProgram(), 6);

    // Moves the source away from the preset's 430 Hz, while the selector goes on showing that
    // preset.
    drag (parts->sourceSlider, 450.0);
    // The selection does not change, so no notification goes out and the program is not loaded
    // again. If it were, the source would jump back from 450 to 430.
    pick (parts->programSelector, 6);

    EXPECT_DOUBLE_EQ (parts->sourceSlider.getValue(), 450.0);
    EXPECT_FLOAT_EQ (parameterValue (processor, sourceId), 450.0f);
    EXPECT_EQ (parts->sourceValue.getText(), "450.0 Hz");
}

TEST_F (EditorTest, HostProgramChangeMovesKnobsAndReadOutsButNotTheSelector)
{
    openEditor();
    const auto shownBefore = parts->programSelector.getText();
    ASSERT_EQ (shownBefore, "Modern to Verdi (440/432 Hz)");

    // Goes straight to the processor, past the selector, as a host does.
    processor.setCurrentProgram (3);

    EXPECT_DOUBLE_EQ (parts->sourceSlider.getValue(), 444.0);
    EXPECT_DOUBLE_EQ (parts->targetSlider.getValue(), 440.0);
    EXPECT_EQ (parts->sourceValue.getText(), "444.0 Hz");
    EXPECT_EQ (parts->targetValue.getText(), "440.0 Hz");
    // The selector stays on id 1 although program 3 is now current. It picks up the processor's
    // program when a window is built, as SelectorShowsTheCurrentProgramWhenBuilt checks.
    EXPECT_EQ (parts->programSelector.getSelectedId(), 1);
    EXPECT_EQ (parts->programSelector.getText(), shownBefore);
}

TEST_F (EditorTest, ANewWindowShowsThePresetTheLastWindowLeft)
{
    openEditor();
    pick (parts->programSelector, 8);

    // The parts belong to the old window, which openEditor() is about to destroy, so they are let
    // go first. The choice survives because the processor keeps it.
    parts.reset();
    openEditor();

    EXPECT_EQ (parts->programSelector.getSelectedId(), 9);
    EXPECT_EQ (parts->sourceValue.getText(), "415.0 Hz");
}

} // namespace
