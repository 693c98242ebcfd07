#include "processor.h"

#include "editor.h"
#include "number_text.h"
#include "state_reader.h"

#include <algorithm>
#include <cmath>

namespace vantore
{

namespace ids
{
    static const juce::String sourceFrequency { "source-a4-frequency" };
    static const juce::String targetFrequency { "target-a4-frequency" };
    static const juce::String volume { "volume-db" };

    static const juce::String* const parameters[] { &sourceFrequency, &targetFrequency, &volume };

    // The names the parameter tree gives the children and properties of its state.
    static const juce::Identifier param { "PARAM" }, id { "id" }, value { "value" };
}

namespace
{
    constexpr int parameterVersion = 1;
    constexpr double rampSeconds = 0.2;
    constexpr double constructionSampleRate = 44100.0;
    constexpr float decibelFloor = -100.0f;
    constexpr float decibelFactor = 0.05f;

    std::unique_ptr<juce::AudioParameterFloat> makeParameter (const juce::String& id,
                                                              const juce::String& name,
                                                              float start, float end, float defaultValue,
                                                              const juce::String& label,
                                                              std::function<juce::String (float, int)> toText)
    {
        return std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { id, parameterVersion },
                                                            name,
                                                            juce::NormalisableRange<float> { start, end, 0.1f, 1.0f },
                                                            defaultValue,
                                                            label,
                                                            juce::AudioProcessorParameter::genericParameter,
                                                            std::move (toText),
                                                            std::function<float (const juce::String&)>());
    }
}

/** 10^(dB / 20) in single precision; silence at or below the floor and for NaN. */
static float decibelsToGain (float decibels)
{
    if (decibels > decibelFloor)
        return std::pow (10.0f, decibels * decibelFactor);

    return 0.0f;
}

//==============================================================================
Processor::Processor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      params (*this, nullptr, juce::Identifier ("PARAMS"), createParams())
{
    sourceFrequency = params.getRawParameterValue (ids::sourceFrequency);
    targetFrequency = params.getRawParameterValue (ids::targetFrequency);
    jassert (sourceFrequency != nullptr && targetFrequency != nullptr);

    params.addParameterListener (ids::volume, this);
    gain.reset (constructionSampleRate, rampSeconds);
}

Processor::~Processor()
{
    params.removeParameterListener (ids::volume, this);
}

juce::AudioProcessorValueTreeState::ParameterLayout Processor::createParams()
{
    auto frequencyText = [] (float value, int) { return oneDecimal (static_cast<double> (value)); };
    auto volumeText = [] (float value, int) { return oneDecimal (static_cast<double> (value)) + " dB"; };

    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add (makeParameter (ids::sourceFrequency, "Source A4 Frequency", 380.0f, 460.0f, 440.0f, {}, frequencyText),
                makeParameter (ids::targetFrequency, "Target A4 Frequency", 380.0f, 460.0f, 432.0f, {}, frequencyText),
                makeParameter (ids::volume, "Volume", -60.0f, 12.0f, 0.0f, "dB", volumeText));
    return layout;
}

void Processor::parameterChanged (const juce::String& parameterID, float newValue)
{
    if (parameterID != ids::volume)
        return;

    targetGain.store (decibelsToGain (newValue));
}

//==============================================================================
const juce::String Processor::getName() const           { return "VanTore"; }
double Processor::getTailLengthSeconds() const          { return 0.0; }
bool Processor::acceptsMidi() const                     { return false; }
bool Processor::producesMidi() const                    { return false; }
bool Processor::hasEditor() const                       { return true; }

juce::AudioProcessorEditor* Processor::createEditor()
{
    return new Editor (*this);
}

bool Processor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto output = layouts.getMainOutputChannelSet();
    const auto input = layouts.getMainInputChannelSet();

    if (input != output)
        return false;

    return output == juce::AudioChannelSet::mono() || output == juce::AudioChannelSet::stereo();
}

//==============================================================================
void Processor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    const auto channels = juce::jmax (getTotalNumInputChannels(), getTotalNumOutputChannels());
    shifter.prepare (sampleRate, maximumExpectedSamplesPerBlock, channels);

    // The shifted signal lags its input by the shifter's fixed delay: tell the
    // host so that its delay compensation keeps this track in time, and delay
    // the bypassed signal by the same amount.
    setLatencySamples (shifter.getLatencySamples());
    bypassDelay.prepare (shifter.getLatencySamples(), channels);

    gain.reset (sampleRate, rampSeconds);
    gain.setTargetValue (decibelsToGain (params.getRawParameterValue (ids::volume)->load()));
}

void Processor::releaseResources()
{
    shifter.reset();
    bypassDelay.clear();
}

void Processor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const juce::ScopedNoDenormals noDenormals;

    clearOutputsWithoutInput (buffer);
    bypassDelay.process (buffer, false);

    const auto source = sourceFrequency->load();
    const auto target = targetFrequency->load();
    shifter.setPitchRatio (target / source);
    shifter.process (buffer);

    gain.setTargetValue (targetGain.load());
    applyGain (buffer);
}

void Processor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    clearOutputsWithoutInput (buffer);
    bypassDelay.process (buffer, true);
}

void Processor::clearOutputsWithoutInput (juce::AudioBuffer<float>& buffer)
{
    const auto n = buffer.getNumSamples();

    for (auto ch = getTotalNumInputChannels(); ch < getTotalNumOutputChannels(); ++ch)
        buffer.clear (ch, 0, n);
}

void Processor::applyGain (juce::AudioBuffer<float>& buffer)
{
    const auto n = buffer.getNumSamples();
    const auto channels = buffer.getNumChannels();
    auto* const* data = buffer.getArrayOfWritePointers();

    if (gain.isSmoothing())
    {
        // One ramp step per sample index, the same gain for every channel.
        for (int i = 0; i < n; ++i)
        {
            const auto g = gain.getNextValue();

            for (int ch = 0; ch < channels; ++ch)
                data[ch][i] *= g;
        }

        return;
    }

    const auto g = gain.getCurrentValue();

    for (int ch = 0; ch < channels; ++ch)
        juce::FloatVectorOperations::multiply (data[ch], g, n);
}

//==============================================================================
const std::vector<Tuning>& Tuning::factory()
{
    // Built inside the static's one-time initialisation, so two instances
    // created at once on different threads cannot both fill it.
    static const std::vector<Tuning> _factory {
        { "Modern to Verdi (440/432 Hz)", 440.0f, 432.0f },
        { "Modern to Classical (440/430 Hz)", 440.0f, 430.0f },
        { "Modern to Baroque (440/415 Hz)", 440.0f, 415.0f },
        { "High to Modern (444/440 Hz)", 444.0f, 440.0f },
        { "High to Verdi (444/432 Hz)", 444.0f, 432.0f },
        { "Classical to Modern (430/440 Hz)", 430.0f, 440.0f },
        { "Classical to Verdi (430/432 Hz)", 430.0f, 432.0f },
        { "Baroque to Modern (415/440 Hz)", 415.0f, 440.0f },
        { "Baroque to Verdi (415/432 Hz)", 415.0f, 432.0f },
        { "Verdi to Modern (432/440 Hz)", 432.0f, 440.0f },
    };

    return _factory;
}

int Processor::getNumPrograms()
{
    return static_cast<int> (Tuning::factory().size());
}

int Processor::getCurrentProgram()
{
    return currentProgram;
}

void Processor::setCurrentProgram (int index)
{
    const auto& presets = Tuning::factory();

    if (index < 0 || index >= static_cast<int> (presets.size()))
        return;

    const auto& preset = presets[static_cast<size_t> (index)];
    currentProgram = index;

    // The tree catches up with host automation and edits only on a timer; a
    // preset value that a stale tree already holds would otherwise be taken as
    // no change and leave the moved parameter where it was.
    params.copyState();

    auto source = params.getParameterAsValue (ids::sourceFrequency);
    auto target = params.getParameterAsValue (ids::targetFrequency);
    source = static_cast<double> (preset.sourceA4);
    target = static_cast<double> (preset.targetA4);
}

const juce::String Processor::getProgramName (int index)
{
    const auto& presets = Tuning::factory();

    if (index < 0 || index >= static_cast<int> (presets.size()))
        return "Invalid";

    const auto& name = presets[static_cast<size_t> (index)].name;
    return juce::String::fromUTF8 (name.data(), static_cast<int> (name.size()));
}

void Processor::changeProgramName (int, const juce::String&) {}

//==============================================================================
void Processor::getStateInformation (juce::MemoryBlock& destData)
{
    const auto state = params.copyState();

    juce::MemoryOutputStream memory (destData, false);
    juce::GZIPCompressorOutputStream zlib (memory);
    state.writeToStream (zlib);
    zlib.flush();
}

/** A "value" that is not a number would reach a parameter unclamped (the
    range's clamping lets a NaN through), so such a value counts as missing and
    the parameter takes its default, as it does for a child without "value". An
    "id" that is not a number names no parameter and cannot even be read as
    text safely, so it counts as missing too.
*/
static void dropPropertiesThatAreNotNumbers (juce::ValueTree& state)
{
    using ids::id, ids::value;

    for (auto child : state)
    {
        if (const auto* v = child.getPropertyPointer (value))
            if (std::isnan (static_cast<double> (*v)))
                child.removeProperty (value, nullptr);

        if (const auto* i = child.getPropertyPointer (id))
            if (i->isDouble() && std::isnan (static_cast<double> (*i)))
                child.removeProperty (id, nullptr);
    }
}

/** A parameter that the restored tree does not name keeps its current value:
    left to itself the parameter tree would add a child without a value for it
    and so reset it to its default.
*/
static void addMissingParameters (juce::ValueTree& state, const juce::AudioProcessorValueTreeState& params)
{
    using ids::id, ids::value;

    // The parameter tree finds a child's parameter by the text of its "id",
    // so a child names a parameter only when that text matches.
    const auto names = [&state] (const juce::String& parameterID) {
        return std::any_of (state.begin(), state.end(), [&parameterID] (const juce::ValueTree& child) {
            return child[id].toString() == parameterID;
        });
    };

    for (const auto* parameterID : ids::parameters)
    {
        if (names (*parameterID))
            continue;

        juce::ValueTree child (ids::param);
        child.setProperty (id, *parameterID, nullptr);
        child.setProperty (value, params.getRawParameterValue (*parameterID)->load(), nullptr);
        state.appendChild (child, nullptr);
    }
}

/** A "value" beyond a parameter's range or off its grid leaves the parameter at
    its nearest legal value; one that leaves it where it already stood changes
    nothing, so the tree would go on holding the raw value and the next save
    would write it. The tree is brought into line with the parameters here.
*/
static void storeParameterValues (juce::AudioProcessorValueTreeState& params)
{
    for (const auto* parameterID : ids::parameters)
        params.getParameterAsValue (*parameterID) = static_cast<double> (params.getRawParameterValue (*parameterID)->load());
}

void Processor::setStateInformation (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 0)
        return;

    auto state = readStateTree (data, static_cast<size_t> (sizeInBytes));

    if (! state.isValid() || ! state.hasType (params.state.getType()))
        return;

    dropPropertiesThatAreNotNumbers (state);
    addMissingParameters (state, params);
    params.replaceState (state);
    storeParameterValues (params);
}

} // namespace vantore

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new vantore::Processor();
}
