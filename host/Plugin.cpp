/*
 * Starts the plugin once its library and exports are in place, and reports a missing export by
 * name.
 */
#include "host/Plugin.h"

#include "host/Allocator.h"
#include "qkt/osdep/Path.h"

namespace tavhost {

using namespace Kestrix;

Plugin::Plugin(WideView path) : library_(path), folder_(ov::SplitPath(path).folder())
{
    // Comes before DriverInit, so that value sequences use the host's allocator from the start.
    InstallAllocator();
    const auto host = ov::platform::Module::Executable();
    void* const module = host.handle();
    ToIntMsgKx status;
    DriverInit(&module, InitMode::Start, &status);
    if (status != cErrCodeKx::Ok)
        throw status;
}

void* Plugin::RequireSymbol(const char* name) const
{
    void* symbol = library_.FindSymbol(name);
    if (!symbol)
        throw ToIntMsgKx(cErrCodeKx::ResourceMissing) << u"The plugin does not export " << name;
    return symbol;
}

} // namespace tavhost
