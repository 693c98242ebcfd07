#pragma once

#include <rubberband/RubberBandStretcher.h>

#include <cstddef>
#include <deque>
#include <vector>

namespace vantore::test
{

/** Stands in for RubberBand::RubberBandStretcher with behaviour a test controls:
    every sample written comes back as sample + outputMarker, in order, with no
    delay of its own, so stretcher output can be told from silence the shifter
    writes itself. Every call is logged to a record shared by all instances. */
class FakeStretcher final
{
public:
    using Options = RubberBand::RubberBandStretcher::Options;

    static constexpr float outputMarker = 1.0f;

    enum class Call
    {
        construct,
        destroy,
        setMaxProcessSize,
        setTimeRatio,
        setPitchScale,
        process,
        available,
        retrieve,
        reset
    };

    struct Event
    {
        Call call;
        int instance = 0;
        double value = 0.0;
        bool final = false;
    };

    struct Construction
    {
        std::size_t sampleRate = 0;
        std::size_t channels = 0;
        Options options = 0;
        double timeRatio = 0.0;
        double pitchScale = 0.0;
    };

    /** What the test controls and observes; cleared by clearRecord(). */
    struct Record
    {
        std::vector<Event> events;
        Construction lastConstruction;
        int instancesCreated = 0;
        int instancesAlive = 0;
        // Samples held that available() does not report (what a real engine keeps back).
        int withheld = 0;
        // While false, available() reports nothing at all.
        bool delivers = true;
    };

    static Record& record();
    static void clearRecord();
    /** The most recently constructed instance, or nullptr once it is destroyed. */
    static FakeStretcher* latest();

    FakeStretcher (std::size_t sampleRate, std::size_t channels, Options options, double timeRatio, double pitchScale);
    ~FakeStretcher();

    FakeStretcher (const FakeStretcher&) = delete;
    FakeStretcher& operator= (const FakeStretcher&) = delete;

    void setMaxProcessSize (std::size_t samples);
    void setTimeRatio (double ratio);
    void setPitchScale (double scale);
    std::size_t getStartDelay() const { return 0; }
    std::size_t getPreferredStartPad() const { return 0; }
    void process (const float* const* input, std::size_t samples, bool final);
    int available() const;
    std::size_t retrieve (float* const* output, std::size_t samples) const;
    void reset();

    /** Samples queued per channel, reported or not. */
    int queued() const { return queues.empty() ? 0 : static_cast<int> (queues.front().size()); }
    /** What channel c holds, as it will come out. */
    const std::deque<float>& channelQueue (int c) const { return queues[(std::size_t)c]; }
    double pitchScale() const { return currentPitchScale; }

private:
    void log (Call call, double value = 0.0, bool final = false) const;

    int instance;
    double currentPitchScale;
    mutable std::vector<std::deque<float>> queues;
};

} // namespace vantore::test
