#include "plugin/OperationFrame.h"

namespace PLUGIN {

void ReportCurrentException(Logging::ILog& log, WideView operation, ToIntMsgKx& status)
{
    try {
        throw;
    } catch (const ToIntMsgKx& thrown) {
        status = thrown;
        log.Error().Printf(u"Exception: (%d) in %s:", thrown.GetCode(), operation) << thrown.GetMessage() << u"\n";
    } catch (cErrCodeKx code) {
        status = code;
        log.Error().PrintLine(u"Exception: (%d) in %s", code, operation);
    } catch (...) {
        status.Set(cErrCodeKx::Failed, u"Unhandled exception occured!");
        log.Error().PrintLine(u"Unhandled exception in %s", operation);
    }
}

} // namespace PLUGIN
