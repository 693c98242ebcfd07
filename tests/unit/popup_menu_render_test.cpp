/*
 * Opens the preset selector's pop-up menu from a live editor and checks how it is drawn, once by
 * its draw calls and once by its pixels. The PresetMenu fixture selects a program, builds the
 * editor, shows the pop-up and then looks up the framework's window on the desktop; both tests
 * first assert that it was found, since a constructor cannot make a fatal assertion. To tell items
 * apart, itemShowing repaints them one at a time into a RecordingContext and stops at the one that
 * draws the wanted text, leaving that item's calls there for the test to read.
 */
#include "editor.h"

#include "editor_parts.h"
#include "recording_context.h"
#include "render.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{

using namespace vantore::test;
using Kind = DrawCall::Kind;

const juce::Colour accent { 0xff4dd0e1 };
const juce::Colour panel { 0xff1e1e20 };
const juce::Colour white { 0xffffffff };

constexpr int tickedProgram = 3;

// The renderer's blending may round a channel either way.
::testing::AssertionResult isNear (juce::Colour actual, juce::Colour expected)
{
    // A channel may differ by 1 and no more: 0x4c passes against 0x4d but fails against 0x4e.
    const auto near = [] (juce::uint8 a, juce::uint8 b) { return std::abs ((int) a - (int) b) <= 1; };

    if (near (actual.getAlpha(), expected.getAlpha()) && near (actual.getRed(), expected.getRed())
        && near (actual.getGreen(), expected.getGreen()) && near (actual.getBlue(), expected.getBlue()))
        return ::testing::AssertionSuccess();

    return ::testing::AssertionFailure() << actual.toDisplayString (true) << " is not near " << expected.toDisplayString (true);
}

// The framework's pop-up menu window, which it puts on the desktop by itself.
juce::Component* findMenuWindow()
{
    auto& desktop = juce::Desktop::getInstance();

    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* c = desktop.getComponent (i); c != nullptr && c->getName() == "menu" && c->isVisible())
            return c;

    return nullptr;
}

// On a match the context holds just that item's calls; on null it holds those of the last item
// tried. The menu keeps ownership of the item.
juce::Component* itemShowing (juce::Component& menu, const juce::String& text, RecordingContext& context)
{
    for (auto* item : menu.getChildren())
    {
        context.clear();
        // Painting starts at the item's own origin, so a recorded area needs the item's position
        // added before it fits the menu's image.
        juce::Graphics g { context };
        item->paint (g);

        if (context.findText (text) != nullptr)
            return item;
    }

    return nullptr;
}

// The preset selector's list, opened as a click opens it: from the editor on the
// desktop, drawn by the editor's Style.
class PresetMenu : public ::testing::Test
{
protected:
    PresetMenu()
    {
        processor.setCurrentProgram (tickedProgram);
        editor = std::make_unique<vantore::Editor> (processor);
        parts.emplace (*editor);

        editor->addToDesktop (0);
        editor->setVisible (true);
        parts->programSelector.showPopup();
        menu = findMenuWindow();
    }

    ~PresetMenu() override
    {
        // The menu goes first, while the editor whose Style draws it still exists.
        juce::PopupMenu::dismissAllActiveMenus();
        editor->removeFromDesktop();
    }

    // Declaration order matters: members are destroyed in reverse, so the processor outlives the
    // editor built on it.
    vantore::Processor processor;
    std::unique_ptr<vantore::Editor> editor;
    std::optional<EditorParts> parts;
    juce::Component* menu = nullptr;
};

TEST_F (PresetMenu, TicksTheCurrentPresetInTheAccent)
{
    ASSERT_NE (menu, nullptr);
    ASSERT_EQ (menu->getNumChildComponents(), processor.getNumPrograms());

    RecordingContext context { { 0, 0, 400, 30 } };

    for (int i = 0; i < processor.getNumPrograms(); ++i)
    {
        const auto name = processor.getProgramName (i);
        SCOPED_TRACE (name);

        auto* item = itemShowing (*menu, name, context);
        ASSERT_NE (item, nullptr);

        const auto ticked = i == tickedProgram;
        const auto ticks = context.getCalls (Kind::strokePath);

        EXPECT_EQ (context.findText (name)->colour(), ticked ? accent : white);
        EXPECT_EQ (ticks.size(), ticked ? 1u : 0u);

        // The size check above does not end the test when it fails, so an empty list must be kept
        // from front().
        if (ticked && ! ticks.empty())
        {
            EXPECT_EQ (ticks.front().colour(), accent);
        }
    }
}

TEST_F (PresetMenu, RendersToAPngWithTheTickedPreset)
{
    ASSERT_NE (menu, nullptr);

    const auto image = renderWithSoftwareRenderer (*menu);
    const auto file = writePng (image, "preset-menu");
    ASSERT_TRUE (file.existsAsFile()) << getRenderFolder().getFullPathName();

    RecordingContext context { { 0, 0, 400, 30 } };
    auto* item = itemShowing (*menu, processor.getProgramName (tickedProgram), context);
    ASSERT_NE (item, nullptr);

    // The tick is a 2-pixel stroke: some pixels along it are wholly covered.
    const auto tick = context.getCalls (Kind::strokePath).front().area.getSmallestIntegerContainer()
                          + item->getPosition();
    auto accentPixels = 0;

    // Exact equality leaves out the blended pixels at the stroke's edges.
    for (int y = tick.getY(); y < tick.getBottom(); ++y)
        for (int x = tick.getX(); x < tick.getRight(); ++x)
            accentPixels += image.getPixelAt (x, y) == accent ? 1 : 0;

    EXPECT_GT (accentPixels, 0) << "no pixel of the tick in " << tick.toString();

    // The panel fills the window inside its one-pixel outline, which is the accent
    // at alpha 0x4c over the panel. (The ticked item opens highlighted; the first
    // item is neither.)
    static_assert (tickedProgram != 0);
    const auto row = menu->getChildComponent (0)->getBounds().getCentreY();
    EXPECT_EQ (image.getPixelAt (image.getWidth() - 2, row), panel);
    // In blue the blend is 32 + (225 - 32) * 76 / 255 = 89.5, so 89 and 90 must both pass. The
    // cast picks the 8-bit overload of withAlpha over the float one.
    EXPECT_TRUE (isNear (image.getPixelAt (0, row), panel.overlaidWith (accent.withAlpha ((juce::uint8) 0x4c))));
    EXPECT_TRUE (isNear (image.getPixelAt (image.getWidth() - 1, row), panel.overlaidWith (accent.withAlpha ((juce::uint8) 0x4c))));
}

} // namespace
