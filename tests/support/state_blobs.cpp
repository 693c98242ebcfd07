/*
 * Turns processor states and value trees into plain byte vectors and hands such bytes back to a
 * processor. A test can build a tree of parameters, serialise it, compress it and restore the
 * result, or compare it with a saved state.
 */
#include "state_blobs.h"

namespace vantore::test
{

Bytes bytesOf (const juce::MemoryBlock& block)
{
    const auto* data = static_cast<const uint8_t*> (block.getData());
    return { data, data + block.getSize() };
}

Bytes stateOf (Processor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return bytesOf (block);
}

void restore (Processor& processor, const Bytes& blob)
{
    processor.setStateInformation (blob.data(), static_cast<int> (blob.size()));
}

Bytes serialise (const juce::ValueTree& tree)
{
    juce::MemoryOutputStream out;
    tree.writeToStream (out);
    return bytesOf (out.getMemoryBlock());
}

Bytes compress (const Bytes& payload, int windowBits)
{
    constexpr int defaultLevel = -1;
    juce::MemoryOutputStream out;
    {
        juce::GZIPCompressorOutputStream zlib (out, defaultLevel, windowBits);
        zlib.write (payload.data(), payload.size());
        // Flushing this stream ends it and writes its trailing bytes, so out must not be read
        // earlier.
        zlib.flush();
    }
    return bytesOf (out.getMemoryBlock());
}

juce::ValueTree param (const char* id, const juce::var& value)
{
    juce::ValueTree child ("PARAM");
    child.setProperty ("id", id, nullptr);

    if (! value.isVoid())
        child.setProperty ("value", value, nullptr);

    return child;
}

// The trees are shared handles, so the root takes the caller's own nodes, not copies.
juce::ValueTree paramsTree (std::initializer_list<juce::ValueTree> children, const char* type)
{
    juce::ValueTree root (type);

    for (const auto& child : children)
        root.appendChild (child, nullptr);

    return root;
}

} // namespace vantore::test
