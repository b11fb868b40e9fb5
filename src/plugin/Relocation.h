#pragma once

#include "plugin/HeaderFile.h"

namespace ATFX {

/// Where a copy or a rename takes a header and its components. All paths are absolute.
struct Relocation {
    /// The source as the host named it, which may be a link to the header; its components lie where the reader
    /// finds them (`ComponentPath`).
    StringBase sourceName;
    StringBase sourceHeader;
    StringBase targetHeader;
    /// The new header is prepared here, and takes its name last.
    StringBase temporaryHeader;
    NameMap components;
};

/// `sourceName` is resolved (`ResolvePath`), and `source` and `target` are the files that the names lead to
/// (`platform::DocumentPath`). Touches no file. Fails when the extension would change, when a
/// component cannot be given a name, and when one of the steps would overwrite a file that another one reads or writes.
///
/// Only the target header and the components that its present document names are replaced. A new component that
/// would land on any other file gets a free name, and the temporary header a name that no file has.
Relocation PlanRelocation(const StringBase& sourceName, const StringBase& source, const StringBase& target);

} // namespace ATFX
