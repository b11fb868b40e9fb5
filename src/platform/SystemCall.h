#pragma once

#include "platform/SystemError.h"

#include <cerrno>

#include <unistd.h>

/// For the platform layer's own use.
namespace ov::platform {

/// Passes the result of a system call on, and throws when it reports a failure.
template <class Result>
Result Checked(Result result)
{
    if (result < 0)
        throw SystemError(errno);
    return result;
}

/// The same for a call that a signal of the host may interrupt.
template <class Call>
auto Retried(Call call)
{
    for (;;) {
        const auto result = call();
        if (result >= 0 || errno != EINTR)
            return Checked(result);
    }
}

/// Removes a name that the platform layer made itself, answering whether it is gone. A file system may refuse once
/// what it allows the next time, and a file left behind is a stray in the user's folder, so there are two attempts.
inline bool RemoveOwnName(const char* nativePath) noexcept
{
    for (int attempt = 0; attempt < 2; ++attempt)
        if (unlink(nativePath) == 0 || errno == ENOENT)
            return true;
    return false;
}

} // namespace ov::platform
