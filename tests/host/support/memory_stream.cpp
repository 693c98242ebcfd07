/*
 * Keeps a byte vector and one cursor that reads, writes and seeks share. The cursor may stand
 * beyond the end: reads there yield nothing, and a write fills the gap with zeros. To read back
 * what was just written, seek to the start first.
 */
#include "memory_stream.h"

#include <algorithm>
#include <cstring>

namespace vantore::host
{

using namespace Steinberg;

MemoryStream::MemoryStream (std::vector<std::uint8_t> initialBytes)
    : data (std::move (initialBytes))
{
}

tresult PLUGIN_API MemoryStream::read (void* buffer, int32 numBytes, int32* numBytesRead)
{
    if (numBytes < 0 || (buffer == nullptr && numBytes > 0))
        return kInvalidArgument;

    // Clamping the cursor keeps the unsigned subtraction from wrapping: with 10 bytes and the
    // cursor at 15, available is 10 - 10 = 0. A read at the end still succeeds and reports 0
    // bytes.
    const auto available = data.size() - std::min (cursor, data.size());
    const auto count = std::min (static_cast<std::size_t> (numBytes), available);

    if (count > 0)
        std::memcpy (buffer, data.data() + cursor, count);

    cursor += count;

    if (numBytesRead != nullptr)
        *numBytesRead = static_cast<int32> (count);

    return kResultTrue;
}

tresult PLUGIN_API MemoryStream::write (void* buffer, int32 numBytes, int32* numBytesWritten)
{
    if (numBytes < 0 || (buffer == nullptr && numBytes > 0))
        return kInvalidArgument;

    const auto count = static_cast<std::size_t> (numBytes);

    // Writing 2 bytes at cursor 10 into 4 bytes of data grows it to 12, with bytes 4 to 9 zero.
    // Writes inside the data overwrite and keep the size.
    if (cursor + count > data.size())
        data.resize (cursor + count);

    if (count > 0)
        std::memcpy (data.data() + cursor, buffer, count);

    cursor += count;

    if (numBytesWritten != nullptr)
        *numBytesWritten = numBytes;

    return kResultTrue;
}

tresult PLUGIN_API MemoryStream::seek (int64 pos, int32 mode, int64* result)
{
    const auto base = [&]() -> int64
    {
        switch (mode)
        {
            case kIBSeekSet: return 0;
            case kIBSeekCur: return static_cast<int64> (cursor);
            case kIBSeekEnd: return static_cast<int64> (data.size());
            default:         return -1;
        }
    }();

    // A base of -1 marks an unknown mode. A refused seek leaves the cursor where it was.
    if (base < 0 || base + pos < 0)
        return kInvalidArgument;

    cursor = static_cast<std::size_t> (base + pos);

    if (result != nullptr)
        *result = static_cast<int64> (cursor);

    return kResultTrue;
}

tresult PLUGIN_API MemoryStream::tell (int64* pos)
{
    if (pos == nullptr)
        return kInvalidArgument;

    *pos = static_cast<int64> (cursor);
    return kResultTrue;
}

tresult PLUGIN_API MemoryStream::getStreamSize (int64& size)
{
    size = static_cast<int64> (data.size());
    return kResultTrue;
}

tresult PLUGIN_API MemoryStream::setStreamSize (int64 size)
{
    if (size < 0)
        return kInvalidArgument;

    // Growth adds zeros and shrinking drops the tail; the cursor stays put, even if it is now past
    // the end.
    data.resize (static_cast<std::size_t> (size));
    return kResultTrue;
}

} // namespace vantore::host
