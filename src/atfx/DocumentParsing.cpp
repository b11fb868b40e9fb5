/*
 * Parses a file into a DOM tree, with or without a schema, and can rewrite a file in indented
 * form. The schema parse falls back to the plain one, so an invalid but well-formed document can
 * still be read.
 */
#include "atfx/DocumentParsing.h"

#include "atfx/DocumentSaving.h"
#include "atfx/ErrorHandler.h"
#include "atfx/ReadContext.h"
#include "plugin/hosttypes/Status.h"
#include "plugin/logging/Log.h"

namespace ATFX {

DocumentPtr parseDocument(const StringBase& path, ILog& log)
{
    XercesDOMParserErrorHandler errors(log);
    DocumentPtr document = ov::util::xml::ParseFile(path, errors);
    errors.resetErrors();
    if (!document)
        throw readFailure(cErrCodeKx::Failed) << "Wrong file type! Maybe not XML";
    return document;
}

DocumentPtr parseWithSchema(const StringBase& path, const StringBase& schemaPath, ILog& log)
{
    try {
        XercesDOMParserErrorHandler errors(log);
        DocumentPtr document = ov::util::xml::ParseFileWithSchema(path, schemaPath, errors);
        errors.resetErrors();
        if (document)
            return document;
    } catch (const ToIntMsgKx&) {
        log.Warning() << "Validating '" << path << "' with '" << schemaPath
                      << "' failed! Now try to read without validation!\n";
    }
    // Also reached, without the warning, when the schema parse gives no document.
    return parseDocument(path, log);
}

void rewritePrettyPrinted(const StringBase& path, ILog& log) noexcept
{
    try {
        // The parse is complete before saving begins, so a file that cannot be parsed is not
        // touched.
        saveDocument(*parseDocument(path, log), path);
    } catch (...) {
        // The file reads the same either way, and the read that follows reports one that does not parse.
    }
}

} // namespace ATFX
