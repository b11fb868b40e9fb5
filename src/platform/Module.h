#pragma once

#include "platform/Path.h"
#include "platform/SystemError.h"

namespace ov::platform {

/// A loaded program or shared library. A library stays loaded as long as the object lives.
class Module {
public:
    /// The running program, with the symbols it exports.
    static Module Executable();
    /// Throws `SystemError` with the loader's reason. A bare name is searched on the library path.
    explicit Module(PathView path);
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;
    ~Module();

    /// The exported function of that name, or null: `Find<void(int)>("name")`.
    template <class Function>
    Function* Find(const char* name) const noexcept
    {
        return reinterpret_cast<Function*>(FindSymbol(name));
    }
    void* FindSymbol(const char* name) const noexcept;
    /// What `dlopen` answered.
    void* handle() const noexcept { return handle_; }

private:
    explicit Module(void* handle);

    void* handle_;
};

/// An exported symbol of a module that someone else loaded; null when there is none, or no module.
void* FindSymbolIn(void* handle, const char* name) noexcept;

/// The file of the running program; empty when the system does not tell.
std::u16string ExecutablePath();

} // namespace ov::platform
