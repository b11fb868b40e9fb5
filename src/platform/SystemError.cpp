/*
 * Turns an errno value into an exception with an English reason, and sorts the value into the
 * kinds that callers tell apart; a number such as ENOSPC belongs to none of them.
 */
#include "platform/SystemError.h"

#include "platform/Utf8.h"

#include <cerrno>
#include <cstring>

namespace ov::platform {
namespace {

/// Unlike strerror, this is English whatever locale the host has set.
const char* ReasonOf(int number)
{
    const char* const reason = strerrordesc_np(number);
    // The library answers null for a number it does not know, and a runtime_error must not be
    // built from null.
    return reason ? reason : "";
}

} // namespace

SystemError::SystemError(int number) : SystemError(number, ReasonOf(number)) {}

std::u16string SystemError::text() const
{
    return FromUtf8(what());
}

bool SystemError::IsAccessDenied() const noexcept
{
    return number_ == EACCES || number_ == EPERM || number_ == EROFS || number_ == EISDIR;
}

bool SystemError::IsMissing() const noexcept
{
    return number_ == ENOENT;
}

bool SystemError::IsDeviceFault() const noexcept
{
    return number_ == EIO;
}

bool SystemError::IsAlreadyThere() const noexcept
{
    return number_ == EEXIST;
}

} // namespace ov::platform
