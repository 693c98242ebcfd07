#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace vantore::host
{

/** A top-level X11 window of the host's own, on the display that DISPLAY names,
    into which a test embeds a plug-in view, and through which it reads back what
    the view drew. It has a connection of its own, separate from the plug-in's.

    The window is redirected off screen (X Composite extension), so that what it
    and the view inside it hold can be read back even while other windows on the
    same display, such as those of tests running alongside, cover it.
*/
class X11Window final
{
public:
    X11Window (int width, int height);
    ~X11Window();

    X11Window (const X11Window&) = delete;
    X11Window& operator= (const X11Window&) = delete;

    /** Success if the display opened and the window is mapped; otherwise why not. */
    testing::AssertionResult ready() const;

    /** The window ID as a view's attached() takes it. */
    void* handle() const noexcept;

    /** The window's pixels as 0xRRGGBB, rows from the top, children included. */
    std::vector<std::uint32_t> capture() const;

    std::uint32_t pixel (int x, int y) const;

    /** Unmaps and maps the window again, so that the server asks everything in
        it to be drawn anew. */
    void remap();

    int width() const noexcept { return w; }
    int height() const noexcept { return h; }

private:
    void waitForMapped();

    struct Connection;
    std::unique_ptr<Connection> connection;
    unsigned long window = 0;
    int w, h;
    testing::AssertionResult status = testing::AssertionSuccess();
};

} // namespace vantore::host
