#pragma once

#include <juce_graphics/juce_graphics.h>

namespace vantore::test::colours
{

// The plug-in's palette written out again, so that drawing tests check the
// code's colours against the values themselves rather than against its own
// constants.
inline const juce::Colour accent { 0xff4dd0e1 };
inline const juce::Colour lightAccent { 0xff6ad7e6 };
inline const juce::Colour windowBackground { 0xff2d2d30 };
inline const juce::Colour panel { 0xff1e1e20 };
inline const juce::Colour border { 0xff404040 };
inline const juce::Colour shadow { 0xff1a1a1c };
inline const juce::Colour headerHighlight { 0xff3a3a3d };
inline const juce::Colour white { 0xffffffff };

} // namespace vantore::test::colours
