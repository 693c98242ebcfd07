#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace vantore::fuzz
{

using Bytes = std::vector<uint8_t>;

/** zlib's default compression level, the one the plug-in's own states use. */
constexpr int defaultCompressionLevel = -1;

/** A zlib stream holding the payload, compressed at the given level (0 to 9). */
Bytes deflateToZlib (const uint8_t* payload, size_t size, int level = defaultCompressionLevel);

/** What a zlib stream inflates to, as far as it can be read: up to the end of
    the stream, or up to the point where it breaks off or turns corrupt.
    Nothing when no byte comes out or more than limit bytes would.
*/
std::optional<Bytes> inflateFromZlib (const uint8_t* blob, size_t size, size_t limit);

} // namespace vantore::fuzz
