#pragma once

#include "qkt/StringBase.h"

#include <string_view>

/// Arithmetic on path text, by the rules of platform/Path.h. Nothing here looks at the disk.
namespace ov::qkt::osdep {

bool IsAbsolutePath(WideView path);
bool IsAbsolutePath(std::string_view path);

/// The text after the last separator; empty for a bare drive.
StringBase FileNamePart(WideView path);
/// The text before the last run of separators. The root stays whole: "/a" gives "/", and "a" gives "".
StringBase DirectoryPart(WideView path);

/// Ends the path with its kind of separator. An empty path throws `InvalidArgument`.
void AppendBackslash(StringBase& path);

/// `second` alone when it is absolute or `first` is empty.
StringBase JoinPath(WideView first, WideView second);
NarrowStringBase JoinPath(std::string_view first, std::string_view second);

/// Removes `.` and `..`; a final separator stays. Empty for a relative path, for one that climbs above its root and
/// for one with a component "...".
StringBase NormalizePath(WideView path);

/// The four pieces that, put together, give the path again. They point into it.
struct PathParts {
    WideView drive;     ///< "C:"
    WideView directory; ///< with its final separator
    WideView name;
    WideView extension; ///< from the name's last dot on

    /// Drive and directory.
    WideView folder() const noexcept { return {drive.data(), drive.size() + directory.size()}; }
    /// Name and extension.
    WideView fileName() const noexcept { return {name.data(), name.size() + extension.size()}; }
};

PathParts SplitPath(WideView path);
/// Answers whether drive, directory and extension are all present.
bool SplitPath(WideView path, StringBase& drive, StringBase& directory, StringBase& name, StringBase& extension);
/// Either result may be null.
void SplitFilePath(WideView path, StringBase* folder, StringBase* fileName);

} // namespace ov::qkt::osdep

namespace ov {
using qkt::osdep::JoinPath;
using qkt::osdep::SplitFilePath;
using qkt::osdep::SplitPath;
} // namespace ov
