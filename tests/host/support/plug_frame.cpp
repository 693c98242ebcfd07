/*
 * Defines the frame's calls and the interface IDs they rely on. A resize request is checked,
 * recorded and answered by calling the view back, while the run-loop calls go unchanged to the
 * host context, whose result is returned.
 */
#include "plug_frame.h"

namespace Steinberg
{
// The SDK's trimmed sources define no IIDs of the view interfaces.
DEF_CLASS_IID (IPlugView)
DEF_CLASS_IID (IPlugFrame)
} // namespace Steinberg

namespace vantore::host
{

using namespace Steinberg;

tresult PLUGIN_API PlugFrame::resizeView (IPlugView* view, ViewRect* newSize)
{
    if (view == nullptr || newSize == nullptr)
        return kInvalidArgument;

    // Recorded before onSize runs, so the request is kept even when the view refuses the size, and
    // a request nested inside onSize lands after this one.
    requests.push_back (*newSize);
    return view->onSize (newSize);
}

tresult PLUGIN_API PlugFrame::registerEventHandler (Linux::IEventHandler* handler, Linux::FileDescriptor fd)
{
    return host.registerEventHandler (handler, fd);
}

tresult PLUGIN_API PlugFrame::unregisterEventHandler (Linux::IEventHandler* handler)
{
    return host.unregisterEventHandler (handler);
}

tresult PLUGIN_API PlugFrame::registerTimer (Linux::ITimerHandler* handler, Linux::TimerInterval milliseconds)
{
    return host.registerTimer (handler, milliseconds);
}

tresult PLUGIN_API PlugFrame::unregisterTimer (Linux::ITimerHandler* handler)
{
    return host.unregisterTimer (handler);
}

} // namespace vantore::host
