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
    file.deleteFile();

    juce::FileOutputStream stream (file);

    if (! stream.openedOk() || ! juce::PNGImageFormat().writeImageToStream (image, stream))
        return {};

    return file;
}

} // namespace vantore::test
