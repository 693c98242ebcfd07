/*
 * Feeds a plug-in from a signal source block by block and records what goes in and what comes out.
 * run starts a thread for processBlocks, which cuts the length into blocks for processBlock to
 * fill, process and check. The recordings grow from one run to the next, and the first failure
 * ends a run.
 */
#include "signal_run.h"

#include <algorithm>
#include <cmath>
#include <thread>

namespace vantore::host
{

using namespace Steinberg;

SignalRun::SignalRun (PluginInstance& pluginToUse, const ProcessingSetup& setupToUse, Source sourceToUse) :
    plugin (pluginToUse),
    setup (setupToUse),
    source (std::move (sourceToUse)),
    block (Vst::SpeakerArr::getChannelCount (setup.arrangement), setup.maxBlockSize, setup.sampleRate),
    inputs (static_cast<std::size_t> (block.numChannels())),
    outputs (inputs)
{
}

testing::AssertionResult SignalRun::run (std::int64_t numSamples, const Changes& changes)
{
    auto result = testing::AssertionSuccess();
    // The plug-in is processed off the calling thread, as in a host. The lambda's references stay
    // valid, and result may be read, because join waits for the thread to finish.
    std::thread audioThread ([&]
                             { result = processBlocks (numSamples, changes); });
    audioThread.join();
    return result;
}

testing::AssertionResult SignalRun::processBlocks (std::int64_t numSamples, const Changes& changes)
{
    for (std::int64_t done = 0; done < numSamples;)
    {
        // With blocks of at most 512, a run of 1200 samples is cut into 512, 512 and 176.
        const auto n = static_cast<int> (std::min<std::int64_t> (numSamples - done, setup.maxBlockSize));

        // The changes go into the first block alone, so their sample offsets count from the start
        // of the run.
        if (auto result = processBlock (n, done == 0 ? changes : Changes {}); !result)
            return result;

        done += n;
    }

    return testing::AssertionSuccess();
}

testing::AssertionResult SignalRun::runSeconds (double seconds, const Changes& changes)
{
    return run (static_cast<std::int64_t> (std::llround (seconds * setup.sampleRate)), changes);
}

testing::AssertionResult SignalRun::processBlock (int numSamples, const Changes& changes)
{
    const auto start = position();
    auto& data = block.prepare (numSamples);

    for (int ch = 0; ch < block.numChannels(); ++ch)
    {
        auto* in = block.input (ch);

        for (int i = 0; i < numSamples; ++i)
            in[i] = source (ch, start + i);

        // Copied before process is called, so the recording holds what the plug-in was given even
        // if it writes to its input buffers.
        inputs[static_cast<std::size_t> (ch)].insert (inputs[static_cast<std::size_t> (ch)].end(), in, in + numSamples);
    }

    // This has to come after prepare, which clears the change list.
    if (changes)
        changes (block.inputChanges());

    if (const auto result = plugin.process (data); result != kResultTrue)
        return testing::AssertionFailure() << "process returned " << result << " at sample " << start;

    for (int ch = 0; ch < block.numChannels(); ++ch)
    {
        const auto& out = block.output (ch);
        // Ends at numSamples because prepare has filled the rest with NaN. Within the block that
        // same NaN makes a sample the plug-in left unwritten fail the test below.
        const auto end = out.begin() + numSamples;

        if (const auto bad = std::find_if (out.begin(), end, [] (float x)
                                           { return !std::isfinite (x); });
            bad != end)
            return testing::AssertionFailure() << "channel " << ch << " sample " << start + (bad - out.begin())
                                               << " is " << *bad;

        outputs[static_cast<std::size_t> (ch)].insert (outputs[static_cast<std::size_t> (ch)].end(), out.begin(), end);
    }

    return testing::AssertionSuccess();
}

} // namespace vantore::host
