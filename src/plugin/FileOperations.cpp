#include "plugin/FileOperations.h"

#include "platform/FileSystem.h"
#include "plugin/FileOperationError.h"
#include "plugin/Relocation.h"
#include "qkt/osdep/Path.h"
#include "util/file/FileFunctions.h"

#include <algorithm>

namespace ATFX {
namespace {

namespace platform = ov::platform;
using platform::CopyFile;
using platform::MoveFile;

WideView FolderOf(const StringBase& path)
{
    return ov::SplitPath(path).folder();
}

bool IsFileWritable(const StringBase& path)
{
    if (!platform::Exists(path))
        return platform::IsDirectory(FolderOf(path));
    return ov::util::file::canOpenFile(path, ov::util::file::OpenCheck::Write, false);
}

/// Whether both the name and the data behind it lie beneath the header's folder.
bool BelongsTo(const StringBase& component, const StringBase& header)
{
    const WideView home = FolderOf(header);
    const WideView folder = FolderOf(component);
    return platform::IsBeneath(component, home) &&
           (platform::IsSameFile(folder, home) || platform::IsBeneath(folder, home));
}

/// Copies or moves one file. The failure reads "<action>'<from><link><to>'.".
void Transfer(void (*operation)(WideView, WideView), const StringBase& from, const StringBase& to, WideView action,
              WideView link = u"' to '", int32_t line = __builtin_LINE())
{
    try {
        operation(from, to);
    } catch (const platform::SystemError&) {
        FailFileOperation(StringBase(action) + u"'" + from + link + to + u"'.", line);
    }
}

void RenameComponents(const Relocation& plan)
{
    constexpr WideView kAction = u"Unable to rename ";
    // Links are copied, since one that is moved may lead nowhere; and first, while what they lead to is still there.
    NameMap movable;
    for (const auto& [from, to] : plan.components) {
        // A missing component stays missing. It must not find another file's data under its new name.
        if (!platform::Exists(from) && !platform::Exists(to))
            continue;
        if (platform::IsRegularFile(from) && !platform::IsSymbolicLink(from) && BelongsTo(from, plan.sourceHeader))
            movable.emplace(from, to);
        else
            Transfer(CopyFile, from, to, kAction);
    }
    for (const auto& [from, to] : movable)
        // Another spelling of the same path may have taken the file already.
        if (platform::Exists(from))
            Transfer(MoveFile, from, to, kAction);
}

} // namespace

ov::StringBaseVector ListDataFile(const StringBase& path)
{
    ov::StringBaseVector files{ResolveRelativeTo(path)};
    for (StringBase& component : ReadComponentPaths(files[0]))
        files.push_back(std::move(component));
    return files;
}

bool IsDataFileWritable(const StringBase& path)
{
    return !platform::Exists(path) || std::ranges::all_of(ListDataFile(path), IsFileWritable);
}

void CopyDataFile(const StringBase& source, const StringBase& target)
{
    if (!IsDataFileWritable(target))
        FailFileOperation(u"The target cannot be written. The copy was not performed.");
    const Relocation plan = PlanRelocation(source, target);

    constexpr WideView kHeaderAction = u"Unable to copy header file ";
    Transfer(CopyFile, plan.sourceHeader, plan.temporaryHeader, kHeaderAction, u"' to temporary location'");
    for (const auto& [from, to] : plan.components)
        Transfer(CopyFile, from, to, u"Unable to copy ");
    RewriteHeader(plan.sourceHeader, plan.components, plan.temporaryHeader);
    Transfer(MoveFile, plan.temporaryHeader, plan.targetHeader, kHeaderAction);
}

void RenameDataFile(const StringBase& source, const StringBase& target)
{
    if (platform::IsSameFile(source, target))
        return;
    if (!IsDataFileWritable(source))
        FailFileOperation(u"One of the files cannot be written. The rename was not performed.");
    if (!IsDataFileWritable(target))
        FailFileOperation(u"The target cannot be written.  The rename was not performed.");
    const Relocation plan = PlanRelocation(source, target);

    Transfer(CopyFile, plan.sourceHeader, plan.temporaryHeader, u"Unable to rename header ",
             u"' to temporary location '");
    RewriteHeader(plan.sourceHeader, plan.components, plan.temporaryHeader);
    RenameComponents(plan);
    Transfer(MoveFile, plan.temporaryHeader, plan.targetHeader, u"Unable to rename header");
    if (!platform::TryRemoveFile(plan.sourceHeader))
        FailFileOperation(u"Unable to delete the original header file '" + plan.sourceHeader + u"'.");
}

void DeleteDataFile(const StringBase& path)
{
    if (!IsDataFileWritable(path))
        FailFileOperation(u"One of the files is write-protected. The delete was not performed.");

    // Decided before anything goes, since deleting a link changes where other paths lead.
    const StringBase header = ResolveRelativeTo(path);
    std::vector<StringBase> doomed{header};
    for (const StringBase& component : ReadComponentPaths(header))
        if (BelongsTo(component, header))
            doomed.push_back(component);

    StringBase failures;
    for (const StringBase& file : doomed)
        if (!platform::TryRemoveFile(file) && platform::StatusOf(file, platform::Links::Keep))
            failures += u"unable to delete '" + file + u"'\n";
    if (!failures.empty())
        throw Kestrix::ToIntMsgKx(Kestrix::cErrCodeKx::FileOperationFailed, failures);
}

} // namespace ATFX
