#pragma once

#include "plugin/HeaderFile.h"

namespace ATFX {

/// Where a copy or a rename takes a header and its components. All paths are absolute.
struct Relocation {
    /// The source as the host named it, which may be a link to the header; its components lie where the reader
    /// finds them (`ComponentPath`).
    StringBase sourceName;
    StringBase sourceHeader;
    /// The target as the host named it, resolved as `sourceName` is.
    StringBase targetName;
    StringBase targetHeader;
    /// The new header is prepared here, and takes its name last.
    StringBase temporaryHeader;
    NameMap components;
};

/// A data file as the host names it (resolved by `ResolvePath`), and the header that the name leads to
/// (`platform::DocumentPath`).
struct DataFile {
    StringBase name;
    StringBase header;
};

/// Touches no file. Fails when the extension of the name would change, when a component cannot be given a name, and
/// when one of the steps would overwrite a file that another one reads or writes. The new components are named after
/// the headers, so that they match the names that the new header gives them.
///
/// Only the target header and the components that its present document names are replaced. A new component that
/// would land on any other file gets a free name, and the temporary header a name that no file has.
Relocation PlanRelocation(const DataFile& source, const DataFile& target);

} // namespace ATFX
