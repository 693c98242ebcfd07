/*
 * Has the style draw menu items, shortcuts, separators and the menu background into a recording
 * context, then compares the recorded calls with the expected ones. Tables hold an item's state
 * next to the geometry and colours it should lead to. Expected text is not written down as glyph
 * positions: the framework fits the same text into the expected rectangle, and the two results are
 * compared. Item calls are checked in drawing order, so changing the order in the style fails
 * these tests even if the picture looks the same.
 */
#include "style.h"

#include "expected_calls.h"
#include "path_points.h"
#include "palette_colours.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{

using namespace vantore::test::colours;

using namespace vantore::test;
using Kind = DrawCall::Kind;

// Alpha 0x26 is 38 of 255, about 15 percent, so the menu's panel shows through the highlight.
const juce::Colour highlight { 0x264dd0e1 };
const juce::Colour orange { 0xffff8000 };

// Long enough to be squeezed into any of the items below, so that where its glyphs
// land depends on the width of the rectangle it is fitted into as well as its place.
const juce::String longText { "Modern to Verdi (440/432 Hz), Modern to Baroque (440/415 Hz)" };

// In pixels: enough for float rounding in computed corners and glyph positions, far too little to
// hide a shift of one pixel.
constexpr float geometryTolerance = 1.0e-3f;

juce::Font menuFont (float height)
{
    return juce::Font (juce::FontOptions (height));
}

// What the framework draws for a text fitted into a rectangle on one line.
DrawCall fittedText (const juce::String& text, const juce::Font& font, juce::Rectangle<int> area,
                     juce::Justification justification, juce::Colour colour)
{
    // Far larger than any item here and reaching into negative coordinates, so that clipping never
    // drops the text that serves as the reference.
    RecordingContext context { { -1000, -1000, 3000, 3000 } };
    juce::Graphics g { context };
    g.setColour (colour);
    g.setFont (font);
    // The limit of one line makes the framework squeeze or shorten a long text instead of wrapping
    // it.
    g.drawFittedText (text, area, justification, 1);

    const auto texts = context.getCalls (Kind::text);
    // Nothing is recorded when the area has no width or height, so an empty call stands for "no
    // text".
    return texts.empty() ? DrawCall {} : texts.front();
}

::testing::AssertionResult isFittedText (const DrawCall& call, const juce::String& text, const juce::Font& font,
                                         juce::Rectangle<int> area, juce::Justification justification, juce::Colour colour)
{
    const auto expected = fittedText (text, font, area, justification, colour);

    if (call.kind != Kind::text)
        return ::testing::AssertionFailure() << "not text: " << call;

    // Compares colour and height only. The glyphs and their places, checked below, depend on the
    // typeface and on the squeezing.
    if (call.colour() != colour || call.font.getHeight() != font.getHeight())
        return ::testing::AssertionFailure() << "drew " << call << ", expected " << expected;

    // The position counts must agree before the loop below, which uses one index for both lists.
    if (call.glyphs != expected.glyphs || call.glyphPositions.size() != expected.glyphPositions.size())
        return ::testing::AssertionFailure() << "other glyphs than fitted into " << area.toString().toStdString();

    for (size_t i = 0; i < call.glyphPositions.size(); ++i)
        if (call.glyphPositions[i].getDistanceFrom (expected.glyphPositions[i]) > geometryTolerance)
            return ::testing::AssertionFailure() << "glyph " << i << " is not where fitting into "
                                                 << area.toString().toStdString() << " puts it";

    return ::testing::AssertionSuccess();
}

::testing::AssertionResult isStroke (const DrawCall& call, const std::vector<juce::Point<float>>& points,
                                     float thickness, juce::Colour colour)
{
    // The thicknesses can be compared exactly, because 2.0 and 1.5 have exact float values and are
    // passed on without arithmetic.
    if (call.kind != Kind::strokePath || call.colour() != colour || call.thickness != thickness
        || call.stroke.getJointStyle() != juce::PathStrokeType::curved
        || call.stroke.getEndStyle() != juce::PathStrokeType::rounded)
        return ::testing::AssertionFailure() << "drew " << call << ", expected a rounded stroke " << thickness
                                             << " thick in " << colour.toDisplayString (true);

    return hasPoints (call.path, points, geometryTolerance);
}

//==============================================================================
struct Flags
{
    // The defaults describe an ordinary active item, so a row can write {} for it.
    bool active = true, highlighted = false, ticked = false, subMenu = false;
};

struct ItemCase
{
    const char* name;
    juce::Rectangle<int> area;
    Flags flags;
    // Empty means the style is handed a null pointer, that is, an item without a colour of its
    // own.
    std::optional<juce::Colour> itemColour;

    // From here on the fields are expectations, while those above are what the style is given. An
    // empty tick or arrow means that none may be drawn.
    bool highlightFill;
    std::vector<juce::Point<float>> tick;
    std::vector<juce::Point<float>> subMenuArrow;
    juce::Rectangle<int> textArea;
    juce::Colour textColour;
    float fontHeight = 13.0f;
};

// The tick has a box as wide as the item is high, 22, at the content's left edge, x 8. Its corners
// lie at 0.2, 0.44 and 0.8 of that width: 8 + 4.4 = 12.4, 8 + 9.68 = 17.68 and 8 + 17.6 = 25.6.
// Vertically they are placed around the middle, y 11.
const std::vector<juce::Point<float>> tickIn260x22 { { 12.4f, 11.0f }, { 17.68f, 13.0f }, { 25.6f, 7.0f } };
// The arrow's box is the last 22 pixels of the content, x 230 to 252. The arrow reaches 2 pixels
// to either side of its centre, 241, and 3 above and below y 11.
const std::vector<juce::Point<float>> arrowIn260x22 { { 239, 8 }, { 243, 11 }, { 239, 14 } };

// A tick and an arrow take 22 pixels each from the text: 244 becomes 222 with one and 200 with
// both. The accent of a ticked item wins over the highlighted white, and highlighting wins over
// the item's own colour. An inactive item is never filled, and its text has half the alpha. Fonts
// are the item's height / 1.3, at most 13: 22 / 1.3 is about 16.9 and is capped.
const ItemCase itemCases[] = {
    // An item of the preset list's size: r (1, 1, 258, 20), padding 5, content (8, 3, 244, 16).
    { "ticked", { 0, 0, 260, 22 }, { true, false, true, false }, {}, false, tickIn260x22, {}, { 30, 3, 222, 16 }, accent },
    { "plain", { 0, 0, 260, 22 }, {}, {}, false, {}, {}, { 8, 3, 244, 16 }, white },
    { "highlighted", { 0, 0, 260, 22 }, { true, true, false, false }, {}, true, {}, {}, { 8, 3, 244, 16 }, white },
    { "highlightedTicked", { 0, 0, 260, 22 }, { true, true, true, false }, {}, true, tickIn260x22, {}, { 30, 3, 222, 16 }, accent },
    { "inactive", { 0, 0, 260, 22 }, { false, false, false, false }, {}, false, {}, {}, { 8, 3, 244, 16 }, juce::Colour (0x80ffffff) },
    { "inactiveHighlighted", { 0, 0, 260, 22 }, { false, true, false, false }, {}, false, {}, {}, { 8, 3, 244, 16 }, juce::Colour (0x80ffffff) },
    { "ownColour", { 0, 0, 260, 22 }, {}, orange, false, {}, {}, { 8, 3, 244, 16 }, orange },
    { "ownColourHighlighted", { 0, 0, 260, 22 }, { true, true, false, false }, orange, true, {}, {}, { 8, 3, 244, 16 }, white },
    { "ownColourInactive", { 0, 0, 260, 22 }, { false, false, false, false }, orange, false, {}, {}, { 8, 3, 244, 16 }, juce::Colour (0x80ff8000) },
    { "subMenu", { 0, 0, 260, 22 }, { true, false, false, true }, {}, false, {}, arrowIn260x22, { 8, 3, 222, 16 }, white },
    { "tickedSubMenu", { 0, 0, 260, 22 }, { true, true, true, true }, {}, true, tickIn260x22, arrowIn260x22, { 30, 3, 200, 16 }, accent },
    // Below 20 pixels there is no padding.
    { "narrow", { 0, 0, 19, 22 }, {}, {}, false, {}, {}, { 3, 3, 13, 16 }, white },
    // The tick takes all of a content no wider than the item is high.
    { "narrowTicked", { 0, 0, 19, 22 }, { true, false, true, false }, {}, false, { { 5.6f, 11.0f }, { 8.72f, 13.0f }, { 13.4f, 7.0f } }, {}, { 16, 3, 0, 16 }, accent },
    // 16 / 1.3: below the cap of 13.
    { "sixteenHigh", { 0, 0, 260, 16 }, {}, {}, false, {}, {}, { 8, 3, 244, 10 }, white, 16.0f / 1.3f },
    { "awayFromTheOrigin", { 10, 40, 200, 22 }, { true, false, true, false }, {}, false, { { 22.4f, 51.0f }, { 27.68f, 53.0f }, { 35.6f, 47.0f } }, {}, { 40, 43, 162, 16 }, accent },
};

class PopupMenuItem : public ::testing::TestWithParam<ItemCase>
{
protected:
    std::vector<DrawCall> draw (const ItemCase& c, const juce::String& shortcut = {}, const juce::Drawable* icon = nullptr)
    {
        RecordingContext context { { 0, 0, 300, 100 } };
        juce::Graphics g { context };
        // Kept in a local because the style takes a pointer, which must stay valid during the
        // call. Items without a colour pass null, not the address of this default.
        const auto colour = c.itemColour.value_or (juce::Colour());
        style.drawPopupMenuItem (g, c.area, false, c.flags.active, c.flags.highlighted, c.flags.ticked, c.flags.subMenu,
                                 longText, shortcut, icon, c.itemColour ? &colour : nullptr);
        return context.getCalls();
    }

    vantore::Style style;
};

TEST_P (PopupMenuItem, DrawsHighlightTickArrowAndText)
{
    const auto& c = GetParam();
    const auto calls = draw (c);
    size_t next = 0;

    // Hands out the recorded calls one by one. After the last it returns an empty call, so a
    // missing drawing step fails its comparison instead of reading past the end. That call is
    // static because a reference to it is returned.
    const auto nextCall = [&]() -> const DrawCall&
    {
        static const DrawCall none;
        return next < calls.size() ? calls[next++] : none;
    };

    // The highlight comes first, as anything drawn before it would be covered: the fill one pixel
    // inside the item, then a bar 2 pixels wide at its left edge. For a 260 x 22 item these are
    // (1, 1, 258, 20) and (1, 1, 2, 20).
    if (c.highlightFill)
    {
        const auto r = c.area.reduced (1).toFloat();
        EXPECT_TRUE (matches (nextCall(), filled (r, highlight)));
        EXPECT_TRUE (matches (nextCall(), filled (r.withWidth (2.0f), accent)));
    }

    if (! c.tick.empty())
    {
        // The tick has the accent colour in every case, while the arrow below takes the colour of
        // the text.
        EXPECT_TRUE (isStroke (nextCall(), c.tick, 2.0f, accent)) << "the tick";
    }

    if (! c.subMenuArrow.empty())
    {
        EXPECT_TRUE (isStroke (nextCall(), c.subMenuArrow, 1.5f, c.textColour)) << "the sub-menu arrow";
    }

    // Fitted into no width, the text is not drawn at all.
    if (! c.textArea.isEmpty())
    {
        EXPECT_TRUE (isFittedText (nextCall(), longText, menuFont (c.fontHeight), c.textArea,
                                   juce::Justification::centredLeft, c.textColour));
    }

    // Every call must have been used up, so anything drawn in addition fails too.
    EXPECT_EQ (next, calls.size()) << describe (calls);
}

// The names become part of the test names, so they must be unique and made of letters and digits
// only.
INSTANTIATE_TEST_SUITE_P (States, PopupMenuItem, ::testing::ValuesIn (itemCases),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });

// A plain test on the parameterised fixture: GetParam() has no value here, so the test goes
// through the table itself.
TEST_F (PopupMenuItem, DrawsAnItemWithAnIconAsOneWithout)
{
    juce::DrawableRectangle icon;
    // Given a size and a strong colour, so that an icon that was drawn would show up in the
    // record.
    icon.setRectangle (juce::Parallelogram<float> (juce::Rectangle<float> (0, 0, 16, 16)));
    icon.setFill (juce::Colours::red);

    for (const auto& c : itemCases)
    {
        SCOPED_TRACE (c.name);
        // Both sides have the shortcut, which leaves the icon as the only difference.
        EXPECT_EQ (describe (draw (c, "Ctrl+S", &icon)), describe (draw (c, "Ctrl+S")));
    }
}

//==============================================================================
struct ShortcutCase
{
    const char* name;
    juce::Rectangle<int> area;
    Flags flags;
    std::optional<juce::Colour> itemColour;
    juce::String shortcut;
    std::optional<juce::Rectangle<int>> shortcutArea; // empty: 16 more than the text's width, at the right
    juce::Colour shortcutColour;
};

// The box ends at the padded item's right edge, 6 + 248 = 254, so the minimum width of 40 puts it
// at 254 - 40 = 214. The colour keeps 0.6 of its alpha: 255 x 0.6 = 153, which is 0x99.
const ShortcutCase shortcutCases[] = {
    // Narrower than 24 pixels: a 40-pixel box at the right of the padded (6, 1, 248, 20).
    { "short", { 0, 0, 260, 22 }, {}, {}, "X", juce::Rectangle<int> { 214, 1, 40, 20 }, juce::Colour (0x99ffffff) },
    { "long", { 0, 0, 260, 22 }, {}, {}, "Ctrl+Shift+Alt+F12", {}, juce::Colour (0x99ffffff) },
    // The padded rectangle (2, 1, 26, 20) is narrower than 40.
    { "narrowItem", { 0, 0, 30, 22 }, {}, {}, "X", juce::Rectangle<int> { 2, 1, 26, 20 }, juce::Colour (0x99ffffff) },
    // The item's own colour, whatever the item's state, and not moved by a tick or arrow.
    { "highlightedOwnColour", { 0, 0, 260, 22 }, { true, true, false, false }, orange, "X", juce::Rectangle<int> { 214, 1, 40, 20 }, juce::Colour (0x99ff8000) },
    { "inactive", { 0, 0, 260, 22 }, { false, false, false, false }, {}, "X", juce::Rectangle<int> { 214, 1, 40, 20 }, juce::Colour (0x99ffffff) },
    { "tickedSubMenu", { 0, 0, 260, 22 }, { true, false, true, true }, {}, "X", juce::Rectangle<int> { 214, 1, 40, 20 }, juce::Colour (0x99ffffff) },
    // 0x80 x 0.6 = 76.8, rounded to 77.
    { "halfTransparentColour", { 0, 0, 260, 22 }, {}, juce::Colour (0x80ff8000), "X", juce::Rectangle<int> { 214, 1, 40, 20 }, juce::Colour (0x4dff8000) },
};

class PopupMenuShortcut : public ::testing::TestWithParam<ShortcutCase>
{
};

TEST_P (PopupMenuShortcut, IsFittedAtTheRightOfThePaddedItem)
{
    const auto& c = GetParam();
    const auto font = menuFont (13.0f);

    auto area = c.shortcutArea.value_or (juce::Rectangle<int>());

    if (! c.shortcutArea)
    {
        // Measured here rather than written in the table, because the width depends on the font
        // installed on the machine.
        const auto width = juce::roundToInt (juce::GlyphArrangement::getStringBounds (font, c.shortcut).getWidth()) + 16;
        ASSERT_GT (width, 40) << "the long shortcut must be wider than the minimum";
        // The right edge stays at 254 and the box grows to the left: a width of 130 would start at
        // x 124.
        area = { 254 - width, 1, width, 20 };
    }

    vantore::Style style;
    RecordingContext context { { 0, 0, 300, 100 } };
    juce::Graphics g { context };
    const auto colour = c.itemColour.value_or (juce::Colour());
    style.drawPopupMenuItem (g, c.area, false, c.flags.active, c.flags.highlighted, c.flags.ticked, c.flags.subMenu,
                             "Save", c.shortcut, nullptr, c.itemColour ? &colour : nullptr);

    // The item's own text is recorded as well. The shortcut is drawn after it and is therefore the
    // last text call.
    const auto texts = context.getCalls (Kind::text);
    ASSERT_FALSE (texts.empty()) << describe (context.getCalls());
    EXPECT_TRUE (isFittedText (texts.back(), c.shortcut, font, area, juce::Justification::centredRight, c.shortcutColour));
}

INSTANTIATE_TEST_SUITE_P (Cases, PopupMenuShortcut, ::testing::ValuesIn (shortcutCases),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });

//==============================================================================
// A separator draws one row and nothing else, whatever the other arguments say.
TEST (PopupMenuSeparator, IsOneRowAcrossTheMiddle)
{
    struct Case
    {
        juce::Rectangle<int> area;
        juce::Rectangle<float> line;
    };

    // The row lies at top + height / 2 - 1 in whole numbers: 0 + 5 - 1 = 4, and 20 + 3 - 1 = 22
    // for a height of 7. It is inset by 5 on either side, and its width stops at 0 instead of
    // going negative.
    const Case cases[] = {
        { { 0, 0, 260, 10 }, { 5, 4, 250, 1 } },
        { { 0, 20, 100, 7 }, { 5, 22, 90, 1 } },
        // 10 or fewer pixels wide: no width left.
        { { 0, 0, 10, 10 }, { 5, 4, 0, 1 } },
        { { 0, 0, 8, 10 }, { 5, 4, 0, 1 } },
        // 0 or 1 pixel high: the row above the item.
        { { 0, 30, 260, 1 }, { 5, 29, 250, 1 } },
        { { 0, 30, 260, 0 }, { 5, 29, 250, 1 } },
    };

    vantore::Style style;
    const auto colour = orange;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.area.toString());

        RecordingContext context { { 0, 0, 300, 100 } };
        juce::Graphics g { context };
        // The first true marks a separator. The other flags, texts and the colour are all set so
        // that any of them having an effect would add a call or change the line.
        style.drawPopupMenuItem (g, c.area, true, true, true, true, true, "Text", "Ctrl+S", nullptr, &colour);

        EXPECT_TRUE (matchInOrder (context.getCalls(), { filled (c.line, border) }));
    }
}

// The whole window in the panel colour, inside a faint accent frame.
TEST (PopupMenuBackground, IsThePanelWithAFaintAccentOutline)
{
    vantore::Style style;

    RecordingContext context { { 0, 0, 200, 120 } };
    juce::Graphics g { context };
    style.drawPopupMenuBackgroundWithOptions (g, 200, 120, juce::PopupMenu::Options());

    const auto& calls = context.getCalls();
    // Ends the test on any other count, since both calls are read by index below.
    ASSERT_EQ (calls.size(), 2u) << describe (calls);
    EXPECT_EQ (calls[0].kind, Kind::fillAll);
    EXPECT_EQ (calls[0].colour(), panel);
    // The outline has to come second, or the fill would cover it. Alpha 0x4c is 76 of 255, about
    // 30 percent.
    EXPECT_TRUE (matches (calls[1], { Kind::drawRect, { 0, 0, 200, 120 }, {}, juce::Colour (0x4c4dd0e1), 0.0f, 1.0f }));
}

} // namespace
