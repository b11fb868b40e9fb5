/*
 * Turns the parser's callbacks into log entries and one flag, so a parse can report several
 * problems and `resetErrors` gives the verdict at the end.
 */
#include "atfx/ErrorHandler.h"

#include "plugin/hosttypes/Status.h"
#include "plugin/logging/Log.h"

#include <xercesc/sax/SAXParseException.hpp>

namespace ATFX {

void XercesDOMParserErrorHandler::resetErrors()
{
    if (errorSeen_)
        throw ToIntMsgKx(cErrCodeKx::Failed, u"XML Error!");
}

void XercesDOMParserErrorHandler::report(const char* kind, const xercesc::SAXParseException& problem)
{
    // Nothing clears this again, so each parse needs a handler of its own.
    errorSeen_ = true;
    const ov::NarrowStringBase file(problem.getSystemId());
    log_.Error(file.c_str(), static_cast<int32_t>(problem.getLineNumber()))
        << "\n"
        << kind << "  :" << problem.getMessage() << "\n";
}

} // namespace ATFX
