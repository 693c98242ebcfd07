#pragma once

namespace vantore::test
{

/** Lets the tests put windows on the desktop of a bare X server such as Xvfb.

    Without a window manager, atoms that the framework's windows name (WM_PROTOCOLS
    among them) do not exist, and Xlib's default error handler ends the process at
    the first BadAtom. The framework installs a handler that ignores X errors in
    stand-alone apps only and leaves it to the host in a plug-in: this test program
    is the host. The test programs' main() calls it before anything else.
*/
void ignoreXErrors();

} // namespace vantore::test
