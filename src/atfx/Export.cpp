/*
 * Runs the export as four writer steps and turns what they throw into the statuses that the host
 * understands. Whatever Xerces-C, the file layer or the platform throws is caught in one place and
 * rethrown as a `ToIntMsgKx` or a bare `cErrCodeKx`. Exceptions of other types pass through
 * unchanged.
 */
#include "atfx/Export.h"

#include "atfx/XAtfWriter.h"
#include "plugin/hosttypes/Status.h"
#include "util/file/Exception.h"

#include <xercesc/dom/DOMException.hpp>
#include <xercesc/sax/SAXException.hpp>
#include <xercesc/util/IOException.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>

namespace ATFX {
namespace {

ToIntMsgKx describe(const xercesc::XMLException& error, const char* kind)
{
    return writeFailure(cErrCodeKx::Failed)
           << error.getSrcFile() << "(" << error.getSrcLine() << ") : xercesc::" << kind << " : " << error.getMessage();
}

ToIntMsgKx describe(const xercesc::DOMException& error)
{
    ToIntMsgKx status(cErrCodeKx::Failed);
    status << "xercesc::DOMException (" << error.code << ")";
    if (error.getMessage())
        status << error.getMessage() << " : " << error.getMessage();
    return status;
}

} // namespace

// The default of `line` is evaluated where the call stands, so a caller that leaves it out reports
// its own line.
ToIntMsgKx writeFailure(cErrCodeKx code, int32_t line)
{
    return {"WriteXatf", line, code};
}

void exportAtfxFile(ToStructureKx& model, const StringBase& path, const ExportOptions& options, ILog& log)
{
    try {
        XAtfWriter writer(model, path, options, log);
        writer.writeModel();
        writer.writeInstanceData();
        writer.saveDocument();
        // Comes last because a throw in an earlier step skips it, and the store is then not
        // renumbered for a document that was never saved.
        writer.numberInstanceIds();
    } catch (const xercesc::DOMException& error) {
        throw describe(error);
    } catch (const xercesc::SAXException& error) {
        throw writeFailure(cErrCodeKx::Failed) << " xercesc::SAXException : " << error.getMessage();
    } catch (const xercesc::IOException& error) {
        // `IOException` derives from `XMLException`, so its handler must stand first or the text
        // would name the wrong class.
        throw describe(error, "IOException");
    } catch (const xercesc::XMLException& error) {
        throw describe(error, "XMLException");
    } catch (const xercesc::OutOfMemoryException&) {
        throw cErrCodeKx::OutOfMemory;
    } catch (const ov::util::file::Exception& error) {
        throwFileError(error);
    } catch (const ov::platform::SystemError& error) {
        throw writeFailure(cErrCodeKx::Failed) << "Unable to write '" << path << "': " << error.text();
    }
}

} // namespace ATFX
