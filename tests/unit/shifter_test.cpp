/*
 * Tests the shifter's own logic over a fake stretcher that logs each call with its value and hands
 * its input back with a marker added. A test prepares the shifter, feeds it blocks, then compares
 * either the log or the samples. The log is shared by all fake instances and outlives them, so it
 * is cleared before each test and wherever a test wants to see only what follows. Much rests on
 * one rule: prepare and reset prime the stretcher with a reserve equal to the reported latency,
 * and each block then puts in as much as it takes out.
 */
#include "dsp/rubberband_shifter.h"
#include "fake_stretcher.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
using vantore::test::FakeStretcher;
using Shifter = vantore::dsp::RubberBandShifter<float, FakeStretcher>;
using Call = FakeStretcher::Call;
using RubberBand::RubberBandStretcher;

constexpr double highestReachableRatio = 460.0 / 380.0;
constexpr double lowestReachableRatio = 380.0 / 460.0;

// Tight enough to tell double from float: near 1.2, a ratio rounded to float can be off by 6e-8,
// far more than this allows.
bool isRatio (double scale, double ratio)
{
    return std::abs (scale - ratio) < 1.0e-12;
}

// Distinct values on every channel and sample, so a misplaced copy shows.
float inputSample (int channel, int index)
{
    // Never below 0.25, so an exact 0 in the output can only be silence. Channel 1 at index 1000
    // gives 0.5 + 0.1 = 0.6. The values repeat after 4096 samples.
    return 0.25f * static_cast<float> (channel + 1) + 1.0e-4f * static_cast<float> (index % 4096);
}

// firstIndex lets successive blocks continue one stream instead of starting again at the same
// values.
juce::AudioBuffer<float> makeBlock (int numChannels, int numSamples, int firstIndex = 0)
{
    juce::AudioBuffer<float> block (numChannels, numSamples);

    for (int c = 0; c < numChannels; ++c)
        for (int i = 0; i < numSamples; ++i)
            block.setSample (c, i, inputSample (c, firstIndex + i));

    return block;
}

// Returns copies in the order they were logged, so the result stays valid when the log is cleared
// afterwards.
std::vector<FakeStretcher::Event> eventsOf (Call call)
{
    std::vector<FakeStretcher::Event> found;

    for (const auto& event : FakeStretcher::record().events)
        if (event.call == call)
            found.push_back (event);

    return found;
}

class ShifterOverFake : public ::testing::Test
{
protected:
    // Removes what earlier tests logged or set on the shared record.
    void SetUp() override { FakeStretcher::clearRecord(); }

    // Feeds blocks of the given lengths and returns channel `channel` of all
    // the output in one stream, with the matching input stream.
    struct Streams
    {
        // Always of equal length. Output at i belongs to the same moment as input at i, so a delay
        // shows as a plain difference of index.
        std::vector<float> input, output;
    };

    Streams run (const std::vector<int>& blockLengths, int numChannels, int channel = 0)
    {
        Streams streams;

        for (const auto length : blockLengths)
        {
            // The input seen so far gives the next first index, so the stream runs on across
            // blocks of any length, empty ones included.
            auto block = makeBlock (numChannels, length, static_cast<int> (streams.input.size()));

            // Copied before process, which overwrites the block in place.
            for (int i = 0; i < length; ++i)
                streams.input.push_back (block.getSample (channel, i));

            shifter.process (block);

            for (int i = 0; i < length; ++i)
                streams.output.push_back (block.getSample (channel, i));
        }

        return streams;
    }

    Shifter shifter;
};

TEST_F (ShifterOverFake, LeavesBlocksUnchangedUntilPrepared)
{
    auto block = makeBlock (2, 256);
    const auto original = makeBlock (2, 256);

    // The ratio is only stored here: with no stretcher yet, neither call may create one.
    shifter.setPitchRatio (1.1f);
    shifter.process (block);

    EXPECT_EQ (FakeStretcher::record().instancesCreated, 0);

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 256; ++i)
            ASSERT_EQ (block.getSample (c, i), original.getSample (c, i)) << "channel " << c << " sample " << i;
}

TEST_F (ShifterOverFake, BuildsTheStretcherFromTheSetUpAndTheStoredRatio)
{
    struct Case
    {
        double sampleRate;
        std::size_t expectedRate;
    };

    // The rate is rounded as a float, halves to even.
    const Case cases[] = {{44100.5, 44100}, {44101.5, 44102}, {48000.0, 48000}, {96000.4, 96000}};
    const auto ratio = 432.0f / 440.0f;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.sampleRate);
        FakeStretcher::clearRecord();
        // A new shifter for each case, so that the first event is the construction. A reused one
        // would also log the end of its former stretcher.
        Shifter fresh;
        fresh.setPitchRatio (ratio);
        fresh.prepare (c.sampleRate, 384, 2);

        const auto& built = FakeStretcher::record().lastConstruction;
        // 44100.5 has to give 44100 and 44101.5 has to give 44102. Adding a half and truncating
        // would make the first 44101, and truncating alone would make the second 44101.
        EXPECT_EQ (built.sampleRate, c.expectedRate);
        EXPECT_EQ (built.channels, 2u);
        EXPECT_EQ (built.options, RubberBandStretcher::OptionProcessRealTime | RubberBandStretcher::OptionThreadingNever | RubberBandStretcher::OptionPitchHighConsistency | RubberBandStretcher::OptionEngineFiner);
        // The same four flags as a plain number. The line above would still hold if the library's
        // constants changed; this one would not.
        EXPECT_EQ (built.options, 0x24010001);
        EXPECT_EQ (built.timeRatio, 1.0);
        // The stretcher is built at a neutral pitch; the stored ratio reaches it through
        // setPitchScale, checked as the fourth event below.
        EXPECT_EQ (built.pitchScale, 1.0);

        const auto& events = FakeStretcher::record().events;
        ASSERT_GE (events.size(), 4u);
        EXPECT_EQ (events[0].call, Call::construct);
        EXPECT_EQ (events[1].call, Call::setMaxProcessSize);
        EXPECT_EQ (events[1].value, 384.0);
        EXPECT_EQ (events[2].call, Call::setTimeRatio);
        EXPECT_EQ (events[2].value, 1.0);
        EXPECT_EQ (events[3].call, Call::setPitchScale);
        EXPECT_EQ (events[3].value, static_cast<double> (ratio));

        ASSERT_NE (FakeStretcher::latest(), nullptr);
        // Prepare moves the scale to both ends of the range along the way, so this checks that it
        // comes back to the stored ratio.
        EXPECT_EQ (FakeStretcher::latest()->pitchScale(), static_cast<double> (ratio));
    }
}

TEST_F (ShifterOverFake, GrowsTheStretcherAtBothEndsOfTheRangeThenResetsItBeforePriming)
{
    shifter.setPitchRatio (0.95f);
    shifter.prepare (48000.0, 512, 2);

    // Replays the log: scale follows the latest setPitchScale, starting from the neutral 1.0 of
    // construction, and the value of each process event is the number of samples fed at that
    // scale.
    auto scale = 1.0;
    auto fedAtHighest = 0.0, fedAtLowest = 0.0;
    auto resetAfterGrowing = false, grownBeforeReset = false;
    auto scaleAtReset = 0.0;

    for (const auto& event : FakeStretcher::record().events)
    {
        if (event.call == Call::setPitchScale)
            scale = event.value;

        // Counts only up to the first reset. What is fed later is priming and must not pass for
        // growing.
        if (event.call == Call::process && !resetAfterGrowing)
        {
            fedAtHighest += isRatio (scale, highestReachableRatio) ? event.value : 0.0;
            fedAtLowest += isRatio (scale, lowestReachableRatio) ? event.value : 0.0;
        }

        if (event.call == Call::reset && !resetAfterGrowing)
        {
            resetAfterGrowing = true;
            // Fixed at the moment of the reset. Each end needs at least 16384 samples by then,
            // which is 32 blocks of 512.
            grownBeforeReset = fedAtHighest >= 16384.0 && fedAtLowest >= 16384.0;
            scaleAtReset = scale;
        }
    }

    EXPECT_GE (fedAtHighest, 16384.0);
    EXPECT_GE (fedAtLowest, 16384.0);
    EXPECT_TRUE (resetAfterGrowing);
    EXPECT_TRUE (grownBeforeReset);
    // The stored ratio has to be back before the reset, so that the priming that follows runs at
    // the right scale.
    EXPECT_EQ (scaleAtReset, static_cast<double> (0.95f));
    EXPECT_EQ (FakeStretcher::latest()->pitchScale(), static_cast<double> (0.95f));
}

TEST_F (ShifterOverFake, OutputIsTheStretchersOutputDelayedByTheExposedLatency)
{
    struct Case
    {
        const char* name;
        int blockSize;
        std::vector<int> blocks;
    };

    // Shorter blocks, empty blocks and blocks longer than promised, which go
    // through in pieces.
    const Case cases[] = {
        {"full blocks", 512, {512, 512, 512, 512, 512, 512}},
        {"mixed lengths", 512, {512, 100, 0, 512, 7, 511, 1, 512}},
        {"longer than promised", 256, {256, 1000, 3 * 256 + 17, 256, 4096}},
        {"tiny blocks", 32, {32, 32, 100, 5, 32, 32, 32, 32, 32, 32, 32}},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        FakeStretcher::clearRecord();
        shifter.prepare (44100.0, c.blockSize, 2);
        const auto latency = shifter.getLatencySamples();
        ASSERT_GT (latency, 0);
        // The fake adds no delay of its own, so the samples waiting in it after prepare must
        // account for the whole reported latency.
        EXPECT_EQ (FakeStretcher::latest()->queued(), latency) << "the primed reserve is the whole delay of an engine with none";

        for (const auto channel : {0, 1})
        {
            // Puts the shifter back to its primed state, so both channels are compared from the
            // same starting point.
            shifter.reset();
            const auto streams = run (c.blocks, 2, channel);

            for (size_t i = 0; i < streams.output.size(); ++i)
            {
                // The first latency samples come from priming with silence and so carry the bare
                // marker; after them, output at latency + n is input n plus the marker. The marker
                // shows that a sample really passed through the stretcher.
                const auto source = static_cast<int> (i) - latency;
                const auto expected = source < 0 ? FakeStretcher::outputMarker
                                                 : streams.input[(size_t)source] + FakeStretcher::outputMarker;
                ASSERT_EQ (streams.output[i], expected) << "channel " << channel << " sample " << i;
            }
        }

        for (const auto& event : eventsOf (Call::process))
        {
            // Holds for the oversized blocks too: 3 * 256 + 17 samples at a block size of 256 have
            // to go in as at least four pieces.
            EXPECT_LE (event.value, c.blockSize);
            // Marking a piece as final would tell the stretcher that the stream ends there, but
            // more blocks follow.
            EXPECT_FALSE (event.final);
        }

        for (const auto& event : eventsOf (Call::retrieve))
            EXPECT_LE (event.value, c.blockSize);
    }
}

TEST_F (ShifterOverFake, FillsWithSilenceOnlyWhatTheStretcherCannotDeliver)
{
    shifter.prepare (48000.0, 512, 2);
    const auto latency = shifter.getLatencySamples();
    auto block = makeBlock (2, 512);

    // 300 of the 512 samples ready once the block is written.
    FakeStretcher::record().withheld = latency + 512 - 300;
    shifter.process (block);

    for (int c = 0; c < 2; ++c)
    {
        for (int i = 0; i < 300; ++i)
            ASSERT_NE (block.getSample (c, i), 0.0f) << "channel " << c << " sample " << i;

        for (int i = 300; i < 512; ++i)
            ASSERT_EQ (block.getSample (c, i), 0.0f) << "channel " << c << " sample " << i;
    }

    // The shifter has to ask for what is available, not for the full 512.
    EXPECT_EQ (eventsOf (Call::retrieve).back().value, 300.0);
}

TEST_F (ShifterOverFake, TakesExactlyOneBlockAndLeavesTheRestInTheStretcher)
{
    shifter.prepare (48000.0, 512, 2);
    const auto latency = shifter.getLatencySamples();
    auto block = makeBlock (2, 512);

    FakeStretcher::clearRecord();
    shifter.process (block);

    const auto retrieves = eventsOf (Call::retrieve);
    ASSERT_EQ (retrieves.size(), 1u);
    EXPECT_EQ (retrieves.front().value, 512.0);
    // 512 samples went in and 512 came out, so the reserve is back at the latency. Taking more
    // would use it up and leave later blocks short.
    EXPECT_EQ (FakeStretcher::latest()->queued(), latency);
}

TEST_F (ShifterOverFake, SilencesTheShiftedChannelsWhileTheStretcherHasNothingReady)
{
    // The stretcher either delivers during priming or does not. Delivery is off in both passes by
    // the time the block arrives, so silence is due whatever happened in prepare.
    for (const auto deliversDuringPriming : {false, true})
    {
        SCOPED_TRACE (deliversDuringPriming);
        FakeStretcher::clearRecord();
        FakeStretcher::record().delivers = deliversDuringPriming;
        shifter.prepare (48000.0, 512, 3);
        FakeStretcher::record().delivers = false;

        // One channel more than the stretcher was prepared for, to show that the silence stops at
        // its three channels.
        auto block = makeBlock (4, 512);
        shifter.process (block);

        for (int c = 0; c < 3; ++c)
            for (int i = 0; i < 512; ++i)
                ASSERT_EQ (block.getSample (c, i), 0.0f) << "channel " << c << " sample " << i;

        for (int i = 0; i < 512; ++i)
            ASSERT_EQ (block.getSample (3, i), inputSample (3, i)) << "the channel beyond the stretcher's is left alone";
    }
}

TEST_F (ShifterOverFake, ShiftsOnlyTheChannelsBothTheBlockAndTheStretcherHave)
{
    shifter.prepare (48000.0, 256, 2);
    const auto latency = shifter.getLatencySamples();

    auto wide = makeBlock (3, 256);
    shifter.process (wide);

    for (int i = 0; i < 256; ++i)
        ASSERT_EQ (wide.getSample (2, i), inputSample (2, i)) << "extra channel, sample " << i;

    // A mono block: the stretcher's second channel is fed its buffer as it
    // stands, still holding the wide block's second channel.
    auto narrow = makeBlock (1, 256, 1000);
    shifter.process (narrow);

    const auto& second = FakeStretcher::latest()->channelQueue (1);
    // Each block adds 256 samples to this queue and takes 256 away, even when the block itself has
    // no second channel. That keeps both queues the same length.
    ASSERT_EQ (static_cast<int> (second.size()), latency);

    // The newest 256 entries are the ones fed with the mono block. They match indices 0 to 255 of
    // the wide block, not 1000 onwards, so the old buffer was fed again.
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ (second[(size_t)(latency - 256 + i)], inputSample (1, i) + FakeStretcher::outputMarker) << "sample " << i;

    const auto& first = FakeStretcher::latest()->channelQueue (0);
    // The mono block starts at index 1000, so its last sample is 1255.
    EXPECT_EQ (first.back(), inputSample (0, 1255) + FakeStretcher::outputMarker);
}

TEST_F (ShifterOverFake, AnEmptyBlockStillWritesAndAsksTheStretcher)
{
    shifter.prepare (48000.0, 512, 2);
    const auto queuedBefore = FakeStretcher::latest()->queued();

    FakeStretcher::clearRecord();
    juce::AudioBuffer<float> empty (2, 0);
    shifter.process (empty);

    const auto processes = eventsOf (Call::process);
    ASSERT_EQ (processes.size(), 1u);
    EXPECT_EQ (processes.front().value, 0.0);
    EXPECT_EQ (eventsOf (Call::available).size(), 1u);
    // Nothing goes in and nothing comes out, so the reserve and with it the delay stay as they
    // were.
    EXPECT_EQ (FakeStretcher::latest()->queued(), queuedBefore);
}

TEST_F (ShifterOverFake, InvalidRatiosAreStoredButNeverReachTheStretcher)
{
    // NaN compares false with everything, so a check such as ratio <= 0 would let it through.
    const float invalid[] = {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()};

    for (const auto ratio : invalid)
    {
        SCOPED_TRACE (ratio);
        FakeStretcher::clearRecord();
        shifter.setPitchRatio (1.1f);
        shifter.prepare (48000.0, 512, 2);

        shifter.setPitchRatio (ratio);
        // The stretcher keeps the last valid ratio while the invalid one is only stored.
        EXPECT_EQ (FakeStretcher::latest()->pitchScale(), static_cast<double> (1.1f));

        // The stored invalid ratio is carried into the next stretcher, which
        // keeps its neutral scale instead.
        shifter.prepare (48000.0, 512, 2);
        shifter.reset();
        // Neutral, not the earlier 1.1: the new stretcher knows nothing of its predecessor's
        // ratio, and reset does not bring it back either.
        EXPECT_EQ (FakeStretcher::latest()->pitchScale(), 1.0);

        for (const auto& event : eventsOf (Call::setPitchScale))
            EXPECT_GT (event.value, 0.0);

        // A valid ratio must take effect again straight away, without another prepare.
        shifter.setPitchRatio (0.9f);
        EXPECT_EQ (FakeStretcher::latest()->pitchScale(), static_cast<double> (0.9f));
    }
}

// The processor hands over its ratio on every block; only a change may reach
// the stretcher, which would otherwise redo its set-up each time.
TEST_F (ShifterOverFake, OnlyAChangedRatioReachesTheStretcher)
{
    shifter.setPitchRatio (0.95f);
    shifter.prepare (48000.0, 512, 2);
    // Drops the calls made by prepare, which sets the scale several times itself.
    FakeStretcher::record().events.clear();

    for (int i = 0; i < 3; ++i)
        shifter.setPitchRatio (0.95f);

    EXPECT_TRUE (eventsOf (Call::setPitchScale).empty());

    // Three calls, two changes: the repeated 0.96 is dropped, but going back to 0.95 counts,
    // because the comparison is with the last ratio set and not with the one at prepare.
    shifter.setPitchRatio (0.96f);
    shifter.setPitchRatio (0.96f);
    shifter.setPitchRatio (0.95f);

    const auto changes = eventsOf (Call::setPitchScale);
    ASSERT_EQ (changes.size(), 2u);
    EXPECT_EQ (changes[0].value, static_cast<double> (0.96f));
    EXPECT_EQ (changes[1].value, static_cast<double> (0.95f));
}

TEST_F (ShifterOverFake, PrepareAgainBuildsTheNewStretcherBeforeDroppingTheOld)
{
    shifter.prepare (44100.0, 512, 2);
    shifter.prepare (48000.0, 256, 1);

    const auto& built = FakeStretcher::record().lastConstruction;
    EXPECT_EQ (built.sampleRate, 48000u);
    EXPECT_EQ (built.channels, 1u);
    // The first stretcher has to be gone once prepare returns, although both exist for a moment in
    // between.
    EXPECT_EQ (FakeStretcher::record().instancesAlive, 1);

    const auto& events = FakeStretcher::record().events;
    // Instances are numbered from 1 in the order they are built, so 2 belongs to the second
    // prepare.
    const auto secondBuilt = std::find_if (events.begin(), events.end(), [] (const auto& e)
                                           { return e.call == Call::construct && e.instance == 2; });
    const auto firstDropped = std::find_if (events.begin(), events.end(), [] (const auto& e)
                                            { return e.call == Call::destroy && e.instance == 1; });
    // Both events must exist before their order means anything: an end iterator would make the
    // comparison below pass or fail for the wrong reason.
    ASSERT_NE (secondBuilt, events.end());
    ASSERT_NE (firstDropped, events.end());
    EXPECT_LT (secondBuilt, firstDropped);

    FakeStretcher::clearRecord();
    const auto latency = shifter.getLatencySamples();
    // Enough blocks to get past the latency whatever it is. If it were 1000, 1000 / 256 + 2 gives
    // 5 blocks, or 1280 samples.
    std::vector<int> blocks ((size_t)(latency / 256 + 2), 256);
    // Longer than the 256 now promised, so it has to be split by the second prepare's block size;
    // pieces of up to 512, the first one's size, would fail the check at the end.
    blocks.push_back (1000);
    const auto streams = run (blocks, 1);
    ASSERT_GT (streams.output.size(), (size_t)latency);
    // The last primed sample and, on the next line, the first input sample: together they place
    // the delay exactly.
    EXPECT_EQ (streams.output[(size_t)latency - 1], FakeStretcher::outputMarker);
    EXPECT_EQ (streams.output[(size_t)latency], streams.input[0] + FakeStretcher::outputMarker);

    for (const auto& event : eventsOf (Call::process))
        EXPECT_LE (event.value, 256.0);
}

TEST_F (ShifterOverFake, ResetDropsTheHeldAudioKeepsTheRatioAndPrimesToTheSameDelay)
{
    shifter.setPitchRatio (0.9f);
    shifter.prepare (48000.0, 512, 2);
    const auto latency = shifter.getLatencySamples();
    // Leaves real audio waiting in the stretcher for the reset to drop.
    run ({512, 512, 512}, 2);

    FakeStretcher::clearRecord();
    shifter.reset();

    EXPECT_EQ (eventsOf (Call::reset).size(), 1u);
    // Reset neither grows the stretcher again nor sends the ratio anew; the scale has to survive
    // in the stretcher itself.
    EXPECT_TRUE (eventsOf (Call::setPitchScale).empty());
    EXPECT_EQ (FakeStretcher::latest()->pitchScale(), static_cast<double> (0.9f));
    EXPECT_EQ (shifter.getLatencySamples(), latency);

    const auto streams = run ({512, 512, 512}, 2);

    for (size_t i = 0; i < streams.output.size(); ++i)
    {
        // Had any old audio survived the reset, the first latency samples would hold it instead of
        // the bare marker.
        const auto source = static_cast<int> (i) - latency;
        const auto expected = source < 0 ? FakeStretcher::outputMarker
                                         : streams.input[(size_t)source] + FakeStretcher::outputMarker;
        ASSERT_EQ (streams.output[i], expected) << "sample " << i;
    }
}

} // namespace
