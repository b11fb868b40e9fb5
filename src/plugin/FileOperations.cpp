#include "plugin/FileOperations.h"

#include "platform/FileFormat.h"
#include "platform/FileSystem.h"
#include "platform/Temporary.h"
#include "plugin/FileOperationError.h"
#include "plugin/FileOperationsTransaction.h"
#include "plugin/Relocation.h"
#include "qkt/osdep/Path.h"
#include "util/file/FileFunctions.h"

#include <algorithm>
#include <functional>

namespace ATFX {
namespace {

namespace platform = ov::platform;

WideView FolderOf(const StringBase& path)
{
    return ov::SplitPath(path).folder();
}

bool IsTaken(const StringBase& path)
{
    return platform::StatusOf(path, platform::Links::Keep).has_value();
}

/// Another program may have taken a file away first; a file that cannot be looked at may still be there.
bool IsSurelyGone(const StringBase& path)
try {
    return !platform::StatusOf(path, platform::Links::Keep);
} catch (const platform::SystemError&) {
    return false;
}

bool IsFileWritable(const StringBase& path)
{
    if (!platform::Exists(path))
        return platform::IsDirectory(FolderOf(path));
    return ov::util::file::canOpenFile(path, ov::util::file::OpenCheck::Write, false);
}

/// A header may name another document, or the header itself, as a component; no component is ever taken for one.
bool IsADocument(const StringBase& component)
{
    return platform::FormatOfExtension(ov::SplitPath(component).extension) != platform::FileFormat::Unknown;
}

/// Whether both the name and the data behind it lie beneath the header's folder, and it is no document.
bool BelongsTo(const StringBase& component, const StringBase& header)
{
    const WideView home = FolderOf(header);
    const WideView folder = FolderOf(component);
    return platform::IsBeneath(component, home) &&
           (platform::IsSameFile(folder, home) || platform::IsBeneath(folder, home)) && !IsADocument(component);
}

[[noreturn]] void FailTransfer(WideView action, const StringBase& from, const StringBase& to, WideView link,
                               int32_t line)
{
    FailFileOperation(StringBase(action) + u"'" + from + link + to + u"'.", line);
}

/// Copies or moves one file by `step(from, to)`. The failure reads "<action>'<from><link><to>'.".
template <class Step>
auto Transfer(const Step& step, const StringBase& from, const StringBase& to, WideView action,
              WideView link = u"' to '", int32_t line = __builtin_LINE())
{
    try {
        return step(from, to);
    } catch (const platform::SystemError&) {
        FailTransfer(action, from, to, link, line);
    }
}

/// There, readable, and no folder.
bool CanBeCopied(const StringBase& path)
{
    return platform::IsRegularFile(path) &&
           ov::util::file::canOpenFile(path, ov::util::file::OpenCheck::SharedRead, false);
}

/// A folder stays where it is, and a name that no folder can hold is no name. Checked before the first file moves,
/// so that no failure halfway is foreseeable.
bool CanBeWrittenAt(const StringBase& path)
{
    const auto status = platform::StatusOf(path, platform::Links::Keep);
    return (!status || status->kind != platform::FileKind::Directory) && platform::FitsInFolder(path);
}

/// A component on its way: copied to `copy`, which is moved onto `to` once every copy is complete.
struct StagedCopy {
    StringBase copy;
    StringBase to;
};

/// What a rename does with each component.
struct RenameSteps {
    NameMap moves;
    NameMap copies;
};

RenameSteps PlanRenameSteps(const Relocation& plan, WideView action)
{
    RenameSteps steps;
    for (const auto& [from, to] : plan.components) {
        if (platform::IsSameFile(from, to))
            continue;
        // A missing component stays missing. It must not find another file's data under its new name.
        if (!platform::Exists(from) && !IsTaken(to))
            continue;
        // Links are copied, since one that is moved may lead nowhere.
        const bool movable =
            platform::IsRegularFile(from) && !platform::IsSymbolicLink(from) && BelongsTo(from, plan.sourceHeader);
        if (!CanBeWrittenAt(to) || !(movable || CanBeCopied(from)))
            FailTransfer(action, from, to, u"' to '", __builtin_LINE());
        (movable ? steps.moves : steps.copies).emplace(from, to);
    }
    return steps;
}

/// Moves each staged copy onto its name.
void PlaceCopies(FileTransaction& steps, const std::vector<StagedCopy>& copies, WideView action)
{
    for (const auto& [copy, to] : copies)
        if (copy != to)
            Transfer(std::bind_front(&FileTransaction::Move, &steps), copy, to, action);
}

[[noreturn]] void FailOnOriginalHeader(const StringBase& header, int32_t line = __builtin_LINE())
{
    FailFileOperation(u"Unable to delete the original header file '" + header + u"'.", line);
}

/// Ends a complete operation. Where the first of the old files cannot be deleted, every step is taken back; an old
/// file that cannot be deleted after that stays where it was set aside, and the failure names it.
void Conclude(FileTransaction& steps, const StringBase& removedHeader = {})
{
    std::vector<SetAsideFile> staying;
    try {
        staying = steps.Commit();
    } catch (const platform::SystemError& error) {
        const StringBase path = WideView(error.path());
        if (path == removedHeader)
            FailOnOriginalHeader(path);
        FailFileOperation(u"Unable to replace '" + path + u"': its old content cannot be deleted.");
    }
    StringBase failures;
    for (const StringBase& notice : steps.notices())
        failures += notice + u"\n";
    for (const auto& [path, aside] : staying)
        failures += u"Unable to delete '" + aside + u"', the old content of '" + path + u"'.\n";
    if (!failures.empty())
        FailFileOperation(failures);
}

/// Runs the steps of one copy or rename. A failure takes them back, and where the way back fails too, it names the
/// place of each file that is not back where it was.
template <class Work>
void Transact(const Work& work)
{
    FileTransaction steps;
    try {
        work(steps);
    } catch (...) {
        const StringBase stranded = steps.Rollback();
        if (stranded.empty())
            throw;
        const StringBase text = u" Undoing it failed as well:" + stranded;
        try {
            throw;
        } catch (Kestrix::ToIntMsgKx& failure) {
            failure.Write(text);
            throw;
        } catch (const platform::SystemError& failure) {
            const StringBase reason = WideView(failure.text());
            if (failure.path().empty())
                FailFileOperation(reason + u"." + text);
            FailFileOperation(u"Unable to look at '" + StringBase(WideView(failure.path())) + u"' (" + reason + u")." +
                              text);
        } catch (const std::exception& failure) {
            FailFileOperation(StringBase(failure.what()) + text);
        }
    }
}

/// One name of a file, whichever links lead to it; two names of one file are two.
bool IsTheSameName(const StringBase& first, const StringBase& second)
{
    if (!platform::IsSameFile(first, second))
        return false;
    const StringBase one = WideView(platform::RealPath(first));
    const StringBase other = WideView(platform::RealPath(second));
    return ov::SplitPath(one).fileName() == ov::SplitPath(other).fileName() &&
           platform::IsSameFile(FolderOf(one), FolderOf(other));
}

/// A link at a name that the host gives stands for the file that it leads to, as a save writes through one: every
/// operation reads, replaces, moves or deletes that file, finds its components where the reader does, and leaves the
/// link as it is. A link to a file of another extension names no document.
DataFile DataFileAt(const StringBase& path)
{
    StringBase name = ResolvePath(path);
    StringBase header = WideView(platform::DocumentPath(name));
    return {std::move(name), std::move(header)};
}

/// The header, then its components.
ov::StringBaseVector FilesOf(const DataFile& file)
{
    ov::StringBaseVector files{file.header};
    for (StringBase& component : ReadComponentPaths(file.name))
        files.push_back(std::move(component));
    return files;
}

bool IsWritable(const DataFile& file)
{
    return !platform::Exists(file.header) || std::ranges::all_of(FilesOf(file), IsFileWritable);
}

} // namespace

ov::StringBaseVector ListDataFile(const StringBase& path)
{
    return FilesOf(DataFileAt(path));
}

/// A file that cannot be looked at, or a header that cannot be read, cannot be written either.
bool IsDataFileWritable(const StringBase& path)
try {
    const DataFile file = DataFileAt(path);
    if (platform::Exists(file.header) &&
        !ov::util::file::canOpenFile(file.header, ov::util::file::OpenCheck::SharedRead, false))
        return false;
    return IsWritable(file);
} catch (const platform::SystemError&) {
    return false;
}

void CopyDataFile(const StringBase& givenSource, const StringBase& givenTarget)
{
    const DataFile source = DataFileAt(givenSource);
    const DataFile target = DataFileAt(givenTarget);
    // Under any name: the steps would rewrite the source's own header.
    if (platform::IsSameFile(source.header, target.header))
        FailFileOperation(u"A file cannot be copied onto itself. The copy was not performed.");
    if (!IsWritable(target))
        FailFileOperation(u"The target cannot be written. The copy was not performed.");
    const Relocation plan = PlanRelocation(source, target);
    constexpr WideView kAction = u"Unable to copy ";
    for (const auto& [from, to] : plan.components) {
        if (!CanBeCopied(from) || !CanBeWrittenAt(to))
            FailTransfer(kAction, from, to, u"' to '", __builtin_LINE());
        // Such as a copy of `run.atfx` as `run.xatf` beside it: deleting either would take the other's data.
        if (platform::IsSameFile(from, to))
            FailFileOperation(u"The copy would share the file '" + from +
                              u"' with the original file. The copy was not performed.");
    }

    // A failure takes back every step. The target's own files are replaced last, when every copy is complete.
    Transact([&](FileTransaction& steps) {
        const auto copy = std::bind_front(&FileTransaction::Copy, &steps);
        constexpr WideView kHeaderAction = u"Unable to copy header file ";
        const StringBase header =
            Transfer(copy, plan.sourceHeader, plan.temporaryHeader, kHeaderAction, u"' to temporary location'");
        std::vector<StagedCopy> copies;
        for (const auto& [from, to] : plan.components)
            if (!platform::IsSameFile(from, to))
                copies.push_back({Transfer(copy, from, to, kAction), to});
        RewriteHeader(plan.sourceName, plan.components, header);

        PlaceCopies(steps, copies, kAction);
        Transfer(std::bind_front(&FileTransaction::Move, &steps), header, plan.targetHeader, kHeaderAction);
        Conclude(steps);
    });
}

void RenameDataFile(const StringBase& givenSource, const StringBase& givenTarget)
{
    const DataFile source = DataFileAt(givenSource);
    const DataFile target = DataFileAt(givenTarget);
    if (IsTheSameName(source.header, target.header))
        return;
    if (!IsWritable(source))
        FailFileOperation(u"One of the files cannot be written. The rename was not performed.");
    if (!IsWritable(target))
        FailFileOperation(u"The target cannot be written.  The rename was not performed.");
    const Relocation plan = PlanRelocation(source, target);
    constexpr WideView kAction = u"Unable to rename ";
    const RenameSteps components = PlanRenameSteps(plan, kAction);

    // A failure takes back every step, so that the source stays whole and the target as it was.
    Transact([&](FileTransaction& steps) {
        const auto copy = std::bind_front(&FileTransaction::Copy, &steps);
        const auto move = std::bind_front(&FileTransaction::Move, &steps);
        const StringBase header = Transfer(copy, plan.sourceHeader, plan.temporaryHeader, u"Unable to rename header ",
                                           u"' to temporary location '");
        RewriteHeader(plan.sourceName, plan.components, header);
        // The links first, while what they lead to is still there.
        std::vector<StagedCopy> copies;
        for (const auto& [from, to] : components.copies)
            copies.push_back({Transfer(copy, from, to, kAction), to});

        for (const auto& [from, to] : components.moves)
            // Another spelling of the same path may have taken the file already.
            if (platform::Exists(from))
                Transfer(move, from, to, kAction);
        PlaceCopies(steps, copies, kAction);
        Transfer(move, header, plan.targetHeader, u"Unable to rename header");
        try {
            steps.Remove(plan.sourceHeader);
        } catch (const platform::SystemError&) {
            FailOnOriginalHeader(plan.sourceHeader);
        }
        Conclude(steps, plan.sourceHeader);
    });
}

void DeleteDataFile(const StringBase& path)
{
    const DataFile file = DataFileAt(path);
    if (!IsWritable(file))
        FailFileOperation(u"One of the files is write-protected. The delete was not performed.");

    // Decided before anything goes, since deleting a link changes where other paths lead.
    std::vector<StringBase> doomed{file.header};
    for (const StringBase& component : ReadComponentPaths(file.name))
        if (BelongsTo(component, file.header))
            doomed.push_back(component);

    StringBase failures;
    for (const StringBase& file : doomed)
        if (!platform::TryRemoveFile(file) && !IsSurelyGone(file))
            failures += u"unable to delete '" + file + u"'\n";
    if (!failures.empty())
        throw Kestrix::ToIntMsgKx(Kestrix::cErrCodeKx::FileOperationFailed, failures);
}

} // namespace ATFX
