#pragma once

#include "plugin/hosttypes/Status.h"

namespace ATFX {

/// Hosts know these failures by the name of the interface's implementation, whichever of its files raises them.
[[noreturn]] inline void FailFileOperation(ov::WideView message, int32_t line = __builtin_LINE())
{
    throw Kestrix::ToIntMsgKx("IFileImp", line, Kestrix::cErrCodeKx::FileOperationFailed).Write(message);
}

} // namespace ATFX
