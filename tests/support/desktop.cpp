#include "desktop.h"

// Xlib's macros (None, Bool, Status) clash with the framework's names, so nothing of
// the framework is included here.
#include <X11/Xlib.h>

namespace vantore::test
{

namespace
{
    int ignoreError (Display*, XErrorEvent*)
    {
        return 0;
    }
} // namespace

void ignoreXErrors()
{
    XSetErrorHandler (ignoreError);
}

} // namespace vantore::test
