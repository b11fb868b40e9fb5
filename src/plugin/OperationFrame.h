#pragma once

#include "plugin/Vocabulary.h"
#include "plugin/hosttypes/Status.h"
#include "plugin/logging/Log.h"

namespace PLUGIN {

/// For a catch handler: turns the exception into the status, and into a log line that names the operation.
void ReportCurrentException(Logging::ILog& log, WideView operation, ToIntMsgKx& status);

/// Runs the body of a driver operation. Success leaves the status as the body left it. What the operation logged is
/// in the file when it returns, so a host that crashes later loses none of it.
template <class Body>
void RunOperation(Logging::ILog& log, WideView operation, ToIntMsgKx& status, Body body)
{
    try {
        body();
    } catch (...) {
        ReportCurrentException(log, operation, status);
    }
    log.Flush();
}

} // namespace PLUGIN
