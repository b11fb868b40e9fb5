#pragma once

#include "util/file/IFileIO_Stream.h"

#include <ioapi.h>

#include <string>

/// The archive side of the zip stream; for its own use.
namespace ov::util::file {

/// Presents a lent file to minizip, which never opens or closes it. Must outlive the archive opened on it.
class ZipFile {
public:
    explicit ZipFile(IntrusivePtr<IFileIO_Stream_Handle> handle);
    ZipFile(const ZipFile&) = delete;
    ZipFile& operator=(const ZipFile&) = delete;

    /// To be passed to minizip with `this` in place of a path.
    zlib_filefunc64_def* functions() noexcept { return &functions_; }
    /// Whether any call has failed. minizip overlooks some failures, so its own answer is not enough.
    bool failed() const noexcept { return failed_; }

private:
    struct Callbacks;

    IntrusivePtr<IFileIO_Stream_Handle> handle_;
    zlib_filefunc64_def functions_;
    bool failed_ = false;
};

IntrusivePtr<IFileIO_Stream_Read> createZipReader(IntrusivePtr<IFileIO_Stream_Handle> handle,
                                                  const std::string& entryName);
IntrusivePtr<IFileIO_Stream_Writer> createZipWriter(IntrusivePtr<IFileIO_Stream_Handle> handle,
                                                    const std::string& entryName);

} // namespace ov::util::file
