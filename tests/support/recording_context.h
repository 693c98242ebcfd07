#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <ostream>
#include <vector>

namespace vantore::test
{

/** One drawing operation as it reached the low-level context.

    All geometry is in the context's device space: the origins and transforms that
    were in force (component offsets, Graphics::addTransform) and a transform passed
    with the call itself are already applied. Rectangles stay exact under
    translations and scales; under a rotation an area is the bounding box of the
    transformed shape, while paths, lines and glyph positions are transformed exactly.
*/
struct DrawCall
{
    enum class Kind
    {
        fillAll,            // area = the clip bounds that were filled
        fillRect,           // area
        fillRectList,       // rectangles, area = their bounds
        drawRect,           // area, thickness
        fillPath,           // path, area = its bounds
        strokePath,         // path (the centre line), stroke, thickness, area = the path's bounds
        line,               // line, thickness (a line drawn without one is 1 pixel wide)
        fillRoundedRect,    // area, cornerSize
        drawRoundedRect,    // area, cornerSize, thickness
        fillEllipse,        // area
        drawEllipse,        // area, thickness
        image,              // image, area = the image's bounds as drawn
        text,               // text, glyphs, glyphPositions (baseline origins), font
        beginLayer,         // opacity
        endLayer
    };

    Kind kind = Kind::fillAll;

    /** The current fill: a colour (with the current opacity as its alpha), or a
        gradient or image whose geometry is in device space.
    */
    juce::FillType fill;

    juce::Rectangle<float> area;
    juce::RectangleList<float> rectangles;
    juce::Line<float> line;
    float thickness = 0.0f;
    float cornerSize = 0.0f;
    float opacity = 1.0f;
    juce::Path path;
    juce::PathStrokeType stroke { 0.0f };

    juce::Font font { juce::FontOptions() };

    /** The characters behind the glyphs, decoded through the font's own character
        map for printable ASCII; a glyph that no such character maps to reads '?'.
    */
    juce::String text;
    std::vector<juce::uint16> glyphs;
    std::vector<juce::Point<float>> glyphPositions;

    juce::Image image;

    /** The context's user-to-device transform when the call was made. */
    juce::AffineTransform transform;

    /** The clip region's bounds in device space when the call was made. */
    juce::Rectangle<int> clip;

    /** The fill's colour; only meaningful when the fill is a plain colour. */
    juce::Colour colour() const { return fill.colour; }

    /** The fill's gradient in device space, or nullptr for other fills. */
    const juce::ColourGradient* gradient() const { return fill.gradient.get(); }
};

const char* toString (DrawCall::Kind);
std::ostream& operator<< (std::ostream&, DrawCall::Kind);
std::ostream& operator<< (std::ostream&, const DrawCall&);

/** Formats every call on its own line, for failure messages. */
std::string describe (const std::vector<DrawCall>&);

//==============================================================================
/** A graphics context that draws nothing and records every drawing call.

    Wrap it in a juce::Graphics and paint into it:

        RecordingContext context { { 0, 0, 404, 255 } };
        juce::Graphics g { context };
        editor.paint (g);
        const auto& calls = context.getCalls();

    or use recordPaint() / recordPaintWithChildren(). The clip region is tracked as
    rectangles, so components that skip work outside the clip behave as they do on
    screen; a path or image clip is approximated by its bounds.
*/
class RecordingContext final : public juce::LowLevelGraphicsContext
{
public:
    explicit RecordingContext (juce::Rectangle<int> deviceArea);

    const std::vector<DrawCall>& getCalls() const noexcept { return calls; }
    std::vector<DrawCall> getCalls (DrawCall::Kind) const;

    /** The first text call that shows exactly this text, or nullptr. */
    const DrawCall* findText (const juce::String&) const;

    void clear() { calls.clear(); }

    //==============================================================================
    bool isVectorDevice() const override { return false; }

    void setOrigin (juce::Point<int>) override;
    void addTransform (const juce::AffineTransform&) override;
    float getPhysicalPixelScaleFactor() const override;

    bool clipToRectangle (const juce::Rectangle<int>&) override;
    bool clipToRectangleList (const juce::RectangleList<int>&) override;
    void excludeClipRectangle (const juce::Rectangle<int>&) override;
    void clipToPath (const juce::Path&, const juce::AffineTransform&) override;
    void clipToImageAlpha (const juce::Image&, const juce::AffineTransform&) override;
    bool clipRegionIntersects (const juce::Rectangle<int>&) override;
    juce::Rectangle<int> getClipBounds() const override;
    bool isClipEmpty() const override;

    void saveState() override;
    void restoreState() override;
    void beginTransparencyLayer (float opacity) override;
    void endTransparencyLayer() override;

    void setFill (const juce::FillType&) override;
    void setOpacity (float) override;
    void setInterpolationQuality (juce::Graphics::ResamplingQuality) override {}

    void fillAll() override;
    void fillRect (const juce::Rectangle<int>&, bool replaceExistingContents) override;
    void fillRect (const juce::Rectangle<float>&) override;
    void fillRectList (const juce::RectangleList<float>&) override;
    void fillPath (const juce::Path&, const juce::AffineTransform&) override;
    void drawRect (const juce::Rectangle<float>&, float lineThickness) override;
    void strokePath (const juce::Path&, const juce::PathStrokeType&, const juce::AffineTransform&) override;
    void drawImage (const juce::Image&, const juce::AffineTransform&) override;
    void drawLine (const juce::Line<float>&) override;
    void drawLineWithThickness (const juce::Line<float>&, float lineThickness) override;
    void drawRoundedRectangle (const juce::Rectangle<float>&, float cornerSize, float lineThickness) override;
    void fillRoundedRectangle (const juce::Rectangle<float>&, float cornerSize) override;
    void drawEllipse (const juce::Rectangle<float>&, float lineThickness) override;
    void fillEllipse (const juce::Rectangle<float>&) override;

    void setFont (const juce::Font&) override;
    const juce::Font& getFont() override;
    void drawGlyphs (juce::Span<const juce::uint16>,
                     juce::Span<const juce::Point<float>>,
                     const juce::AffineTransform&) override;

    uint64_t getFrameId() const override { return 0; }

private:
    struct State
    {
        juce::AffineTransform transform;
        juce::RectangleList<int> clip;
        juce::FillType fill;
        juce::Font font { juce::FontOptions() };
    };

    DrawCall& record (DrawCall::Kind);
    juce::Rectangle<float> toDevice (juce::Rectangle<float>) const;
    juce::Rectangle<int> toDevice (juce::Rectangle<int>) const;
    juce::FillType fillInDeviceSpace() const;
    juce::String decode (const juce::Font&, juce::Span<const juce::uint16>);

    State state;
    std::vector<State> savedStates;
    std::vector<DrawCall> calls;

    struct CharacterMap
    {
        juce::Typeface::Ptr typeface;
        std::map<juce::uint32, juce::juce_wchar> characters;
    };

    // One glyph-to-character map per typeface that drew text.
    std::map<const juce::Typeface*, CharacterMap> characterMaps;
};

//==============================================================================
/** Records what the component's own paint() draws, without its children. */
std::vector<DrawCall> recordPaint (juce::Component&);

/** Records the component and all its visible children, as a window paints them. */
std::vector<DrawCall> recordPaintWithChildren (juce::Component&);

} // namespace vantore::test

//==============================================================================
// Readable values in GoogleTest's messages for the framework types that tests compare.
namespace juce
{
void PrintTo (const Colour&, std::ostream*);
void PrintTo (const Rectangle<int>&, std::ostream*);
void PrintTo (const Rectangle<float>&, std::ostream*);
void PrintTo (const Point<float>&, std::ostream*);
void PrintTo (const Line<float>&, std::ostream*);
void PrintTo (const Font&, std::ostream*);
} // namespace juce
