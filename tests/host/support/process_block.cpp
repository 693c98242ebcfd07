/*
 * Owns the buffers of a processing call and wires them into the SDK's structures. The constructor
 * allocates for the largest block, and prepare then rebuilds the bus and process data before each
 * call without resizing the audio buffers. The structures hold raw pointers into this object's
 * members, so they are valid only while it lives.
 */
#include "process_block.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace vantore::host
{

using namespace Steinberg;

ProcessBlock::ProcessBlock (int channels, int maxSamples, double sampleRate)
    : capacity (maxSamples),
      inputs (static_cast<std::size_t> (channels), std::vector<float> (static_cast<std::size_t> (maxSamples), 0.0f)),
      outputs (inputs),
      inputPointers (static_cast<std::size_t> (channels)),
      outputPointers (static_cast<std::size_t> (channels))
{
    processContext.sampleRate = sampleRate;
}

Vst::ProcessData& ProcessBlock::prepare (int numSamples)
{
    if (numSamples < 0 || numSamples > capacity)
        throw std::invalid_argument ("ProcessBlock::prepare: block length outside the buffers");

    for (std::size_t ch = 0; ch < inputs.size(); ++ch)
    {
        inputPointers[ch] = inputs[ch].data();
        outputPointers[ch] = outputs[ch].data();
        // Fills the whole capacity, not just numSamples, so samples behind a short block hold NaN
        // as well.
        std::fill (outputs[ch].begin(), outputs[ch].end(), std::numeric_limits<float>::quiet_NaN());
    }

    inputBus = {};
    inputBus.numChannels = numChannels();
    inputBus.channelBuffers32 = inputPointers.data();

    outputBus = {};
    outputBus.numChannels = numChannels();
    outputBus.channelBuffers32 = outputPointers.data();

    inputParameterChanges.clear();
    outputParameterChanges.clear();

    // Starting from an empty structure drops whatever a test changed in it for the previous call.
    processData = {};
    processData.processMode = Vst::kRealtime;
    processData.symbolicSampleSize = Vst::kSample32;
    processData.numSamples = numSamples;
    processData.numInputs = 1;
    processData.numOutputs = 1;
    processData.inputs = &inputBus;
    processData.outputs = &outputBus;
    processData.inputParameterChanges = &inputParameterChanges;
    processData.outputParameterChanges = &outputParameterChanges;
    processData.processContext = &processContext;
    return processData;
}

float* ProcessBlock::input (int channel)
{
    // The bounds check throws std::out_of_range for a bad channel; a negative one becomes a huge
    // index and throws too.
    return inputs.at (static_cast<std::size_t> (channel)).data();
}

const std::vector<float>& ProcessBlock::output (int channel) const
{
    return outputs.at (static_cast<std::size_t> (channel));
}

} // namespace vantore::host
