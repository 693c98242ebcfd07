#include "processor.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{

/** Processes on one thread, as a host's audio thread does, while the test's
    own thread plays the host's user interface: programs, parameter edits and
    state saves and restores, all at once. */
TEST (Concurrency, ProcessingWhileOtherThreadsChangeProgramsParametersAndState)
{
    vantore::Processor processor;
    processor.prepareToPlay (48000.0, 1024);

    std::atomic<bool> running { true };
    std::atomic<bool> allFinite { true };
    std::atomic<int> blocks { 0 };

    std::thread audio ([&] {
        juce::AudioBuffer<float> buffer (2, 1024);
        juce::MidiBuffer midi;
        juce::Random random (3);
        auto& volume = *processor.params.getParameter ("volume-db");

        while (running.load())
        {
            const auto n = 1 + random.nextInt (1024);
            buffer.setSize (2, n, false, false, true);

            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < n; ++i)
                    buffer.setSample (ch, i, random.nextFloat() - 0.5f);

            // Automation arrives on the audio thread just before the block.
            if (random.nextInt (4) == 0)
                volume.setValueNotifyingHost (random.nextFloat());

            processor.processBlock (buffer, midi);

            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < n; ++i)
                    if (! std::isfinite (buffer.getSample (ch, i)))
                        allFinite = false;

            ++blocks;
        }
    });

    juce::Random random (4);
    juce::MemoryBlock state;
    const auto until = juce::Time::getMillisecondCounter() + 1500;

    while (juce::Time::getMillisecondCounter() < until)
    {
        processor.setCurrentProgram (random.nextInt (10));

        auto* frequency = processor.params.getParameter (random.nextBool() ? "source-a4-frequency" : "target-a4-frequency");
        frequency->setValueNotifyingHost (random.nextFloat());

        processor.getStateInformation (state);
        processor.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    }

    running = false;
    audio.join();

    EXPECT_GT (blocks.load(), 10);
    EXPECT_TRUE (allFinite.load());

    // The last state written is still a complete and valid one.
    vantore::Processor other;
    other.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    juce::MemoryBlock again;
    other.getStateInformation (again);
    EXPECT_EQ (again, state);
}

} // namespace
