#pragma once

#include "qkt/StringBase.h"

/// The current and the temporary folder.
namespace ov::qkt::osdep {

StringBase GetCurrentDirectoryPath();
/// Answers the previous one. Throws `WinError`.
StringBase SetCurrentDirectoryPath(WideView path);
/// Joins a relative path to the current folder, without normalising it.
StringBase MakeAbsolutePath(WideView path);

/// With a final separator.
StringBase GetTempDirectoryPath();
inline StringBase GetTempFolderPath()
{
    return GetTempDirectoryPath();
}

/// An unused path in the folder, the temporary one when `folder` is empty. Nothing is created. Throws
/// `InvalidArgument` for an empty prefix or a relative folder, `NonexistentException` for a missing one.
StringBase MakeTempFileName(WideView prefix, WideView folder);

} // namespace ov::qkt::osdep

namespace ov {
using qkt::osdep::GetTempFolderPath;
} // namespace ov
