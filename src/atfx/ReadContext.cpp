/*
 * Sets up the state that one read shares and resolves names and paths against it. The document's
 * path is made absolute in the constructor, and relative component files are resolved from it
 * later. Names read before `escapeSpecialChars` is set come back unchanged.
 */
#include "atfx/ReadContext.h"

#include "atfx/NameEscape.h"
#include "platform/FileSystem.h"
#include "plugin/hosttypes/Status.h"

namespace ATFX {
namespace {

namespace platform = ov::platform;

StringBase fullPathOf(WideView path)
{
    try {
        return WideView(platform::FullPath(path));
    } catch (const platform::SystemError&) {
        throw readFailure(cErrCodeKx::FileOperationFailed) << "FileName not found!";
    }
}

} // namespace

// Members are initialised in the order of their declaration. `valueText` takes the log and the
// address of `options.timeFormat`, so both must stay declared ahead of it.
ReadContext::ReadContext(ToStructureKx& store, ILog& readLog, WideView path, ImportOptions importOptions)
    : model(store), log(readLog), options(std::move(importOptions)), fullPath(fullPathOf(path)),
      valueText(log, &options.timeFormat)
{}

StringBase ReadContext::unescapeName(WideView name) const
{
    return ATFX::unescapeName(name, escapeSpecialChars);
}

StringBase ReadContext::childName(const DOMElement* parent, const XMLCh* childTag) const
{
    return unescapeName(domHelper::childText(parent, childTag));
}

StringBase ReadContext::makeComponentPathAbsolute(WideView fileName) const
{
    if (platform::IsAbsolute(fileName) || fileName.starts_with(u'\\'))
        return fileName;
    try {
        return WideView(platform::CompanionPath(fullPath, fileName));
    } catch (const platform::SystemError&) {
        // A name that cannot be resolved is handed back as it stands instead of ending the read.
        return fileName;
    }
}

ToIntMsgKx readFailure(cErrCodeKx code, int32_t line)
{
    return {"Xatf", line, code};
}

} // namespace ATFX
