#pragma once

#include "atfx/Vocabulary.h"

namespace ATFX {

struct ExportOptions {
    /// Numeric local columns go to the companion file, named as the document is with ".bin" appended.
    bool components = false;
    StringBase timeFormat = u"YYYYMMDDhhmmssffffff";
    StringBase baseModelVersion = u"asam29";
};

/// Writes the store as an ATFX file. On the way it gives every application element an id attribute, and numbers all
/// instances anew from 1. Xerces-C must be running, and the host's allocator known.
///
/// A failure is thrown as a `ToIntMsgKx` or a bare `cErrCodeKx`, and leaves the document and its companion file as
/// they were.
void exportAtfxFile(ToStructureKx& model, const StringBase& path, const ExportOptions& options, ILog& log);

/// A status whose text starts with the writer's name and the line of the call.
ToIntMsgKx writeFailure(cErrCodeKx code, int32_t line = __builtin_LINE());

} // namespace ATFX
