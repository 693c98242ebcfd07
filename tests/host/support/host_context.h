#pragma once

#include "public.sdk/source/vst/hosting/hostclasses.h"
#include "pluginterfaces/gui/iplugview.h"

#include <chrono>
#include <functional>
#include <mutex>
#include <vector>

namespace vantore::host
{

/** The host application object handed to the factory and to every component and
    controller, and the host's Linux run loop.

    A Linux host owns the event loop of its user-interface thread; a plug-in built
    with JUCE attaches its message queue to that loop and from then on treats the
    thread that services the loop as its message thread. Offering the run loop
    through the host context makes the test thread that host thread, so controller
    calls, state calls and parameter edits take the same paths as in a real host.
    Events the plug-in posts to its message thread from other threads (timers, the
    audio thread, its window) are delivered only while the test runs the loop.
*/
class HostContext final : public Steinberg::Vst::HostApplication,
                          public Steinberg::Linux::IRunLoop
{
public:
    HostContext() = default;
    ~HostContext() noexcept override = default;

    HostContext (const HostContext&) = delete;
    HostContext& operator= (const HostContext&) = delete;

    /** What the plug-in receives as its context. */
    Steinberg::FUnknown* context() noexcept { return static_cast<Steinberg::Vst::IHostApplication*> (this); }

    /** Services the plug-in's descriptors and timers until the condition holds or
        the timeout passes; returns the condition's last answer. With a condition
        that never holds it runs the loop for the whole timeout. */
    bool runUntil (const std::function<bool()>& condition, std::chrono::milliseconds timeout);

    Steinberg::tresult PLUGIN_API getName (Steinberg::Vst::String128 name) override;

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override;
    Steinberg::uint32 PLUGIN_API release() override;

    Steinberg::tresult PLUGIN_API registerEventHandler (Steinberg::Linux::IEventHandler* handler,
                                                        Steinberg::Linux::FileDescriptor fd) override;
    Steinberg::tresult PLUGIN_API unregisterEventHandler (Steinberg::Linux::IEventHandler* handler) override;
    Steinberg::tresult PLUGIN_API registerTimer (Steinberg::Linux::ITimerHandler* handler,
                                                 Steinberg::Linux::TimerInterval milliseconds) override;
    Steinberg::tresult PLUGIN_API unregisterTimer (Steinberg::Linux::ITimerHandler* handler) override;

private:
    using Clock = std::chrono::steady_clock;

    struct EventSource
    {
        Steinberg::Linux::IEventHandler* handler;
        Steinberg::Linux::FileDescriptor fd;
    };

    struct Timer
    {
        Steinberg::Linux::ITimerHandler* handler;
        Clock::duration interval;
        Clock::time_point due;
    };

    void serviceOnce (Clock::time_point deadline);
    void fireDueTimers();

    bool isRegistered (const EventSource& source) const;
    bool isRegistered (Steinberg::Linux::ITimerHandler* handler) const;

    // The plug-in registers and unregisters while its handlers run, and may do so
    // from its own threads, so both lists are guarded and copied before they are
    // walked; the handlers run outside the lock.
    mutable std::mutex lock;
    std::vector<EventSource> eventSources;
    std::vector<Timer> timers;
};

} // namespace vantore::host
