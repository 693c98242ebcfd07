/*
 * Paints a component off screen, stores a picture as a PNG and compares colours channel by
 * channel. A test can pass the image from the renderer to the writer, which puts it in a folder
 * fixed at build time by a macro, and can check its pixels against expected colours.
 */
#include "render.h"

namespace vantore::test
{

juce::Image renderWithSoftwareRenderer (juce::Component& component)
{
    juce::Image image (juce::Image::ARGB, component.getWidth(), component.getHeight(), true, juce::SoftwareImageType());

    {
        juce::LowLevelGraphicsSoftwareRenderer renderer (image);
        juce::Graphics g (renderer);
        component.paintEntireComponent (g, true);
    }

    return image;
}

juce::File getRenderFolder()
{
    return juce::File (VANTORE_RENDER_DIR);
}

juce::File writePng (const juce::Image& image, const juce::String& name)
{
    const auto folder = getRenderFolder();

    if (! folder.createDirectory())
        return {};

    const auto file = folder.getChildFile (name + ".png");
    // FileOutputStream appends to a file that exists, so an earlier picture has to go first.
    file.deleteFile();

    juce::FileOutputStream stream (file);

    if (! stream.openedOk() || ! juce::PNGImageFormat().writeImageToStream (image, stream))
        return {};

    return file;
}

::testing::AssertionResult isCloseTo (juce::Colour actual, juce::Colour expected, int tolerance)
{
    // The bound is inclusive: 100 against 103 passes with a tolerance of 3.
    const auto near = [tolerance] (juce::uint8 a, juce::uint8 b) { return std::abs ((int) a - (int) b) <= tolerance; };

    if (near (actual.getAlpha(), expected.getAlpha()) && near (actual.getRed(), expected.getRed())
        && near (actual.getGreen(), expected.getGreen()) && near (actual.getBlue(), expected.getBlue()))
        return ::testing::AssertionSuccess();

    return ::testing::AssertionFailure() << actual.toDisplayString (true) << " is not within " << tolerance
                                         << " of " << expected.toDisplayString (true);
}

} // namespace vantore::test
