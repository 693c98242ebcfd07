#pragma once

#include "processor.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace vantore::test
{

/** Saved states and payloads as the tests build and compare them. */
using Bytes = std::vector<uint8_t>;

Bytes bytesOf (const juce::MemoryBlock& block);

/** What the processor's getStateInformation writes. */
Bytes stateOf (Processor& processor);

void restore (Processor& processor, const Bytes& blob);

/** A tree in the framework's value-tree stream form, uncompressed. */
Bytes serialise (const juce::ValueTree& tree);

/** The payload compressed, with windowBits as zlib takes them: 15 for a zlib
    stream (the plug-in's own form), 31 for gzip, -15 for raw deflate. */
Bytes compress (const Bytes& payload, int windowBits = 15);

/** A "PARAM" child with the given "id", and the "value" unless it is void. */
juce::ValueTree param (const char* id, const juce::var& value);

/** A root of the given type holding the children in order. */
juce::ValueTree paramsTree (std::initializer_list<juce::ValueTree> children, const char* type = "PARAMS");

} // namespace vantore::test
