/*
 * Makes, deletes and copies folders on top of the platform layer, and replaces its failures with
 * exceptions of this program. The two recursive walks fetch the names of a folder as a complete
 * list before they touch an entry, so their own changes do not disturb the listing. Deleting
 * empties a folder before `RemoveEmptyDirectory` takes it away; copying makes each target folder
 * before filling it.
 */
#include "qkt/osdep/Directories.h"

#include "platform/FileSystem.h"
#include "qkt/osdep/Failures.h"
#include "qkt/osdep/Files.h"
#include "qkt/osdep/Path.h"

#include <algorithm>

namespace ov::qkt::osdep {
namespace {

using platform::kSeparators;

void RequireDirectory(WideView path)
{
    // The conversion picks the overload of `IsDirectory` that answers false for a relative path,
    // so such a path is refused here too.
    if (!IsDirectory(StringBase(path)))
        Throw(exception::NonexistentException());
}

/// With a final separator, the path of a link names the folder behind it.
WideView WithoutFinalSeparators(WideView path)
{
    const size_t last = path.find_last_not_of(kSeparators);
    return last == WideView::npos ? path : path.substr(0, last + 1);
}

std::vector<std::u16string> NamesIn(WideView folder)
{
    return FailingAs<WinError>([&] { return platform::ListDirectory(folder); });
}

/// `enclosing` holds the source and target folders of the copies in progress; to meet one again is to go in circles.
void CopyFolder(WideView source, WideView target, std::vector<StringBase> enclosing)
{
    const auto isSource = [&](const StringBase& folder) { return platform::IsSameFile(folder, source); };
    // Tested before `MakeDirectories`, so a folder that is refused is not made in the target
    // either.
    if (platform::IsBeneath(target, source) || std::ranges::any_of(enclosing, isSource))
        Throw(exception::InvalidArgument());
    if (!platform::IsDirectory(target))
        MakeDirectories(target);
    // The list is a copy, so it names only the folders above the next level. Two links side by
    // side to the same folder are therefore no cycle.
    enclosing.insert(enclosing.end(), {source, target});

    for (const std::u16string& name : NamesIn(source)) {
        const StringBase entry = JoinPath(source, name);
        StringBase destination = JoinPath(target, name);
        if (platform::IsDirectory(entry)) {
            // `MakeDirectories` stops at the last separator; without this one, the new folder
            // itself would not be made.
            AppendBackslash(destination);
            CopyFolder(entry, destination, enclosing);
        } else {
            CopyFileTo(entry, destination, true);
        }
    }
}

} // namespace

void MakeDirectory(WideView path)
try {
    platform::MakeDirectory(path);
} catch (const platform::SystemError& error) {
    if (error.IsAlreadyThere())
        Throw(exception::ObjectAlreadyExists());
    Throw(exception::AccessDenied(path));
}

void MakeDirectories(WideView path)
{
    RequireAbsolute(path);
    const bool startsWithServer = path.front() == u'\\';
    const size_t root = path.find_first_of(kSeparators, startsWithServer ? 2 : 0);
    if (root == WideView::npos)
        Throw(exception::InvalidArgument());

    for (size_t end = root; (end = path.find_first_of(kSeparators, end + 1)) != WideView::npos;) {
        const WideView folder = path.substr(0, end);
        // This refuses the components `.` and `..` too.
        if (folder.back() == u'.')
            Throw(exception::InvalidArgument());
        if (!platform::IsDirectory(folder))
            MakeDirectory(folder);
    }
}

void RemoveEmptyDirectory(WideView path)
try {
    const WideView entry = WithoutFinalSeparators(path);
    // The system does not remove a link as a directory, so a link to a folder has to go as a file.
    if (platform::IsSymbolicLink(entry) && platform::IsDirectory(entry))
        platform::RemoveFile(entry);
    else
        platform::RemoveDirectory(entry);
} catch (const platform::SystemError&) {
    Throw(exception::AccessDenied(path));
}

void RemoveDirectoryChecked(WideView path)
{
    RequireDirectory(path);
    RemoveEmptyDirectory(path);
}

void DeleteTree(WideView folder)
{
    RequireDirectory(folder);
    if (!platform::IsSymbolicLink(WithoutFinalSeparators(folder))) {
        for (const std::u16string& name : NamesIn(folder)) {
            const StringBase entry = JoinPath(folder, name);
            // Also true of a link to a folder; the recursive call then skips its content and
            // removes the link.
            if (platform::IsDirectory(entry))
                DeleteTree(entry);
            else
                DeleteFilePath(entry);
        }
    }
    RemoveEmptyDirectory(folder);
}

void CopyTree(WideView source, WideView target)
{
    RequireAbsolute(source);
    RequireAbsolute(target);
    RequireDirectory(source);
    CopyFolder(source, target, {});
}

} // namespace ov::qkt::osdep
