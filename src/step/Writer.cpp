/*
 * Both writers pass through `Save`, which wraps a stream writer in a replacement file, a buffer
 * and the mapping from exceptions to error codes. The stream function fills the buffer, the buffer
 * is flushed, and only then does the commit put the new file in place.
 */
#include "step/Writer.h"

#include "platform/ReplacementFile.h"
#include "plugin/hosttypes/Status.h"
#include "qkt/Format.h"

namespace Kestrix::step {
namespace {

using namespace ov::platform;

cErrCodeKx Save(WideView path, StringBase* reason, std::vector<std::u16string>* notices, auto write)
{
    // Tracks which step a `SystemError` came from: creating the replacement, or anything after it.
    cErrCodeKx failure = cErrCodeKx::ResourceMissing;
    try {
        ReplacementFile replacement(path);
        failure = cErrCodeKx::WriteFailed;
        BufferedWriter out(replacement.file());
        // Returning here skips `Commit`, so a refused save leaves the old file in place.
        if (const cErrCodeKx code = write(out); Failed(code))
            return code;
        // Must precede `Commit`, or the bytes still in the buffer would be missing from the
        // committed file.
        out.Flush();
        std::vector<std::u16string> left = replacement.Commit();
        if (notices)
            notices->insert(notices->end(), left.begin(), left.end());
        return cErrCodeKx::Ok;
    } catch (const SystemError& error) {
        if (reason)
            *reason = ov::Format(u"Unable to write '%s': %s", path, StringBase(error.text()));
        return failure;
    } catch (const ToIntMsgKx& status) {
        if (reason)
            *reason = status.GetMessage();
        return status.GetCode();
    }
}

} // namespace

cErrCodeKx WriteStepFile(ToStructureKx& store, WideView path, WideView schemaName, StringBase* reason,
                         std::vector<std::u16string>* notices)
{
    return Save(path, reason, notices, [&](BufferedWriter& out) { return WriteStepStream(store, out, schemaName); });
}

cErrCodeKx WriteExpressSchema(ToStructureKx& store, WideView path)
{
    return Save(path, nullptr, nullptr, [&](BufferedWriter& out) {
        WriteExpressStream(store, out);
        return cErrCodeKx::Ok;
    });
}

} // namespace Kestrix::step
