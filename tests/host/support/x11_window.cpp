/*
 * Opens a display connection, maps a redirected window on it and reads its pixels back from the
 * server. The constructor reports trouble through a stored status instead of throwing, so callers
 * check ready() before relying on the window. A window ID of 0 marks a set-up that stopped early,
 * and the reading and remapping methods then do nothing or return an empty result. First mapping
 * and remapping share one bounded wait, which records a timeout in the same status.
 */
#include "x11_window.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xcomposite.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace vantore::host
{

// Sole owner of an open, non-null display; a copy would close it twice.
struct X11Window::Connection
{
    explicit Connection (Display* d) :
        display (d) {}
    ~Connection() { XCloseDisplay (display); }

    Connection (const Connection&) = delete;
    Connection& operator= (const Connection&) = delete;

    Display* const display;
};

namespace
{
    constexpr auto mapTimeout = std::chrono::seconds (2);

    // Returning lets Xlib carry on after a failed request; XGetImage then yields null, which the
    // readers below check for.
    int ignoreError (Display*, XErrorEvent*)
    {
        return 0;
    }
} // namespace

X11Window::X11Window (int width, int height) :
    w (width), h (height)
{
    const auto* name = std::getenv ("DISPLAY");

    if (name == nullptr || *name == '\0')
    {
        status = testing::AssertionFailure() << "DISPLAY is not set: the view needs an X server (start one, e.g. Xvfb, and export DISPLAY)";
        return;
    }

    // Xlib's own error handler ends the process. Hosts install their own (their
    // toolkits do), and a JUCE plug-in relies on that: it installs none, and
    // without a window manager it asks for properties through atoms that only a
    // window manager creates, which the server answers with BadAtom. There is
    // one handler for the whole process, the plug-in's connection included.
    XSetErrorHandler (ignoreError);
    // Given null, Xlib reads DISPLAY itself; name serves the check above and the messages.
    auto* display = XOpenDisplay (nullptr);

    if (display == nullptr)
    {
        status = testing::AssertionFailure() << "cannot open the X display " << name;
        return;
    }

    connection = std::make_unique<Connection> (display);

    int eventBase = 0, errorBase = 0;

    if (!XCompositeQueryExtension (display, &eventBase, &errorBase))
    {
        status = testing::AssertionFailure() << "the X display " << name << " has no Composite extension";
        return;
    }

    const auto screen = DefaultScreen (display);
    window = XCreateSimpleWindow (display, RootWindow (display, screen), 0, 0,
                                  static_cast<unsigned int> (w), static_cast<unsigned int> (h), 0,
                                  BlackPixel (display, screen), BlackPixel (display, screen));
    // Redirection and event selection come before mapping: a MapNotify sent before the mask is set
    // would never reach this client, and the wait would time out.
    XCompositeRedirectWindow (display, window, CompositeRedirectAutomatic);
    XSelectInput (display, window, StructureNotifyMask);
    XMapWindow (display, window);
    waitForMapped();
}

// The body runs before the connection member is destroyed, so the display is still open here.
X11Window::~X11Window()
{
    if (connection != nullptr && window != 0)
        XDestroyWindow (connection->display, window);
}

testing::AssertionResult X11Window::ready() const
{
    return status;
}

void* X11Window::handle() const noexcept
{
    // An integer ID in pointer form, not an address to dereference; null if no window was created.
    return reinterpret_cast<void*> (window);
}

void X11Window::waitForMapped()
{
    auto* display = connection->display;
    const auto deadline = std::chrono::steady_clock::now() + mapTimeout;

    // False keeps queued events; True would discard the MapNotify awaited below.
    XSync (display, False);

    // The check doesn't block, and it removes the event it finds, so a later remap() isn't
    // satisfied by this one.
    for (XEvent event; !XCheckTypedWindowEvent (display, window, MapNotify, &event);)
    {
        if (std::chrono::steady_clock::now() >= deadline)
        {
            status = testing::AssertionFailure() << "the window was not mapped within " << mapTimeout.count() << " s";
            return;
        }

        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }
}

std::vector<std::uint32_t> X11Window::capture() const
{
    std::vector<std::uint32_t> pixels;

    if (connection == nullptr || window == 0)
        return pixels;

    auto* image = XGetImage (connection->display, window, 0, 0,
                             static_cast<unsigned int> (w), static_cast<unsigned int> (h), AllPlanes, ZPixmap);

    if (image == nullptr)
        return pixels;

    pixels.reserve (static_cast<std::size_t> (w) * static_cast<std::size_t> (h));

    // Row by row, so (x, y) lands at y * w + x: in a window 404 wide, (5, 100) is element 40405.
    // The mask drops whatever lies above the low 24 bits.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixels.push_back (static_cast<std::uint32_t> (XGetPixel (image, x, y) & 0xffffffu));

    XDestroyImage (image);
    return pixels;
}

// Fetches a single pixel from the server on each call. A result of 0 can mean black or a failed
// read, for instance outside the window.
std::uint32_t X11Window::pixel (int x, int y) const
{
    if (connection == nullptr || window == 0)
        return 0;

    auto* image = XGetImage (connection->display, window, x, y, 1, 1, AllPlanes, ZPixmap);

    if (image == nullptr)
        return 0;

    const auto value = static_cast<std::uint32_t> (XGetPixel (image, 0, 0) & 0xffffffu);
    XDestroyImage (image);
    return value;
}

void X11Window::remap()
{
    if (connection == nullptr || window == 0)
        return;

    XUnmapWindow (connection->display, window);
    // Has the server handle the unmapping before the window is mapped again.
    XSync (connection->display, False);
    XMapWindow (connection->display, window);
    waitForMapped();
}

} // namespace vantore::host
