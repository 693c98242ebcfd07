#pragma once

#include "pluginterfaces/base/funknownimpl.h"
#include "pluginterfaces/base/ibstream.h"

#include <cstdint>
#include <vector>

namespace vantore::host
{

/** A host's in-memory stream for component and controller state. Like the
    streams of most hosts it also tells its size (ISizeableStream), which is the
    path the JUCE client prefers when it reads a state.

    Owned by the caller; the plug-in only holds it for the length of a call.
*/
class MemoryStream final : public Steinberg::U::ImplementsNonDestroyable<
                               Steinberg::U::Directly<Steinberg::IBStream, Steinberg::ISizeableStream>>
{
public:
    MemoryStream() = default;
    explicit MemoryStream (std::vector<std::uint8_t> initialBytes);

    const std::vector<std::uint8_t>& bytes() const noexcept { return data; }

    Steinberg::tresult PLUGIN_API read (void* buffer, Steinberg::int32 numBytes, Steinberg::int32* numBytesRead) override;
    Steinberg::tresult PLUGIN_API write (void* buffer, Steinberg::int32 numBytes, Steinberg::int32* numBytesWritten) override;
    Steinberg::tresult PLUGIN_API seek (Steinberg::int64 pos, Steinberg::int32 mode, Steinberg::int64* result) override;
    Steinberg::tresult PLUGIN_API tell (Steinberg::int64* pos) override;

    Steinberg::tresult PLUGIN_API getStreamSize (Steinberg::int64& size) override;
    Steinberg::tresult PLUGIN_API setStreamSize (Steinberg::int64 size) override;

private:
    std::vector<std::uint8_t> data;
    std::size_t cursor = 0;
};

} // namespace vantore::host
