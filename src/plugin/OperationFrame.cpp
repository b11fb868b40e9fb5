/*
 * Sorts the exception in flight by type and leaves it in two places: the caller's status and the
 * error log. RunOperation calls the handler here when its body throws, then flushes the log.
 */
#include "plugin/OperationFrame.h"

#include "platform/SystemError.h"

namespace PLUGIN {
namespace {

/// A file that the system would not let us look at is named, with the reason.
ToIntMsgKx DescribeSystemError(const ov::platform::SystemError& error)
{
    // A denied access is reported as ReadOnly, any other system error as Failed.
    const cErrCodeKx code = error.IsAccessDenied() ? cErrCodeKx::ReadOnly : cErrCodeKx::Failed;
    const StringBase reason = WideView(error.text());
    if (error.path().empty())
        return ToIntMsgKx(code, reason + u".");
    return ToIntMsgKx(code, u"Unable to look at '" + StringBase(WideView(error.path())) + u"' (" + reason + u").");
}

// Writes the message with the stream operator, not as a Printf argument.
void Report(Logging::ILog& log, WideView operation, const ToIntMsgKx& status)
{
    log.Error().Printf(u"Exception: (%d) in %s:", status.GetCode(), operation) << status.GetMessage() << u"\n";
}

} // namespace

void ReportCurrentException(Logging::ILog& log, WideView operation, ToIntMsgKx& status)
{
    try {
        // Rethrowing is what lets the handlers below tell the types apart. With no exception in
        // flight, this would end the process through std::terminate.
        throw;
    } catch (const ToIntMsgKx& thrown) {
        // The assignment sets the status before the log is written.
        Report(log, operation, status = thrown);
    } catch (cErrCodeKx code) {
        status = code;
        log.Error().PrintLine(u"Exception: (%d) in %s", code, operation);
    } catch (const ov::platform::SystemError& error) {
        Report(log, operation, status = DescribeSystemError(error));
    } catch (...) {
        // Nothing is known about the exception's type here, so a general text takes the place of
        // its message.
        status.Set(cErrCodeKx::Failed, u"Unhandled exception occured!");
        log.Error().PrintLine(u"Unhandled exception in %s", operation);
    }
}

} // namespace PLUGIN
