#pragma once

#include "platform/Path.h"
#include "platform/SystemError.h"
#include "qkt/Exception.h"

/// How the operations of this folder fail; for their own use.
namespace ov::qkt::osdep {

inline void RequireAbsolute(WideView path)
{
    if (!platform::IsAbsolute(path))
        Throw(exception::InvalidArgument());
}

/// Runs an operation of the platform layer, and throws `Error` in place of its failure.
template <class Error, class Operation>
auto FailingAs(Operation operation)
try {
    return operation();
} catch (const platform::SystemError& error) {
    if constexpr (std::is_same_v<Error, WinError>)
        Throw(WinError::FromErrno(error.number()));
    else if constexpr (std::is_same_v<Error, PosixError>)
        Throw(PosixError(error.number()));
    else
        Throw(Error());
}

} // namespace ov::qkt::osdep
