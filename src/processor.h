#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "dsp/bypass_delay.h"
#include "dsp/rubberband_shifter.h"

#include <atomic>
#include <string>
#include <vector>

namespace vantore
{

/** One pitch-reference preset: the A4 the material is tuned to and the A4 it
    should sound at, in hertz. The position in `factory()` is the program number.
*/
struct Tuning
{
    std::string name;
    float sourceA4;
    float targetA4;

    static const std::vector<Tuning>& factory();
};

/** The plug-in's audio processor: shifts every channel from the source A4 to the
    target A4 without changing the duration, then applies the output volume
    through a smoothed gain ramp.
*/
class Processor final : public juce::AudioProcessor,
                        public juce::AudioProcessorValueTreeState::Listener
{
public:
    Processor();
    ~Processor() override;

    const juce::String getName() const override;

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;
    using juce::AudioProcessor::processBlockBypassed;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    void parameterChanged (const juce::String& parameterID, float newValue) override;

    static juce::AudioProcessorValueTreeState::ParameterLayout createParams();

    juce::AudioProcessorValueTreeState params;

private:
    int currentProgram = 0;
    dsp::RubberBandShifter<float> shifter;
    std::atomic<float>* sourceFrequency = nullptr;
    std::atomic<float>* targetFrequency = nullptr;
    std::atomic<float> targetGain { 1.0f };
    juce::LinearSmoothedValue<float> gain { 1.0f };
    dsp::BypassDelay<float> bypassDelay;

    void clearOutputsWithoutInput (juce::AudioBuffer<float>& buffer);
    void applyGain (juce::AudioBuffer<float>& buffer);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Processor)
};

} // namespace vantore
