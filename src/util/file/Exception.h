#pragma once

#include "qkt/StringBase.h"

#include <cstdint>
#include <utility>

namespace ov::util::file {

enum class ErrorCode : int32_t {
    None = 0,
    OutOfMemory = -1,
    TypeMismatch = -2,
    ChannelDeleted = -3,
    OpenFailed = -4, ///< also: renaming a temporary file failed
    ResizeFailed = -5,
    UnsupportedType = -6,
    ForeignChannel = -7,
    OutOfRange = -8,
    UnknownFileKind = -11,
    WriteProtected = -12,
    BadIndex = -13,
    ReadFailed = -14,
    WriteFailed = -15,
    SystemCallFailed = -16,
    AccessDenied = -17,
    BadPosition = -18, ///< a seek failed, or channels or blocks overlap
    InUse = -21,       ///< or in any other state that forbids the operation
    NotProvided = -3000,
};

/// The failure of every file service. `throwFileError` carries it over to the host.
class Exception {
public:
    Exception(ErrorCode code, StringBase message) noexcept : message_(std::move(message)), code_(code) {}

    ErrorCode code() const noexcept { return code_; }
    const StringBase& message() const noexcept { return message_; }

private:
    StringBase message_;
    ErrorCode code_;
};

/// Throws a `Kestrix::ToIntMsgKx` with the host's code for the failure and its message.
[[noreturn]] void throwFileError(const Exception& error);

} // namespace ov::util::file
