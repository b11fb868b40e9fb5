#include "platform/Module.h"

#include "platform/FileSystem.h"

#include <dlfcn.h>

#include <cerrno>

namespace ov::platform {

Module::Module(void* handle) : handle_(handle)
{
    if (!handle_) {
        const char* const reason = dlerror();
        throw SystemError(ENOEXEC, reason ? reason : "");
    }
}

Module::Module(PathView path) : Module(dlopen(ToNativePath(path).c_str(), RTLD_NOW | RTLD_LOCAL)) {}

Module Module::Executable()
{
    return Module(dlopen(nullptr, RTLD_NOW));
}

Module::~Module()
{
    dlclose(handle_);
}

void* Module::FindSymbol(const char* name) const noexcept
{
    return dlsym(handle_, name);
}

void* FindSymbolIn(void* handle, const char* name) noexcept
{
    return handle ? ::dlsym(handle, name) : nullptr;
}

std::u16string ExecutablePath()
try {
    return ReadSymbolicLink(u"/proc/self/exe");
} catch (const SystemError&) {
    return {};
}

} // namespace ov::platform
