#pragma once

#include "parameter_changes.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstprocesscontext.h"

#include <vector>

namespace vantore::host
{

/** Everything a host hands to one processing call: one input and one output
    bus of 32-bit float channels, the parameter changes of both directions and a
    process context, wired into the ProcessData.

    Use: prepare (n) for each call, then fill input (ch) and add to
    inputChanges(), then pass data() to the component; afterwards read
    output (ch). A test may change data() after prepare to pass what a
    misbehaving host would, such as null channel pointers.
*/
class ProcessBlock final
{
public:
    ProcessBlock (int numChannels, int maxSamples, double sampleRate);

    ProcessBlock (const ProcessBlock&) = delete;
    ProcessBlock& operator= (const ProcessBlock&) = delete;

    /** Starts a new call of numSamples (at most maxSamples): points the data at
        the buffers again, clears both change lists and fills the outputs with
        NaN, so that a sample the plug-in did not write shows. The inputs keep
        what they hold. */
    Steinberg::Vst::ProcessData& prepare (int numSamples);

    Steinberg::Vst::ProcessData& data() noexcept { return processData; }
    Steinberg::Vst::ProcessContext& context() noexcept { return processContext; }

    float* input (int channel);
    const std::vector<float>& output (int channel) const;

    ParameterChanges& inputChanges() noexcept { return inputParameterChanges; }

    /** What the plug-in reported back from the last call. */
    ParameterChanges& outputChanges() noexcept { return outputParameterChanges; }

    int numChannels() const noexcept { return static_cast<int> (inputs.size()); }

private:
    int capacity;
    std::vector<std::vector<float>> inputs, outputs;
    std::vector<float*> inputPointers, outputPointers;
    Steinberg::Vst::AudioBusBuffers inputBus {}, outputBus {};
    ParameterChanges inputParameterChanges, outputParameterChanges;
    Steinberg::Vst::ProcessContext processContext {};
    Steinberg::Vst::ProcessData processData {};
};

} // namespace vantore::host
