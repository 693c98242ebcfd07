#pragma once

#include "pluginterfaces/vst/vsttypes.h"

#include <cstdint>
#include <string_view>

namespace vantore::host::ids
{

/** The host ID that the JUCE client gives one of the processor's own parameters:
    the framework's 32-bit string hash of the parameter's ID text
    (h = 31 h + c over its characters) with the top bit cleared, which keeps it
    out of the ID range that VST3 reserves for hosts. */
constexpr Steinberg::Vst::ParamID hashed (std::string_view idText)
{
    std::uint32_t hash = 0;

    for (const auto c : idText)
        hash = 31u * hash + static_cast<unsigned char> (c);

    return hash & 0x7fffffffu;
}

inline constexpr auto sourceFrequency = hashed ("source-a4-frequency");
inline constexpr auto targetFrequency = hashed ("target-a4-frequency");
inline constexpr auto volume = hashed ("volume-db");

// The client's own parameters carry fixed IDs: four-character codes.
inline constexpr Steinberg::Vst::ParamID bypass = 0x62797073;  // 'byps'
inline constexpr Steinberg::Vst::ParamID program = 0x70727374; // 'prst'

} // namespace vantore::host::ids
