#pragma once

#include "util/file/IFileIO_Stream.h"

#include <string>

namespace ov::util::file {

enum class ContainerMode : uint32_t {
    Detect = 0, ///< `open` looks at the file, which must exist; until then it counts as an archive
    Zip = 1,
    Plain = 2,
};

/// A stream whose reader and writer see one deflated entry when the file is a zip archive, and the plain bytes
/// otherwise. The entry's name is matched without case; a writer starts a new archive that holds only this entry.
/// Size, handles and `resize` always concern the file itself.
IntrusivePtr<IFileIO_Stream> createZipStream(const StringBase& fileName, const std::string& entryName, bool readOnly,
                                             ContainerMode mode);

/// Whether the lent file has a zip directory.
bool isZipArchive(IntrusivePtr<IFileIO_Stream_Handle> handle);

} // namespace ov::util::file
