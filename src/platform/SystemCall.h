#pragma once

#include "platform/SystemError.h"

#include <cerrno>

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

} // namespace ov::platform
