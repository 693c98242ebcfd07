/*
 * Appends one record per controller callback to a single list and accepts each call, so edits and
 * restarts stay in their order of arrival until clear() empties it.
 */
#include "component_handler.h"

#include <algorithm>
#include <iterator>

namespace vantore::host
{

using namespace Steinberg;

std::vector<RecordingComponentHandler::Record> RecordingComponentHandler::recordsOf (Call call) const
{
    // The result is a copy, so calls recorded later don't change it; no match gives an empty
    // vector.
    std::vector<Record> result;
    std::copy_if (calls.begin(), calls.end(), std::back_inserter (result),
                  [call] (const Record& r) { return r.call == call; });
    return result;
}

tresult PLUGIN_API RecordingComponentHandler::beginEdit (Vst::ParamID id)
{
    calls.push_back ({ Call::beginEdit, id });
    return kResultTrue;
}

tresult PLUGIN_API RecordingComponentHandler::performEdit (Vst::ParamID id, Vst::ParamValue valueNormalized)
{
    calls.push_back ({ Call::performEdit, id, valueNormalized });
    return kResultTrue;
}

tresult PLUGIN_API RecordingComponentHandler::endEdit (Vst::ParamID id)
{
    calls.push_back ({ Call::endEdit, id });
    return kResultTrue;
}

tresult PLUGIN_API RecordingComponentHandler::restartComponent (int32 flags)
{
    // The fields are filled by position, so id and value need their zeros to put flags fourth.
    calls.push_back ({ Call::restartComponent, 0, 0.0, flags });
    return kResultTrue;
}

} // namespace vantore::host
