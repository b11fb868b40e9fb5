#pragma once

#include "qkt/StringBase.h"

#include <map>
#include <vector>

/// The component files that an ATFX header names, read and rewritten without loading the model. The caller holds a
/// `XercesShare`. Failures are those of `FailFileOperation`.
namespace ATFX {

using ov::StringBase;
using ov::WideView;

/// Sorts without regard to case, yet tells apart paths that differ in nothing else.
struct PathOrder {
    bool operator()(WideView left, WideView right) const;
};

/// From the absolute path of each component to its new one.
using NameMap = std::map<StringBase, StringBase, PathOrder>;

/// The absolute paths of the components, each once, in `PathOrder`, as `ComponentPath` finds them: the files of the
/// `files` section and those that external components name. `document` is absolute.
std::vector<StringBase> ReadComponentPaths(const StringBase& document);

/// Makes `headerCopy`, a copy of the header of `sourceDocument`, name the new components as files in its own folder,
/// in its `files` section and in its external components alike.
/// Where every name stays as it is written, the copy keeps its bytes.
void RewriteHeader(const StringBase& sourceDocument, const NameMap& names, const StringBase& headerCopy);

/// A name in the header of `document`, which is absolute and may be a link, as the reader takes it: an absolute path
/// stays as it is; a relative one lies beside the file that `document` leads to, unless only the folder of `document`
/// itself holds it, where a save through a link once left it.
StringBase ComponentPath(WideView name, WideView document);

/// A path that a host gives, as the reader takes it too: absolute, without `.` and `..` (see `FullPath`). Resolved
/// once, it is the one path by which every step looks at the file, writes it and takes it back.
StringBase ResolvePath(WideView path);

} // namespace ATFX
