#pragma once

#include "atfx/Vocabulary.h"

namespace ATFX {

struct ImportOptions {
    /// "Schema12.xsd" and "Schema_Template.xsd". Without them validation only warns.
    StringBase schemaPath;
    StringBase templatePath;
    /// Generates the schema of the file's own model, beside it and named as it is with ".xsd" appended.
    bool validate = false;
    /// Checks the document against the file schema and, with `validate`, against the generated one.
    bool validateDocument = false;
    /// Removes the generated schema after the read.
    bool deleteSchema = false;
    /// Rewrites the file itself, indented, before reading it.
    bool prettyPrint = false;
    StringBase timeFormat = u"YYYYMMDDhhmmssffffff";
    /// Leaves calibrated local columns as they are.
    bool skipLocalColumnCheck = false;
    /// Loads the values that AoExternalComponent instances declare. Those of `component` elements always load.
    bool readExternalComponents = true;
};

/// Reads an ATFX file and its component files into an empty store, after deleting the log of an earlier save (the path
/// with ".log" appended). Xerces-C must be running, and the host's allocator known.
///
/// A declaration or value that makes no sense is logged and left out. What ends the read is thrown as a `ToIntMsgKx`
/// or a bare `cErrCodeKx`; the store then keeps what was read so far.
void importAtfxFile(ToStructureKx& model, const StringBase& path, const ImportOptions& options, ILog& log);

} // namespace ATFX
