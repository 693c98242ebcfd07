/*
 * Builds the expected trailer byte by byte and compares it with the tail of a saved chunk. The
 * comparison gets its bytes from the same builder, so the layout is set down in one place.
 * Differences are gathered over the whole trailer into the returned assertion.
 */
#include "state_chunk.h"

#include <iomanip>
#include <string_view>

namespace vantore::host
{

namespace
{
    constexpr std::string_view privateDataName = "JUCEPrivateData";
    constexpr std::uint8_t boolTrueMarker = 0x02, boolFalseMarker = 0x03;

    // A string_view carries no closing zero, so names inside the tree ask for one; the tag at the
    // very end goes without.
    void appendText (std::vector<std::uint8_t>& bytes, std::string_view text, bool terminated)
    {
        bytes.insert (bytes.end(), text.begin(), text.end());

        if (terminated)
            bytes.push_back (0);
    }
}

std::vector<std::uint8_t> clientTrailer (bool bypassed)
{
    std::vector<std::uint8_t> trailer (8, 0x00);
    const auto treeStart = trailer.size();

    appendText (trailer, privateDataName, true);
    trailer.push_back (0x01);   // one property,
    trailer.push_back (0x01);
    appendText (trailer, "Bypass", true);
    trailer.push_back (0x01);   // a var of one byte: the marker alone
    trailer.push_back (0x01);
    trailer.push_back (bypassed ? boolTrueMarker : boolFalseMarker);
    trailer.push_back (0x00);   // no children

    // Taken before the length is appended, so it covers the tree alone: 16 + 2 + 7 + 4 = 29,
    // stored as 0x1d and seven zero bytes.
    const auto treeSize = static_cast<std::uint64_t> (trailer.size() - treeStart);

    for (int shift = 0; shift < 64; shift += 8)
        trailer.push_back (static_cast<std::uint8_t> ((treeSize >> shift) & 0xff));

    appendText (trailer, privateDataName, false);
    return trailer;
}

testing::AssertionResult endsWithClientTrailer (const std::vector<std::uint8_t>& chunk, bool bypassed)
{
    const auto expected = clientTrailer (bypassed);

    if (chunk.size() < expected.size())
        return testing::AssertionFailure() << "chunk of " << chunk.size() << " bytes is shorter than the "
                                           << expected.size() << "-byte trailer";

    // The size check above keeps this unsigned subtraction from wrapping.
    const auto start = chunk.size() - expected.size();
    auto result = testing::AssertionSuccess();
    bool same = true;

    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        if (chunk[start + i] == expected[i])
            continue;

        // The first difference turns the success into a failure, later ones append to it. A chunk
        // with the opposite bypass state differs at index 35 alone.
        if (same)
            result = testing::AssertionFailure() << "trailer differs:";

        same = false;
        result << " [" << i << "] " << std::hex << std::setw (2) << std::setfill ('0') << static_cast<int> (chunk[start + i])
               << " not " << std::setw (2) << static_cast<int> (expected[i]) << std::dec;
    }

    return result;
}

} // namespace vantore::host
