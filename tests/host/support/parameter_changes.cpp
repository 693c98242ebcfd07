/*
 * Builds a fixed pool of queues and hands them out in order of first use, with the first `used`
 * entries holding the current call's parameters. Points go through addParameterData to find or
 * claim a queue, then through addPoint. Clearing only resets the count, so queue pointers remain
 * valid but may later serve another parameter.
 */
#include "parameter_changes.h"

#include <tuple>

namespace vantore::host
{

using namespace Steinberg;

ParamValueQueue::ParamValueQueue (std::size_t capacity)
{
    points.reserve (capacity);
}

void ParamValueQueue::reset (Vst::ParamID newId)
{
    id = newId;
    // clear() keeps the vector's capacity, which addPoint relies on as its limit.
    points.clear();
}

Vst::ParamID PLUGIN_API ParamValueQueue::getParameterId()
{
    return id;
}

int32 PLUGIN_API ParamValueQueue::getPointCount()
{
    return static_cast<int32> (points.size());
}

tresult PLUGIN_API ParamValueQueue::getPoint (int32 index, int32& sampleOffset, Vst::ParamValue& value)
{
    // This also turns away index -1, which lastValueOf passes for an empty queue.
    if (index < 0 || static_cast<std::size_t> (index) >= points.size())
        return kResultFalse;

    std::tie (sampleOffset, value) = points[static_cast<std::size_t> (index)];
    return kResultTrue;
}

tresult PLUGIN_API ParamValueQueue::addPoint (int32 sampleOffset, Vst::ParamValue value, int32& index)
{
    // Stopping at capacity means emplace_back never reallocates.
    if (points.size() == points.capacity())
        return kResultFalse;

    index = static_cast<int32> (points.size());
    // Points stay in the order they were added and are not sorted by offset.
    points.emplace_back (sampleOffset, value);
    return kResultTrue;
}

//==============================================================================
ParameterChanges::ParameterChanges()
{
    queues.reserve (maxParameters);

    for (std::size_t i = 0; i < maxParameters; ++i)
        queues.push_back (std::make_unique<ParamValueQueue> (maxPointsPerParameter));
}

void ParameterChanges::add (Vst::ParamID id, Vst::ParamValue value, int32 sampleOffset)
{
    int32 index = 0;

    // When the pool or the queue is full, the point is dropped without notice.
    if (auto* queue = addParameterData (id, index))
        queue->addPoint (sampleOffset, value, index);
}

void ParameterChanges::clear()
{
    // Old ids and points remain in the queues until addParameterData resets each one on reuse.
    used = 0;
}

std::optional<Vst::ParamValue> ParameterChanges::lastValueOf (Vst::ParamID id)
{
    for (std::size_t i = 0; i < used; ++i)
    {
        auto& queue = *queues[i];
        int32 offset = 0;
        Vst::ParamValue value = 0.0;

        // The last point is the one added last, whatever its offset: after 0.2 at offset 30 and
        // then 0.7 at offset 10, the answer is 0.7.
        if (queue.getParameterId() == id && queue.getPoint (queue.getPointCount() - 1, offset, value) == kResultTrue)
            return value;
    }

    return std::nullopt;
}

int32 PLUGIN_API ParameterChanges::getParameterCount()
{
    return static_cast<int32> (used);
}

Vst::IParamValueQueue* PLUGIN_API ParameterChanges::getParameterData (int32 index)
{
    if (index < 0 || static_cast<std::size_t> (index) >= used)
        return nullptr;

    return queues[static_cast<std::size_t> (index)].get();
}

Vst::IParamValueQueue* PLUGIN_API ParameterChanges::addParameterData (const Vst::ParamID& id, int32& index)
{
    // Reusing the existing queue keeps one queue per parameter, which lets lastValueOf stop at the
    // first match that has a point.
    for (std::size_t i = 0; i < used; ++i)
    {
        if (queues[i]->getParameterId() == id)
        {
            index = static_cast<int32> (i);
            return queues[i].get();
        }
    }

    if (used == queues.size())
        return nullptr;

    auto& queue = *queues[used];
    queue.reset (id);
    // The index is taken before the count rises: with 3 queues in use, the new one gets index 3
    // and used becomes 4.
    index = static_cast<int32> (used++);
    return &queue;
}

} // namespace vantore::host
