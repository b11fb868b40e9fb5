/*
 * Takes paths apart, joins and normalises them purely as text, without asking the file system
 * whether anything exists. The root, a drive and the separators behind it, is measured first where
 * it must survive, and the rest is handled component by component. `SplitPath` is the base of the
 * splitting functions, and `AppendBackslash` of those that join.
 */
#include "qkt/osdep/Path.h"

#include "platform/Path.h"
#include "qkt/Exception.h"

#include <algorithm>
#include <vector>

namespace ov::qkt::osdep {
namespace {

using platform::IsSeparator;
using platform::kSeparators;

constexpr size_t kNone = WideView::npos;

size_t DriveLength(WideView path)
{
    return platform::HasDrive(path) ? 2 : 0;
}

/// The drive and the separators that follow it.
size_t RootLength(WideView path)
{
    // /a gives 1, C:\a gives 3 and a/b gives 0. The minimum turns `npos`, for a path that is all
    // root, into its size.
    return std::min(path.find_first_not_of(kSeparators, DriveLength(path)), path.size());
}

/// The components without `.` and `..`. False when the path is not to be trusted.
bool CollectComponents(WideView path, size_t fixedCount, std::vector<WideView>& components)
{
    for (size_t start = 0; start < path.size();) {
        // The last component may have no separator behind it; `end` is then the size, and `start`
        // moves past it and ends the loop.
        const size_t end = std::min(path.find_first_of(kSeparators, start), path.size());
        const WideView name = path.substr(start, end - start);
        start = end + 1;
        // The first `fixedCount` components cannot be removed. With 1, the components srv, a and
        // `..` leave srv, and one more `..` is refused.
        if (name == u"..." || (name == u".." && components.size() <= fixedCount))
            return false;
        if (name == u"..")
            components.pop_back();
        else if (!name.empty() && name != u".")
            components.push_back(name);
    }
    return true;
}

} // namespace

bool IsAbsolutePath(WideView path)
{
    return platform::IsAbsolute(path);
}

bool IsAbsolutePath(std::string_view path)
{
    return IsAbsolutePath(StringBase(path));
}

StringBase FileNamePart(WideView path)
{
    // An empty path and a bare drive have no file name.
    if (path.size() == DriveLength(path))
        return {};
    const size_t separator = path.find_last_of(kSeparators);
    return separator == kNone ? path : path.substr(separator + 1);
}

StringBase DirectoryPart(WideView path)
{
    const size_t root = RootLength(path);
    const size_t separator = path.find_last_of(kSeparators);
    // With no separator behind the root, the root itself is the answer: /a gives /.
    if (separator == kNone || separator < root)
        return path.substr(0, root);
    // Drops the whole run of separators, so /a//b gives /a. A separator behind the root has a name
    // somewhere before it, so the search does find one.
    return path.substr(0, path.find_last_not_of(kSeparators, separator) + 1);
}

void AppendBackslash(StringBase& path)
{
    // A separator added to an empty path would turn it into a root.
    if (path.empty())
        Throw(exception::InvalidArgument());
    if (!IsSeparator(path.view().back()))
        path += platform::SeparatorOf(path);
}

StringBase JoinPath(WideView first, WideView second)
{
    if (first.empty() || IsAbsolutePath(second))
        return second;
    StringBase folder(first);
    AppendBackslash(folder);
    return folder + second;
}

NarrowStringBase JoinPath(std::string_view first, std::string_view second)
{
    return NarrowStringBase(JoinPath(StringBase(first), StringBase(second)).view());
}

StringBase NormalizePath(WideView path)
{
    if (!IsAbsolutePath(path))
        return {};
    // Without a dot there is nothing to resolve, and the path comes back as it is, repeated
    // separators included.
    if (path.find(u'.') == kNone)
        return path;

    const size_t root = RootLength(path);
    const bool startsWithServer = path.front() == u'\\';
    std::vector<WideView> components;
    if (!CollectComponents(path.substr(root), startsWithServer ? 1 : 0, components))
        return {};

    // Rebuilt from the root: /a/./b/../c/ has the components a and c left and becomes /a/c/.
    StringBase result(path.substr(0, root));
    for (const WideView name : components) {
        AppendBackslash(result);
        result += name;
    }
    // The components carry no separators, so a final one has to be put back.
    if (IsSeparator(path.back()))
        AppendBackslash(result);
    return result;
}

PathParts SplitPath(WideView path)
{
    const size_t directory = DriveLength(path);
    const size_t separator = path.find_last_of(kSeparators);
    // Without a separator, the name starts right behind the drive.
    const size_t name = separator == kNone ? directory : separator + 1;
    const size_t dot = path.rfind(u'.');
    // A dot before the name belongs to a folder, so /a.b/c has no extension. Only the last dot
    // counts: f.tar.gz has the extension .gz, and .rc is all extension with an empty name.
    const size_t extension = dot == kNone || dot < name ? path.size() : dot;
    return {path.substr(0, directory), path.substr(directory, name - directory), path.substr(name, extension - name),
            path.substr(extension)};
}

// A result may be the very string that `path` looks into, hence the copies.
bool SplitPath(WideView path, StringBase& drive, StringBase& directory, StringBase& name, StringBase& extension)
{
    const StringBase copy(path);
    const PathParts parts = SplitPath(copy);
    drive.Assign(parts.drive);
    directory.Assign(parts.directory);
    name.Assign(parts.name);
    extension.Assign(parts.extension);
    // A path without a drive, such as /a/b.txt, answers false, though its parts have been
    // assigned.
    return !parts.drive.empty() && !parts.directory.empty() && !parts.extension.empty();
}

void SplitFilePath(WideView path, StringBase* folder, StringBase* fileName)
{
    // `folder` may own the text behind `path`, and assigning it would spoil the file name that is
    // still to be read.
    const StringBase copy(path);
    const PathParts parts = SplitPath(copy);
    if (folder)
        folder->Assign(parts.folder());
    if (fileName)
        fileName->Assign(parts.fileName());
}

} // namespace ov::qkt::osdep
