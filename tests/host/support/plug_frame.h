#pragma once

#include "host_context.h"

#include "pluginterfaces/base/funknownimpl.h"
#include "pluginterfaces/gui/iplugview.h"

#include <vector>

namespace vantore::host
{

/** The host's frame around one plug-in view.

    A Linux host hands its run loop to a view through the frame: the plug-in
    asks the frame for IRunLoop when it is attached. This frame passes those
    calls on to the host context, so the view's events are delivered by the same
    loop as everything else. It records the sizes the view asks for and answers
    each request the way a host does, by calling the view's onSize with it.
*/
class PlugFrame final : public Steinberg::U::Implements<
                            Steinberg::U::Directly<Steinberg::IPlugFrame, Steinberg::Linux::IRunLoop>>
{
public:
    explicit PlugFrame (HostContext& hostToUse) :
        host (hostToUse) {}

    /** The sizes requested through resizeView, in the order they came. */
    const std::vector<Steinberg::ViewRect>& resizeRequests() const noexcept { return requests; }

    Steinberg::tresult PLUGIN_API resizeView (Steinberg::IPlugView* view, Steinberg::ViewRect* newSize) override;

    Steinberg::tresult PLUGIN_API registerEventHandler (Steinberg::Linux::IEventHandler* handler,
                                                        Steinberg::Linux::FileDescriptor fd) override;
    Steinberg::tresult PLUGIN_API unregisterEventHandler (Steinberg::Linux::IEventHandler* handler) override;
    Steinberg::tresult PLUGIN_API registerTimer (Steinberg::Linux::ITimerHandler* handler,
                                                 Steinberg::Linux::TimerInterval milliseconds) override;
    Steinberg::tresult PLUGIN_API unregisterTimer (Steinberg::Linux::ITimerHandler* handler) override;

private:
    HostContext& host;
    std::vector<Steinberg::ViewRect> requests;
};

} // namespace vantore::host
