/*
 * Loads the plug-in module on the first call to instance() and, if that succeeds, gives its
 * factory the host context.
 */
#include "bundle.h"

namespace vantore::host
{

Bundle& Bundle::instance()
{
    static Bundle bundle;
    return bundle;
}

std::string Bundle::path()
{
    return VANTORE_BUNDLE_PATH;
}

Bundle::Bundle()
    : module (VST3::Hosting::Module::create (path(), error))
{
    if (module != nullptr)
        module->getFactory().setHostContext (hostContext.context());
}

} // namespace vantore::host
