#pragma once

#include "qkt/StringBase.h"

#include <map>
#include <vector>

/// The `files` section of an ATFX header, read and rewritten without loading the model. The caller holds a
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

/// The absolute paths of the components, each once, in `PathOrder`. `header` is absolute.
std::vector<StringBase> ReadComponentPaths(const StringBase& header);

/// Makes `headerCopy`, a copy of `sourceHeader`, name the new components as files in its own folder. Where every
/// name stays as it is written, the copy keeps its bytes.
void RewriteHeader(const StringBase& sourceHeader, const NameMap& names, const StringBase& headerCopy);

/// A name in a header: an absolute path stays as it is, as the reader takes it; a relative one starts from `folder`,
/// by default the current one.
StringBase ResolveRelativeTo(WideView path, WideView folder = {});

/// A path that a host gives, as the reader takes it too: absolute, without `.` and `..` (see `FullPath`). Resolved
/// once, it is the one path by which every step looks at the file, writes it and takes it back.
StringBase ResolvePath(WideView path);

} // namespace ATFX
