#pragma once

#include "qkt/StringBaseVector.h"

/// The work behind `Kestrix::plugin::IFile`, which states the contract. The caller holds a `XercesShare`. Failures are
/// those of `FailFileOperation`, or a `platform::SystemError` for which there is no message of our own.
namespace ATFX {

using ov::StringBase;

ov::StringBaseVector ListDataFile(const StringBase& path);
bool IsDataFileWritable(const StringBase& path);
void CopyDataFile(const StringBase& source, const StringBase& target);
void RenameDataFile(const StringBase& source, const StringBase& target);
void DeleteDataFile(const StringBase& path);

} // namespace ATFX
