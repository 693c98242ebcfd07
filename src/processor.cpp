#include "processor.h"

#include "editor.h"

#include <cmath>

namespace vantore
{

namespace ids
{
    static const juce::String sourceFrequency { "source-a4-frequency" };
    static const juce::String targetFrequency { "target-a4-frequency" };
    static const juce::String volume { "volume-db" };
}

namespace
{
    constexpr int parameterVersion = 1;
    constexpr double rampSeconds = 0.2;
    constexpr double constructionSampleRate = 44100.0;
    constexpr float decibelFloor = -100.0f;
    constexpr float decibelFactor = 0.05f;

    // Values shown with one decimal and a point, whatever the user's locale.
    juce::String oneDecimal (float value)
    {
        return juce::String (static_cast<double> (value), 1);
    }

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
    auto frequencyText = [] (float value, int) { return oneDecimal (value); };
    auto volumeText = [] (float value, int) { return oneDecimal (value) + " dB"; };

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
void Processor::prepareToPlay (double, int) {}
void Processor::releaseResources() {}
void Processor::processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) {}

int Processor::getNumPrograms()                                 { return 1; }
int Processor::getCurrentProgram()                              { return currentProgram; }
void Processor::setCurrentProgram (int)                         {}
const juce::String Processor::getProgramName (int)              { return {}; }
void Processor::changeProgramName (int, const juce::String&)    {}

void Processor::getStateInformation (juce::MemoryBlock&) {}
void Processor::setStateInformation (const void*, int) {}

} // namespace vantore

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new vantore::Processor();
}
