#pragma once

#include "platform/SystemError.h"
#include "util/file/Exception.h"

namespace ov::util::file {

/// Runs an operation of the platform layer and reports its failure as an `Exception`.
template <class Operation>
auto failingWith(ErrorCode code, const char16_t* message, Operation operation)
try {
    return operation();
} catch (const platform::SystemError&) {
    throw Exception(code, message);
}

inline Exception openFailure(const StringBase& name, bool readOnly, const platform::SystemError& error)
{
    const StringBase tail = name + (readOnly ? u"\" to read! (" : u"\" to read & write! (") + error.text() + u")";
    if (error.IsAccessDenied())
        return {ErrorCode::AccessDenied, u"No access rights to open \"" + tail};
    return {ErrorCode::OpenFailed, u"Unable to open \"" + tail};
}

} // namespace ov::util::file
