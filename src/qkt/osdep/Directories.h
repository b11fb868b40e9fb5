#pragma once

#include "qkt/StringBase.h"

/// Making, removing and copying folders. A walk that fails stops there and undoes nothing.
namespace ov::qkt::osdep {

/// Throws `ObjectAlreadyExists`, or `AccessDenied` for any other failure.
void MakeDirectory(WideView path);
/// Makes every missing folder up to the path's last separator. Throws `InvalidArgument` for a relative path and for
/// a folder whose name ends in a dot.
void MakeDirectories(WideView path);

/// Of a symbolic link to a folder, removes the link. Throws `AccessDenied`.
void RemoveEmptyDirectory(WideView path);
/// Throws `NonexistentException` unless the path is absolute and a folder.
void RemoveDirectoryChecked(WideView path);

/// Deletes an absolute, existing folder (else `NonexistentException`) with all it holds. Links are never followed.
void DeleteTree(WideView folder);
/// Copies what `source` holds into `target`, overwriting; a target that does not exist yet must end in a separator.
/// Links are followed. A copy that would never end, into its own source or round a cycle of links, throws
/// `InvalidArgument`, as does a relative path.
void CopyTree(WideView source, WideView target);

} // namespace ov::qkt::osdep
