/*
 * Acts as the host's run loop on whichever thread calls runUntil. The plug-in registers
 * descriptors and timers; runUntil repeats serviceOnce, which polls the descriptors, calls the
 * handlers that have input and then fires the timers that are due. Each pass works on snapshots
 * taken under the lock and asks isRegistered again just before a handler call, because an earlier
 * handler may have unregistered a later one.
 */
#include "host_context.h"

#include "public.sdk/source/vst/utility/stringconvert.h"

#include <algorithm>
#include <poll.h>

namespace Steinberg
{
// The SDK's trimmed sources define no IIDs of the Linux run-loop interfaces.
DEF_CLASS_IID (Linux::IRunLoop)
DEF_CLASS_IID (Linux::IEventHandler)
DEF_CLASS_IID (Linux::ITimerHandler)
} // namespace Steinberg

namespace vantore::host
{

using namespace Steinberg;

tresult PLUGIN_API HostContext::getName (Vst::String128 name)
{
    return Vst::StringConvert::convert ("vanTore host tests", name) ? kResultTrue : kInternalError;
}

tresult PLUGIN_API HostContext::queryInterface (const TUID iid, void** obj)
{
    // The cast matters: with two interface bases, the IRunLoop pointer can differ from the host
    // application pointer that context() gives out.
    if (FUnknownPrivate::iidEqual (iid, Linux::IRunLoop::iid))
    {
        addRef();
        *obj = static_cast<Linux::IRunLoop*> (this);
        return kResultOk;
    }

    return HostApplication::queryInterface (iid, obj);
}

// The SDK's host application is not reference counted: its owner keeps it alive
// for as long as the plug-in can reach it.
uint32 PLUGIN_API HostContext::addRef()  { return HostApplication::addRef(); }
uint32 PLUGIN_API HostContext::release() { return HostApplication::release(); }

tresult PLUGIN_API HostContext::registerEventHandler (Linux::IEventHandler* handler, Linux::FileDescriptor fd)
{
    if (handler == nullptr || fd < 0)
        return kInvalidArgument;

    const std::scoped_lock guard (lock);
    eventSources.push_back ({ handler, fd });
    return kResultTrue;
}

tresult PLUGIN_API HostContext::unregisterEventHandler (Linux::IEventHandler* handler)
{
    const std::scoped_lock guard (lock);
    // A handler may be registered for several descriptors; all its entries go at once, and a
    // handler without any gets kInvalidArgument.
    const auto removed = std::remove_if (eventSources.begin(), eventSources.end(),
                                         [handler] (const EventSource& s) { return s.handler == handler; });

    if (removed == eventSources.end())
        return kInvalidArgument;

    eventSources.erase (removed, eventSources.end());
    return kResultTrue;
}

tresult PLUGIN_API HostContext::registerTimer (Linux::ITimerHandler* handler, Linux::TimerInterval milliseconds)
{
    // A zero interval would leave the timer due on every pass.
    if (handler == nullptr || milliseconds == 0)
        return kInvalidArgument;

    const auto interval = std::chrono::duration_cast<Clock::duration> (std::chrono::milliseconds (milliseconds));
    const std::scoped_lock guard (lock);
    timers.push_back ({ handler, interval, Clock::now() + interval });
    return kResultTrue;
}

tresult PLUGIN_API HostContext::unregisterTimer (Linux::ITimerHandler* handler)
{
    const std::scoped_lock guard (lock);
    const auto removed = std::remove_if (timers.begin(), timers.end(),
                                         [handler] (const Timer& t) { return t.handler == handler; });

    if (removed == timers.end())
        return kInvalidArgument;

    timers.erase (removed, timers.end());
    return kResultTrue;
}

bool HostContext::runUntil (const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
    const auto deadline = Clock::now() + timeout;

    while (! condition())
    {
        // The condition is asked once more because it may have become true since the loop tested
        // it. With a timeout of zero, nothing is serviced and the condition is simply asked twice.
        if (Clock::now() >= deadline)
            return condition();

        serviceOnce (deadline);
    }

    return true;
}

bool HostContext::isRegistered (const EventSource& source) const
{
    const std::scoped_lock guard (lock);
    return std::any_of (eventSources.begin(), eventSources.end(),
                        [&] (const EventSource& s) { return s.handler == source.handler && s.fd == source.fd; });
}

bool HostContext::isRegistered (Linux::ITimerHandler* handler) const
{
    const std::scoped_lock guard (lock);
    return std::any_of (timers.begin(), timers.end(), [handler] (const Timer& t) { return t.handler == handler; });
}

void HostContext::serviceOnce (Clock::time_point deadline)
{
    // Short polls keep runUntil responsive to conditions that other threads make true.
    constexpr auto longestWait = std::chrono::milliseconds (10);

    // The wait ends at the earliest of the deadline, the 10 ms limit and the next timer. With the
    // deadline 50 ms away and a timer due in 4 ms, wakeUp lies 4 ms ahead.
    auto wakeUp = std::min (deadline, Clock::now() + longestWait);
    std::vector<EventSource> sources;

    {
        const std::scoped_lock guard (lock);
        sources = eventSources;

        for (const auto& timer : timers)
            wakeUp = std::min (wakeUp, timer.due);
    }

    std::vector<pollfd> fds;

    // Same order as sources, so index i below means the same registration in both.
    for (const auto& source : sources)
        fds.push_back ({ source.fd, POLLIN, 0 });

    // The cast rounds down: a timer due in 0.6 ms gives a wait of 0, and later passes pick it up
    // once it is due. A wakeUp already past is raised to 0, since poll takes a negative timeout as
    // no limit.
    const auto wait = std::chrono::duration_cast<std::chrono::milliseconds> (wakeUp - Clock::now());
    const auto ready = ::poll (fds.data(), static_cast<nfds_t> (fds.size()),
                               static_cast<int> (std::max (wait.count(), std::chrono::milliseconds::rep { 0 })));

    if (ready > 0)
    {
        for (std::size_t i = 0; i < fds.size(); ++i)
        {
            // A handler run before this one may have unregistered it.
            if ((fds[i].revents & POLLIN) != 0 && isRegistered (sources[i]))
                sources[i].handler->onFDIsSet (sources[i].fd);
        }
    }

    fireDueTimers();
}

void HostContext::fireDueTimers()
{
    const auto now = Clock::now();
    std::vector<Linux::ITimerHandler*> due;

    {
        const std::scoped_lock guard (lock);

        for (auto& timer : timers)
        {
            if (timer.due > now)
                continue;

            due.push_back (timer.handler);
            // Counted from now, not from the missed due time, so a late timer fires once without
            // catching up: a 10 ms timer due at 100 ms and reached at 137 ms is next due at 147
            // ms.
            timer.due = now + timer.interval;
        }
    }

    for (auto* handler : due)
        if (isRegistered (handler))
            handler->onTimer();
}

} // namespace vantore::host
