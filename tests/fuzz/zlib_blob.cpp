/*
 * Wraps zlib's one-call compression and decompression in byte vectors; a failed compression yields
 * an empty vector, a useless inflation an empty optional.
 */
#include "zlib_blob.h"

#include <zlib.h>

namespace vantore::fuzz
{

Bytes deflateToZlib (const uint8_t* payload, size_t size, int level)
{
    auto bound = compressBound (static_cast<uLong> (size));
    Bytes blob (bound);

    if (compress2 (blob.data(), &bound, payload, static_cast<uLong> (size), level) != Z_OK)
        return {};

    blob.resize (bound);
    return blob;
}

std::optional<Bytes> inflateFromZlib (const uint8_t* blob, size_t size, size_t limit)
{
    z_stream stream {};

    if (inflateInit (&stream) != Z_OK)
        return std::nullopt;

    // The spare byte tells an exact fit from an overflow: with a limit of 4, a payload of 5 bytes
    // or more fills all 5 and is refused below.
    Bytes payload (limit + 1);
    stream.next_in = const_cast<Bytef*> (blob);
    stream.avail_in = static_cast<uInt> (size);
    stream.next_out = payload.data();
    stream.avail_out = static_cast<uInt> (payload.size());

    // Whatever the outcome, the bytes produced so far are the readable part.
    inflate (&stream, Z_FINISH);
    payload.resize (payload.size() - stream.avail_out);
    inflateEnd (&stream);

    if (payload.empty() || payload.size() > limit)
        return std::nullopt;

    return payload;
}

} // namespace vantore::fuzz
