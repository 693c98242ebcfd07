#include <X11/Xlib.h>

#include <initializer_list>

namespace
{

// The GUI tests run on a bare X server with no window manager, so nothing has
// created the atoms that one would: the window-manager protocols and the two
// window-state properties. The framework looks them up without creating them,
// once, when it opens its display, and then uses them on every desktop window
// (an alert window is one from the start); with no X error handler of a host's,
// Xlib ends the program on the first request that names a missing atom.
// Creating them before the framework starts, and keeping this connection open so
// that the server does not reset and forget them, gives the tests what any
// desktop session provides.
struct WindowManagerAtoms
{
    WindowManagerAtoms()
    {
        if (display == nullptr)
            return;

        for (const auto* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "WM_STATE", "_NET_WM_STATE" })
            XInternAtom (display, name, False);
    }

    ~WindowManagerAtoms()
    {
        if (display != nullptr)
            XCloseDisplay (display);
    }

    WindowManagerAtoms (const WindowManagerAtoms&) = delete;
    WindowManagerAtoms& operator= (const WindowManagerAtoms&) = delete;

    Display* display = XOpenDisplay (nullptr);
};

const WindowManagerAtoms windowManagerAtoms;

} // namespace
