#pragma once

#include "host_context.h"

#include "public.sdk/source/vst/hosting/module.h"

#include <string>

namespace vantore::host
{

/** The built plug-in bundle, loaded through the SDK's module loader once for the
    whole test program, its factory given the host context. It stays loaded until
    the program ends, as a host keeps the modules it has scanned.
*/
class Bundle final
{
public:
    static Bundle& instance();

    Bundle (const Bundle&) = delete;
    Bundle& operator= (const Bundle&) = delete;

    /** Where the build put the bundle. */
    static std::string path();

    bool isLoaded() const noexcept { return module != nullptr; }
    const std::string& loadError() const noexcept { return error; }

    const VST3::Hosting::PluginFactory& factory() const { return module->getFactory(); }
    HostContext& host() noexcept { return hostContext; }

private:
    Bundle();

    // The factory keeps a pointer to the host context, so the context is
    // declared first and outlives the module.
    HostContext hostContext;
    VST3::Hosting::Module::Ptr module;
    std::string error;
};

} // namespace vantore::host
