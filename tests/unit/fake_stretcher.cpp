/*
 * Queues the input of each channel, adding the marker on the way in, and hands it back first in,
 * first out. Calls are logged with the instance's number into one record that lives as long as the
 * program. Tests therefore call clearRecord() to start from a known state.
 */
#include "fake_stretcher.h"

#include <algorithm>

namespace vantore::test
{
namespace
{
    FakeStretcher* latestInstance = nullptr;
}

FakeStretcher::Record& FakeStretcher::record()
{
    static Record shared;
    return shared;
}

void FakeStretcher::clearRecord()
{
    // Living instances are carried over, as their destructors still count down and would otherwise
    // take the number below zero.
    const auto alive = record().instancesAlive;
    record() = {};
    record().instancesAlive = alive;
}

FakeStretcher* FakeStretcher::latest()
{
    return latestInstance;
}

FakeStretcher::FakeStretcher (std::size_t sampleRate, std::size_t channels, Options options, double timeRatio, double pitchScale) :
    instance (++record().instancesCreated),
    currentPitchScale (pitchScale),
    queues (channels)
{
    record().lastConstruction = {sampleRate, channels, options, timeRatio, pitchScale};
    ++record().instancesAlive;
    latestInstance = this;
    log (Call::construct);
}

FakeStretcher::~FakeStretcher()
{
    log (Call::destroy);
    --record().instancesAlive;

    // A replacement may have been built before this one goes, and it must stay the latest.
    if (latestInstance == this)
        latestInstance = nullptr;
}

void FakeStretcher::setMaxProcessSize (std::size_t samples)
{
    log (Call::setMaxProcessSize, static_cast<double> (samples));
}

void FakeStretcher::setTimeRatio (double ratio)
{
    log (Call::setTimeRatio, ratio);
}

void FakeStretcher::setPitchScale (double scale)
{
    currentPitchScale = scale;
    log (Call::setPitchScale, scale);
}

void FakeStretcher::process (const float* const* input, std::size_t samples, bool final)
{
    log (Call::process, static_cast<double> (samples), final);

    for (std::size_t c = 0; c < queues.size(); ++c)
        for (std::size_t i = 0; i < samples; ++i)
            queues[c].push_back (input[c][i] + outputMarker);
}

int FakeStretcher::available() const
{
    log (Call::available);
    // With 100 samples queued and 30 withheld this reports 70; with 20 queued it reports 0.
    return record().delivers ? std::max (0, queued() - record().withheld) : 0;
}

std::size_t FakeStretcher::retrieve (float* const* output, std::size_t samples) const
{
    log (Call::retrieve, static_cast<double> (samples));
    // Limited by the queue, not by available(), so withheld samples can be retrieved as well.
    const auto count = std::min (samples, static_cast<std::size_t> (queued()));

    for (std::size_t c = 0; c < queues.size(); ++c)
    {
        std::copy_n (queues[c].begin(), count, output[c]);
        queues[c].erase (queues[c].begin(), queues[c].begin() + static_cast<std::ptrdiff_t> (count));
    }

    return count;
}

void FakeStretcher::reset()
{
    log (Call::reset);

    for (auto& queue : queues)
        queue.clear();
}

void FakeStretcher::log (Call call, double value, bool final) const
{
    record().events.push_back ({call, instance, value, final});
}

} // namespace vantore::test
