#pragma once

#include "atfx/Vocabulary.h"

#include <xercesc/sax/ErrorHandler.hpp>

namespace ATFX {

/// Logs what a parser reports, with file and line, and lets it go on. A warning counts as an error.
class XercesDOMParserErrorHandler : public xercesc::ErrorHandler {
public:
    explicit XercesDOMParserErrorHandler(ILog& log) : log_(log) {}

    void warning(const xercesc::SAXParseException& problem) override { report("Warning", problem); }
    void error(const xercesc::SAXParseException& problem) override { report("ERROR", problem); }
    void fatalError(const xercesc::SAXParseException& problem) override { report("FATAL ERROR", problem); }
    /// Resets nothing: call it after the parse, and it throws a `ToIntMsgKx` if anything was reported.
    void resetErrors() override;
    bool hasErrors() const { return errorSeen_; }

private:
    void report(const char* kind, const xercesc::SAXParseException& problem);

    ILog& log_;
    bool errorSeen_ = false;
};

} // namespace ATFX
