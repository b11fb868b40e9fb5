#pragma once

#include "util/file/IFileIO.h"

namespace ov::util::file {

bool fileExists(WideView path);
/// False for a missing file.
bool isReadOnlyFile(WideView path);
/// Tries to make the file writable, and answers whether it exists.
bool clearReadOnly(WideView path);

enum class OpenCheck : uint32_t {
    SharedRead = 0,
    Write = 1, ///< creates a missing file
    ExclusiveRead = 2,
};

/// Opens and closes the file. With `readOneByte` a read must work too; an empty file passes.
bool canOpenFile(WideView path, OpenCheck mode, bool readOneByte);

/// A missing `first` is older than anything. Times are compared in steps of about seven minutes.
bool isFileOlder(WideView first, WideView second);

/// Whether the file starts with the little-endian mark; false when it cannot be read.
bool hasUtf16Bom(IFileIO& file);
void writeUtf16Bom(IFileIO& file);

/// These two throw `Exception` when the file cannot be opened.
bool fileHasUtf16Bom(const StringBase& name);
uint64_t getFileSize(const StringBase& name);

/// Deletes the files that have the path's folder and name, with any extension or none. Failures are skipped.
void deleteFilesWithBaseName(WideView path);

} // namespace ov::util::file
