#include "step/Writer.h"

#include "platform/ReplacementFile.h"

namespace Kestrix::step {
namespace {

using namespace ov::platform;

cErrCodeKx Save(WideView path, auto write)
{
    cErrCodeKx failure = cErrCodeKx::ResourceMissing;
    try {
        ReplacementFile replacement(path);
        failure = cErrCodeKx::WriteFailed;
        BufferedWriter out(replacement.file());
        if (const cErrCodeKx code = write(out); Failed(code))
            return code;
        out.Flush();
        replacement.Commit();
        return cErrCodeKx::Ok;
    } catch (const SystemError&) {
        return failure;
    }
}

} // namespace

cErrCodeKx WriteStepFile(ToStructureKx& store, WideView path, WideView schemaName)
{
    return Save(path, [&](BufferedWriter& out) { return WriteStepStream(store, out, schemaName); });
}

cErrCodeKx WriteExpressSchema(ToStructureKx& store, WideView path)
{
    return Save(path, [&](BufferedWriter& out) {
        WriteExpressStream(store, out);
        return cErrCodeKx::Ok;
    });
}

} // namespace Kestrix::step
