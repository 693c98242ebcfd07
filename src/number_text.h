#pragma once

#include <juce_core/juce_core.h>

#include <charconv>
#include <iterator>

namespace vantore
{

/** The value in fixed-point notation with one digit after a point, whatever
    locale the host has made global: a stream-based formatter, as juce::String's
    own number constructor is, follows a global C++ locale and may write a comma.
*/
inline juce::String oneDecimal (double value)
{
    char text[64];
    const auto result = std::to_chars (std::begin (text), std::end (text), value, std::chars_format::fixed, 1);
    return juce::String (text, static_cast<size_t> (result.ptr - text));
}

} // namespace vantore
