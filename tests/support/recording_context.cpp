/*
 * Records drawing calls in place of rendering them and turns them into text for failure messages.
 * Calls that set the transform, clip, fill or font change the current state, which saveState() and
 * restoreState() push and pop. Each drawing method then calls record(), which appends an entry
 * with a snapshot of that state, and adds its own geometry mapped to device space. The clip is
 * tracked but does not drop or trim recorded shapes, so a call outside it still appears in the
 * list.
 */
#include "recording_context.h"

#include <cmath>
#include <sstream>

namespace vantore::test
{

namespace
{
    constexpr juce::juce_wchar firstPrintable = 0x20;
    constexpr juce::juce_wchar lastPrintable = 0x7e;
    constexpr juce::juce_wchar unknownCharacter = '?';

    juce::String number (float value)
    {
        // Whole values print without decimals, so 404.0f reads "404" while 0.5f reads "0.5". The
        // finite test and the size limit also guard the cast, since converting an infinity or a
        // value beyond the range of int64 is undefined.
        if (std::isfinite (value) && juce::exactlyEqual (value, std::floor (value)) && std::abs (value) < 1.0e9f)
            return juce::String ((juce::int64) value);

        return juce::String (value);
    }

    juce::String hex (juce::Colour colour)
    {
        // The padding keeps the leading zeros of a low alpha: transparent white gives "ffffff" and
        // is shown as 0x00ffffff.
        return "0x" + juce::String::toHexString ((int) colour.getARGB()).paddedLeft ('0', 8);
    }

    juce::String format (juce::Rectangle<float> r)
    {
        return "(" + number (r.getX()) + ", " + number (r.getY()) + ", "
             + number (r.getWidth()) + ", " + number (r.getHeight()) + ")";
    }

    juce::String format (juce::Point<float> p)
    {
        return "(" + number (p.x) + ", " + number (p.y) + ")";
    }

    juce::String format (juce::Line<float> l)
    {
        return format (l.getStart()) + " -> " + format (l.getEnd());
    }

    juce::String format (const juce::Font& font)
    {
        return "'" + font.getTypefaceName() + "' '" + font.getTypefaceStyle() + "' " + number (font.getHeight());
    }

    juce::String format (const juce::FillType& fill)
    {
        if (fill.isColour())
            return hex (fill.colour);

        if (fill.isGradient())
        {
            const auto& g = *fill.gradient;
            // Only the first and last stops are printed, each beside its end point; the count
            // added below reveals that there are others between them.
            auto s = juce::String (g.isRadial ? "radial" : "linear") + " gradient "
                   + hex (g.getColour (0)) + " at " + format (g.point1) + " -> "
                   + hex (g.getColour (g.getNumColours() - 1)) + " at " + format (g.point2);

            if (g.getNumColours() > 2)
                s << " (" << g.getNumColours() << " stops)";

            if (fill.getOpacity() < 1.0f)
                s << " opacity " << number (fill.getOpacity());

            return s;
        }

        // A fill that is neither a colour nor a gradient is a tiled image, of which only the size
        // is shown.
        return "image " + juce::String (fill.image.getWidth()) + " x " + juce::String (fill.image.getHeight());
    }

    juce::Line<float> transformed (juce::Line<float> line, const juce::AffineTransform& t)
    {
        return { line.getStart().transformedBy (t), line.getEnd().transformedBy (t) };
    }

    // The path is taken by value, so the transform changes a copy and leaves the caller's path as
    // it was.
    juce::Path transformed (juce::Path path, const juce::AffineTransform& t)
    {
        path.applyTransform (t);
        return path;
    }
} // namespace

//==============================================================================
const char* toString (DrawCall::Kind kind)
{
    using Kind = DrawCall::Kind;

    // There is no default case, which lets the compiler warn when a new kind is not handled. The
    // return after the switch serves values outside the enumeration.
    switch (kind)
    {
        case Kind::fillAll:         return "fillAll";
        case Kind::fillRect:        return "fillRect";
        case Kind::fillRectList:    return "fillRectList";
        case Kind::drawRect:        return "drawRect";
        case Kind::fillPath:        return "fillPath";
        case Kind::strokePath:      return "strokePath";
        case Kind::line:            return "line";
        case Kind::fillRoundedRect: return "fillRoundedRect";
        case Kind::drawRoundedRect: return "drawRoundedRect";
        case Kind::fillEllipse:     return "fillEllipse";
        case Kind::drawEllipse:     return "drawEllipse";
        case Kind::image:           return "image";
        case Kind::text:            return "text";
        case Kind::beginLayer:      return "beginLayer";
        case Kind::endLayer:        return "endLayer";
    }

    return "?";
}

std::ostream& operator<< (std::ostream& os, DrawCall::Kind kind)
{
    return os << toString (kind);
}

// Writes the kind, then the fields that the kind uses, then the fill. A filled rectangle reads
// "fillRect (0, 32, 404, 1) 0xff1a1a1c". A new kind needs a case here that matches the fields its
// drawing method sets.
std::ostream& operator<< (std::ostream& os, const DrawCall& call)
{
    using Kind = DrawCall::Kind;

    juce::String s = toString (call.kind);

    switch (call.kind)
    {
        case Kind::fillAll:
        case Kind::fillRect:
        case Kind::fillEllipse:
        case Kind::fillPath:
        case Kind::image:
            s << " " << format (call.area);
            break;

        case Kind::fillRectList:
            s << " " << call.rectangles.getNumRectangles() << " rectangles in " << format (call.area);
            break;

        case Kind::drawRect:
        case Kind::drawEllipse:
        case Kind::strokePath:
            s << " " << format (call.area) << " thickness " << number (call.thickness);
            break;

        case Kind::line:
            s << " " << format (call.line) << " thickness " << number (call.thickness);
            break;

        case Kind::fillRoundedRect:
            s << " " << format (call.area) << " corner " << number (call.cornerSize);
            break;

        case Kind::drawRoundedRect:
            s << " " << format (call.area) << " corner " << number (call.cornerSize)
              << " thickness " << number (call.thickness);
            break;

        case Kind::text:
            // A text call may hold no glyphs, and front() on an empty vector is undefined, so "-"
            // takes the place of the position.
            s << " \"" << call.text << "\" at "
              << (call.glyphPositions.empty() ? juce::String ("-") : format (call.glyphPositions.front()))
              << " font " << format (call.font);
            break;

        case Kind::beginLayer:
            // Both layer cases return early, because the recorded fill plays no part in a layer.
            s << " opacity " << number (call.opacity);
            return os << s;

        case Kind::endLayer:
            return os << s;
    }

    if (call.kind != Kind::image)
        s << " " << format (call.fill);

    return os << s;
}

std::string describe (const std::vector<DrawCall>& calls)
{
    std::ostringstream os;

    // The index is the call's place in the vector, the same number that matchInOrder() names in
    // its message.
    for (size_t i = 0; i < calls.size(); ++i)
        os << "  [" << i << "] " << calls[i] << "\n";

    return os.str();
}

//==============================================================================
RecordingContext::RecordingContext (juce::Rectangle<int> deviceArea)
{
    // The clip is kept in device space from the start, while the transform begins as the identity.
    state.clip = deviceArea;
}

std::vector<DrawCall> RecordingContext::getCalls (DrawCall::Kind kind) const
{
    std::vector<DrawCall> result;

    for (const auto& call : calls)
        if (call.kind == kind)
            result.push_back (call);

    return result;
}

// The pointer refers into the list of calls, so clear() or a further drawing call can leave it
// dangling.
const DrawCall* RecordingContext::findText (const juce::String& text) const
{
    for (const auto& call : calls)
        if (call.kind == DrawCall::Kind::text && call.text == text)
            return &call;

    return nullptr;
}

//==============================================================================
void RecordingContext::setOrigin (juce::Point<int> origin)
{
    // The new offset is applied before the existing transform, so it is measured in the caller's
    // current units. After a scale by 2, an origin of (10, 5) moves the drawing by (20, 10) device
    // pixels. Swapping the order would move it by (10, 5).
    state.transform = juce::AffineTransform::translation (origin.toFloat()).followedBy (state.transform);
}

void RecordingContext::addTransform (const juce::AffineTransform& t)
{
    state.transform = t.followedBy (state.transform);
}

float RecordingContext::getPhysicalPixelScaleFactor() const
{
    // The determinant is the factor by which areas grow, so its root is a mean scale: 2 across and
    // 8 down give sqrt (16) = 4. The absolute value covers mirroring, where the determinant is
    // negative.
    return std::sqrt (std::abs (state.transform.getDeterminant()));
}

juce::Rectangle<float> RecordingContext::toDevice (juce::Rectangle<float> r) const
{
    return r.transformedBy (state.transform);
}

juce::Rectangle<int> RecordingContext::toDevice (juce::Rectangle<int> r) const
{
    // Rounds outwards to whole pixels. Under a scale of 1.5, (1, 1, 3, 3) becomes (1.5, 1.5, 4.5,
    // 4.5), with its far corner at 6, and is returned as (1, 1, 5, 5).
    return toDevice (r.toFloat()).getSmallestIntegerContainer();
}

bool RecordingContext::clipToRectangle (const juce::Rectangle<int>& r)
{
    state.clip.clipTo (toDevice (r));
    return ! state.clip.isEmpty();
}

bool RecordingContext::clipToRectangleList (const juce::RectangleList<int>& list)
{
    // The rectangles are joined before the clip is cut. Clipping to them one after another would
    // leave only the part they have in common, which is nothing for two separate rectangles.
    juce::RectangleList<int> device;

    for (const auto& r : list)
        device.add (toDevice (r));

    state.clip.clipTo (device);
    return ! state.clip.isEmpty();
}

void RecordingContext::excludeClipRectangle (const juce::Rectangle<int>& r)
{
    state.clip.subtract (toDevice (r));
}

void RecordingContext::clipToPath (const juce::Path& path, const juce::AffineTransform& t)
{
    // The call's own transform comes first and the context's second. A circular path therefore
    // limits the clip to the square around it, rounded outwards.
    state.clip.clipTo (path.getBoundsTransformed (t.followedBy (state.transform)).getSmallestIntegerContainer());
}

void RecordingContext::clipToImageAlpha (const juce::Image& image, const juce::AffineTransform& t)
{
    state.clip.clipTo (image.getBounds().toFloat().transformedBy (t.followedBy (state.transform)).getSmallestIntegerContainer());
}

bool RecordingContext::clipRegionIntersects (const juce::Rectangle<int>& r)
{
    return state.clip.intersectsRectangle (toDevice (r));
}

juce::Rectangle<int> RecordingContext::getClipBounds() const
{
    // Callers expect the bounds in their own coordinates, so the device clip is mapped back
    // through the inverse transform. Rounding outwards keeps partly covered units inside: a device
    // width of 5 under a scale of 2 is 2.5 units and is reported as 3.
    return state.clip.getBounds().toFloat().transformedBy (state.transform.inverted()).getSmallestIntegerContainer();
}

bool RecordingContext::isClipEmpty() const
{
    return state.clip.isEmpty();
}

//==============================================================================
void RecordingContext::saveState()
{
    savedStates.push_back (state);
}

void RecordingContext::restoreState()
{
    // A restore without a matching save leaves the state alone; back() and pop_back() on an empty
    // vector are undefined.
    if (savedStates.empty())
        return;

    state = savedStates.back();
    savedStates.pop_back();
}

void RecordingContext::beginTransparencyLayer (float layerOpacity)
{
    // The entry is recorded before the state is saved, and endTransparencyLayer() restores before
    // it records. With balanced saves inside the layer, both entries thus carry the state from
    // outside it, whatever the layer's content changed.
    record (DrawCall::Kind::beginLayer).opacity = layerOpacity;
    saveState();
}

void RecordingContext::endTransparencyLayer()
{
    restoreState();
    record (DrawCall::Kind::endLayer);
}

void RecordingContext::setFill (const juce::FillType& newFill)
{
    state.fill = newFill;
}

void RecordingContext::setOpacity (float newOpacity)
{
    // Replaces the opacity and does not multiply it: setting 0.5 twice leaves 0.5.
    state.fill.setOpacity (newOpacity);
}

juce::FillType RecordingContext::fillInDeviceSpace() const
{
    // Works on a copy, so the current fill keeps its user-space geometry. If the state itself were
    // changed, each recorded call would transform it once more.
    auto fill = state.fill;
    const auto toDeviceSpace = fill.transform.followedBy (state.transform);

    if (fill.isGradient())
    {
        auto gradient = *fill.gradient;
        gradient.point1 = gradient.point1.transformedBy (toDeviceSpace);
        gradient.point2 = gradient.point2.transformedBy (toDeviceSpace);

        // The new fill starts with an identity transform, because the mapping is already in the
        // two points. Its opacity starts at full as well and has to be carried over.
        juce::FillType deviceFill (gradient);
        deviceFill.setOpacity (fill.getOpacity());
        return deviceFill;
    }

    // An image has no points to move, so its whole mapping to device space goes into the fill's
    // transform. A plain colour passes through unchanged.
    if (fill.isTiledImage())
        fill.transform = toDeviceSpace;

    return fill;
}

DrawCall& RecordingContext::record (DrawCall::Kind kind)
{
    // The reference returned is valid only until the next entry is added, since the vector may
    // move its contents. Callers finish filling in one entry before they record another.
    auto& call = calls.emplace_back();
    call.kind = kind;
    call.fill = fillInDeviceSpace();
    call.transform = state.transform;
    call.clip = state.clip.getBounds();
    call.font = state.font;
    return call;
}

//==============================================================================
void RecordingContext::fillAll()
{
    // The clip is already in device space and must not pass through toDevice().
    record (DrawCall::Kind::fillAll).area = state.clip.getBounds().toFloat();
}

void RecordingContext::fillRect (const juce::Rectangle<int>& r, bool)
{
    // The conversion to float selects the exact overload of toDevice(); the integer one would
    // round outwards. At a scale of 0.5, a width of 3 is recorded as 1.5.
    record (DrawCall::Kind::fillRect).area = toDevice (r.toFloat());
}

void RecordingContext::fillRect (const juce::Rectangle<float>& r)
{
    record (DrawCall::Kind::fillRect).area = toDevice (r);
}

void RecordingContext::fillRectList (const juce::RectangleList<float>& list)
{
    auto& call = record (DrawCall::Kind::fillRectList);

    // Rectangles that touch or overlap stay separate entries, so a test sees the pieces as they
    // were passed.
    for (const auto& r : list)
        call.rectangles.addWithoutMerging (toDevice (r));

    call.area = call.rectangles.getBounds();
}

void RecordingContext::fillPath (const juce::Path& path, const juce::AffineTransform& t)
{
    auto& call = record (DrawCall::Kind::fillPath);
    call.path = transformed (path, t.followedBy (state.transform));
    call.area = call.path.getBounds();
}

void RecordingContext::drawRect (const juce::Rectangle<float>& r, float lineThickness)
{
    auto& call = record (DrawCall::Kind::drawRect);
    call.area = toDevice (r);
    // The thickness is stored as passed, here and in the other outline and line calls: 2 under a
    // scale of 3 is recorded as 2, while the area is scaled.
    call.thickness = lineThickness;
}

void RecordingContext::strokePath (const juce::Path& path, const juce::PathStrokeType& strokeType, const juce::AffineTransform& t)
{
    auto& call = record (DrawCall::Kind::strokePath);
    call.path = transformed (path, t.followedBy (state.transform));
    // These are the bounds of the centre line, without the stroke's width. A horizontal line
    // stroked 4 wide has an area of height 0.
    call.area = call.path.getBounds();
    call.stroke = strokeType;
    call.thickness = strokeType.getStrokeThickness();
}

void RecordingContext::drawImage (const juce::Image& image, const juce::AffineTransform& t)
{
    auto& call = record (DrawCall::Kind::image);
    call.image = image;
    call.area = image.getBounds().toFloat().transformedBy (t.followedBy (state.transform));
}

void RecordingContext::drawLine (const juce::Line<float>& line)
{
    drawLineWithThickness (line, 1.0f);
}

void RecordingContext::drawLineWithThickness (const juce::Line<float>& line, float lineThickness)
{
    auto& call = record (DrawCall::Kind::line);
    call.line = transformed (line, state.transform);
    call.thickness = lineThickness;
}

void RecordingContext::drawRoundedRectangle (const juce::Rectangle<float>& r, float cornerSize, float lineThickness)
{
    auto& call = record (DrawCall::Kind::drawRoundedRect);
    call.area = toDevice (r);
    call.cornerSize = cornerSize;
    call.thickness = lineThickness;
}

void RecordingContext::fillRoundedRectangle (const juce::Rectangle<float>& r, float cornerSize)
{
    auto& call = record (DrawCall::Kind::fillRoundedRect);
    call.area = toDevice (r);
    call.cornerSize = cornerSize;
}

void RecordingContext::drawEllipse (const juce::Rectangle<float>& area, float lineThickness)
{
    auto& call = record (DrawCall::Kind::drawEllipse);
    call.area = toDevice (area);
    call.thickness = lineThickness;
}

void RecordingContext::fillEllipse (const juce::Rectangle<float>& area)
{
    record (DrawCall::Kind::fillEllipse).area = toDevice (area);
}

//==============================================================================
void RecordingContext::setFont (const juce::Font& newFont)
{
    state.font = newFont;
}

const juce::Font& RecordingContext::getFont()
{
    return state.font;
}

void RecordingContext::drawGlyphs (juce::Span<const juce::uint16> glyphNumbers,
                                   juce::Span<const juce::Point<float>> positions,
                                   const juce::AffineTransform& t)
{
    const auto toDeviceSpace = t.followedBy (state.transform);
    auto& call = record (DrawCall::Kind::text);

    // Glyphs and positions are copied in the order given, so equal indexes belong together.
    call.glyphs.assign (glyphNumbers.begin(), glyphNumbers.end());

    for (const auto& p : positions)
        call.glyphPositions.push_back (p.transformedBy (toDeviceSpace));

    call.text = decode (state.font, glyphNumbers);
}

juce::String RecordingContext::decode (const juce::Font& font, juce::Span<const juce::uint16> glyphNumbers)
{
    const auto typeface = font.getTypefacePtr();
    juce::String text;

    // Without a typeface nothing can be decoded, so each glyph becomes one '?' and the text still
    // shows how many were drawn.
    if (typeface == nullptr)
    {
        for (size_t i = 0; i < glyphNumbers.size(); ++i)
            text << juce::String::charToString (unknownCharacter);

        return text;
    }

    // Looking up a new typeface creates an empty entry, and its null typeface field shows that the
    // map has yet to be built.
    auto& map = characterMaps[typeface.get()];

    if (map.typeface == nullptr)
    {
        // Holding the typeface keeps it alive as long as its map. The key is its bare address,
        // which could otherwise be reused by another typeface that would then find the wrong
        // characters.
        map.typeface = typeface;

        // Characters without a glyph are skipped. Where two share one, emplace() keeps the first,
        // so the lower code wins: a glyph common to 'I' and 'l' reads 'I'.
        for (auto c = firstPrintable; c <= lastPrintable; ++c)
            if (const auto glyph = typeface->getNominalGlyphForCodepoint (c))
                map.characters.emplace (*glyph, c);
    }

    // Each glyph gives one character. A ligature that no single printable character maps to
    // becomes one '?', which makes the text shorter than the string that was drawn.
    for (const auto glyph : glyphNumbers)
    {
        const auto found = map.characters.find (glyph);
        text << juce::String::charToString (found != map.characters.end() ? found->second : unknownCharacter);
    }

    return text;
}

//==============================================================================
std::vector<DrawCall> recordPaint (juce::Component& component)
{
    // The component's own bounds, starting at (0, 0), become the device area, so recorded
    // positions are relative to its top left corner.
    RecordingContext context { component.getLocalBounds() };
    juce::Graphics g { context };
    component.paint (g);
    return context.getCalls();
}

std::vector<DrawCall> recordPaintWithChildren (juce::Component& component)
{
    RecordingContext context { component.getLocalBounds() };
    juce::Graphics g { context };
    // Passing true ignores the component's own alpha level, so a translucent component is recorded
    // without a layer around it.
    component.paintEntireComponent (g, true);
    return context.getCalls();
}

} // namespace vantore::test

//==============================================================================
namespace juce
{
// These overloads sit in the framework's namespace because GoogleTest finds PrintTo() by
// argument-dependent lookup, which searches the namespace of the printed type.
void PrintTo (const Colour& colour, std::ostream* os)
{
    *os << vantore::test::hex (colour);
}

void PrintTo (const Rectangle<int>& r, std::ostream* os)
{
    *os << vantore::test::format (r.toFloat());
}

void PrintTo (const Rectangle<float>& r, std::ostream* os)
{
    *os << vantore::test::format (r);
}

void PrintTo (const Point<float>& p, std::ostream* os)
{
    *os << vantore::test::format (p);
}

void PrintTo (const Line<float>& l, std::ostream* os)
{
    *os << vantore::test::format (l);
}

void PrintTo (const Font& font, std::ostream* os)
{
    *os << vantore::test::format (font);
}
} // namespace juce
