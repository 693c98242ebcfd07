#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace vantore::host
{

/** The 60 bytes that the JUCE client appends to the processor's own state:
    eight zero bytes, a "JUCEPrivateData" value tree holding the bypass switch
    (29 bytes), that tree's length as a little-endian 64-bit integer and the 15
    characters "JUCEPrivateData". */
std::vector<std::uint8_t> clientTrailer (bool bypassed);

/** Success if the chunk ends in the client's trailer with that bypass state;
    otherwise the bytes that differ. */
testing::AssertionResult endsWithClientTrailer (const std::vector<std::uint8_t>& chunk, bool bypassed);

} // namespace vantore::host
