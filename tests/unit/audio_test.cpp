#include "processor.h"

#include <gtest/gtest.h>

#include <xmmintrin.h>

namespace
{

using Set = juce::AudioChannelSet;

void setVolume (vantore::Processor& processor, float decibels)
{
    auto* volume = processor.params.getParameter ("volume-db");
    volume->setValueNotifyingHost (volume->convertTo0to1 (decibels));
}

float gainOf (float decibels)
{
    return std::pow (10.0f, decibels * 0.05f);
}

/** Reads the gain ramp off the audio: the processor is prepared for mono, and
    each block carries a second channel of ones, which the shifter leaves alone
    and the gain still scales, so that channel shows the gain sample by sample.
*/
class GainProbe
{
public:
    explicit GainProbe (double sampleRate, int blockSize = 512)
        : maxBlock (blockSize)
    {
        processor.setBusesLayout ({ { Set::mono() }, { Set::mono() } });
        rate = sampleRate;
    }

    void prepare() { processor.prepareToPlay (rate, maxBlock); }

    std::vector<float> run (int samples)
    {
        std::vector<float> gains;
        juce::MidiBuffer midi;

        while (static_cast<int> (gains.size()) < samples)
        {
            const auto n = std::min (maxBlock, samples - static_cast<int> (gains.size()));
            juce::AudioBuffer<float> block (2, n);
            block.clear (0, 0, n);
            juce::FloatVectorOperations::fill (block.getWritePointer (1), 1.0f, n);
            processor.processBlock (block, midi);
            gains.insert (gains.end(), block.getReadPointer (1), block.getReadPointer (1) + n);
        }

        return gains;
    }

    vantore::Processor processor;

private:
    double rate = 44100.0;
    int maxBlock;
};

/** The number of samples until the gain first equals its final value. */
int rampLength (const std::vector<float>& gains)
{
    const auto last = gains.back();
    const auto first = std::find (gains.begin(), gains.end(), last);
    EXPECT_TRUE (std::all_of (first, gains.end(), [last] (float g) { return g == last; }));
    return static_cast<int> (first - gains.begin()) + 1;
}

TEST (GainRamp, LastsAFifthOfASecondAtEverySampleRate)
{
    struct RampCase
    {
        double sampleRate;
        int samples;
    };

    // Below 5 Hz a fifth of a second holds no whole sample: the gain jumps.
    const RampCase cases[] {
        { 44100.0, 8820 }, { 48000.0, 9600 }, { 88200.0, 17640 }, { 96000.0, 19200 }, { 5.0, 1 }, { 4.9, 1 },
    };

    for (const auto& c : cases)
    {
        GainProbe probe (c.sampleRate);
        probe.prepare();
        setVolume (probe.processor, -6.0f);

        const auto gains = probe.run (c.samples + 600);
        EXPECT_EQ (gains.back(), gainOf (-6.0f)) << c.sampleRate;
        EXPECT_EQ (rampLength (gains), c.samples) << c.sampleRate;
    }
}

TEST (GainRamp, FallsLinearlyToExactlyTheTarget)
{
    GainProbe probe (48000.0);
    probe.prepare();
    probe.run (1000);
    setVolume (probe.processor, -6.0f);

    const auto gains = probe.run (12000);
    const auto target = 0.5011872f;
    const auto step = (target - 1.0f) / 9600.0f;

    EXPECT_EQ (gains[0], 1.0f + step);
    // Float steps add up with some rounding on the way, then land exactly.
    EXPECT_NEAR (gains[4799], 1.0f + 4800.0f * step, 2.0e-4f);
    EXPECT_NEAR (gains[9598], target, 5.0e-4f);
    EXPECT_NE (gains[9598], target);
    EXPECT_EQ (gains[9599], target);

    for (size_t i = 1; i < 9599; ++i)
        ASSERT_NEAR (gains[i] - gains[i - 1], step, 1.0e-6f) << i;

    for (size_t i = 9599; i < gains.size(); ++i)
        ASSERT_EQ (gains[i], target) << i;
}

TEST (GainRamp, ASecondChangeRestartsAFullRampFromWhereTheFirstGot)
{
    GainProbe probe (48000.0);
    probe.prepare();
    setVolume (probe.processor, -6.0f);
    const auto first = probe.run (4608);
    const auto reached = first.back();
    ASSERT_GT (reached, 0.5011872f);
    ASSERT_LT (reached, 1.0f);

    setVolume (probe.processor, -12.0f);
    const auto second = probe.run (10240);
    const auto step = (gainOf (-12.0f) - reached) / 9600.0f;

    EXPECT_NEAR (second[0], reached + step, 1.0e-6f);
    EXPECT_EQ (rampLength (second), 9600);
    EXPECT_EQ (second.back(), gainOf (-12.0f));
}

TEST (GainRamp, ATargetWithinTheToleranceStartsNoRamp)
{
    // The volume whose gain is the float just below 1.0: one step of 2^-24.
    auto decibels = -1.0e-6f;
    while (gainOf (decibels) != std::nextafter (1.0f, 0.0f))
        decibels = gainOf (decibels) < 1.0f ? decibels * 0.5f : decibels * 1.5f;

    GainProbe probe (44100.0);
    probe.prepare();
    probe.processor.parameterChanged ("volume-db", decibels);

    // A ramp would end on the new gain; without one the gain stays at 1.
    const auto gains = probe.run (9000);
    EXPECT_TRUE (std::all_of (gains.begin(), gains.end(), [] (float g) { return g == 1.0f; }));

    // Two float steps are beyond the tolerance.
    probe.processor.parameterChanged ("volume-db", decibels * 3.0f);
    EXPECT_LT (probe.run (9000).back(), 1.0f);
}

TEST (GainRamp, FirstActivationFadesFromUnityToARestoredVolume)
{
    vantore::Processor source;
    setVolume (source, -6.0f);
    juce::MemoryBlock state;
    source.getStateInformation (state);

    GainProbe probe (44100.0);
    probe.processor.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    probe.prepare();

    const auto gains = probe.run (9000);
    EXPECT_LT (gains[0], 1.0f);
    EXPECT_GT (gains[0], 0.9999f);
    EXPECT_EQ (rampLength (gains), 8820);
    EXPECT_EQ (gains.back(), 0.5011872f);

    // Activating again without a change starts no ramp.
    probe.processor.releaseResources();
    probe.prepare();
    EXPECT_EQ (probe.run (512).front(), 0.5011872f);
}

TEST (GainRamp, AVolumeChangedWhileInactiveRampsFromTheLastGain)
{
    GainProbe probe (48000.0);
    probe.prepare();
    setVolume (probe.processor, -6.0f);
    probe.run (10000);
    probe.processor.releaseResources();

    setVolume (probe.processor, 0.0f);
    probe.prepare();
    const auto gains = probe.run (10000);
    EXPECT_LT (gains[0], 0.51f);
    EXPECT_EQ (rampLength (gains), 9600);
    EXPECT_EQ (gains.back(), 1.0f);
}

TEST (GainRamp, EmptyBlocksLeaveTheRampWhereItIs)
{
    GainProbe probe (48000.0);
    probe.prepare();
    setVolume (probe.processor, -6.0f);

    juce::AudioBuffer<float> empty (2, 0);
    juce::MidiBuffer midi;
    for (int i = 0; i < 20000; ++i)
        probe.processor.processBlock (empty, midi);

    juce::AudioBuffer<float> none;
    probe.processor.processBlock (none, midi);

    EXPECT_EQ (rampLength (probe.run (12000)), 9600);
}

TEST (GainRamp, EveryChannelGetsTheSameGainAsAMonoBlock)
{
    // Unprepared processors shift nothing, so the output is input times gain.
    vantore::Processor mono, stereo;
    setVolume (mono, -20.0f);
    setVolume (stereo, -20.0f);

    juce::AudioBuffer<float> one (1, 3000), two (2, 3000);
    juce::Random random (7);
    for (int i = 0; i < 3000; ++i)
    {
        const auto x = random.nextFloat() - 0.5f;
        one.setSample (0, i, x);
        two.setSample (0, i, x);
        two.setSample (1, i, x);
    }

    juce::MidiBuffer midi;
    mono.processBlock (one, midi);
    stereo.processBlock (two, midi);

    for (int i = 0; i < 3000; ++i)
    {
        ASSERT_EQ (one.getSample (0, i), two.getSample (0, i)) << i;
        ASSERT_EQ (one.getSample (0, i), two.getSample (1, i)) << i;
    }
}

TEST (ProcessBlock, FlushesDenormalsOnlyForTheCall)
{
    const auto callerState = _mm_getcsr() & ~0x8040u;
    _mm_setcsr (callerState);

    vantore::Processor processor;
    juce::AudioBuffer<float> buffer (2, 64);
    const auto denormal = std::numeric_limits<float>::denorm_min() * 1000.0f;
    ASSERT_NE (denormal, 0.0f);

    for (int ch = 0; ch < 2; ++ch)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), denormal, 64);

    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);

    // Multiplied by the unity gain, a denormal input survives unless it is
    // read as zero inside the call.
    EXPECT_EQ (buffer.getSample (0, 0), 0.0f);

    // The control bits come back as they were; the sticky exception flags
    // (the low six bits) may have been raised by the arithmetic above.
    constexpr auto exceptionFlags = 0x3fu;
    EXPECT_EQ (_mm_getcsr() & ~exceptionFlags, callerState & ~exceptionFlags);
}

TEST (ProcessBlock, BeforeActivationTheAudioIsOnlyScaled)
{
    vantore::Processor processor;
    juce::AudioBuffer<float> buffer (2, 256);
    for (int i = 0; i < 256; ++i)
    {
        buffer.setSample (0, i, std::sin (0.1f * static_cast<float> (i)));
        buffer.setSample (1, i, std::cos (0.1f * static_cast<float> (i)));
    }
    const juce::AudioBuffer<float> input (buffer);

    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 256; ++i)
            ASSERT_EQ (buffer.getSample (ch, i), input.getSample (ch, i)) << ch << " " << i;
}

} // namespace
