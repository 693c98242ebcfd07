#pragma once

#include "plugin_instance.h"
#include "process_block.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace vantore::host
{

/** A continuous signal fed through a plug-in that is processing, block by
    block of the set-up's maximum size, with everything that went in and came
    out kept from the first sample on.

    The blocks are processed on a thread of their own, as a host's audio thread
    would: the JUCE client treats a parameter change that the processor makes
    differently on the message thread (it tells the host at once through the
    controller) and elsewhere (it returns the change with the block).
*/
class SignalRun final
{
public:
    /** The input sample of a channel at an index counted from the run's start. */
    using Source = std::function<float (int channel, std::int64_t n)>;

    /** Adds the parameter changes that go with one block. */
    using Changes = std::function<void (ParameterChanges&)>;

    SignalRun (PluginInstance& plugin, const ProcessingSetup& setup, Source source);

    /** Processes the next numSamples on an audio thread and waits for it; the
        changes go with the first of these blocks. */
    testing::AssertionResult run (std::int64_t numSamples, const Changes& changes = {});

    testing::AssertionResult runSeconds (double seconds, const Changes& changes = {});

    const std::vector<float>& input (int channel) const { return inputs.at (static_cast<std::size_t> (channel)); }
    const std::vector<float>& output (int channel) const { return outputs.at (static_cast<std::size_t> (channel)); }

    /** Samples processed so far: the index of the next one. */
    std::int64_t position() const noexcept { return static_cast<std::int64_t> (outputs.front().size()); }

    /** What the plug-in reported back with the last block. */
    ParameterChanges& lastOutputChanges() noexcept { return block.outputChanges(); }

    int numChannels() const noexcept { return static_cast<int> (outputs.size()); }
    double sampleRate() const noexcept { return setup.sampleRate; }

private:
    testing::AssertionResult processBlocks (std::int64_t numSamples, const Changes& changes);
    testing::AssertionResult processBlock (int numSamples, const Changes& changes);

    PluginInstance& plugin;
    ProcessingSetup setup;
    Source source;
    ProcessBlock block;
    std::vector<std::vector<float>> inputs, outputs;
};

} // namespace vantore::host
