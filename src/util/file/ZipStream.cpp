/*
 * Wraps a file stream so that readers and writers see either its plain bytes or one zip entry, as
 * `mode_` decides. `open` settles `Detect` by probing the opened file. Sizes, flushing, closing
 * and handles pass straight to the inner stream, which also lends the handles that the zip reader
 * and writer work on.
 */
#include "util/file/ZipStream.h"

#include "qkt/RefCounted.h"
#include "util/file/Create.h"
#include "util/file/ZipFile.h"

namespace ov::util::file {
namespace {

class FileWin32IO_zipStream final : public qkt::RefCounted<IFileIO_Stream> {
public:
    FileWin32IO_zipStream(IntrusivePtr<IFileIO_Stream> inner, std::string entryName, ContainerMode mode)
        : inner_(std::move(inner)), entryName_(std::move(entryName)), mode_(mode)
    {}

    void open(bool exists) override
    {
        // Refused before the inner stream is touched, since a new file has no content to tell its
        // kind by.
        if (mode_ == ContainerMode::Detect && !exists)
            throw Exception(ErrorCode::UnknownFileKind, u"Unable to create writer interface!");
        inner_->open(exists);
        // `isZipArchive` takes over the lent handle and releases it on return, so the stream can
        // lend again afterwards.
        if (mode_ == ContainerMode::Detect)
            mode_ = isZipArchive(getReadHandle(0)) ? ContainerMode::Zip : ContainerMode::Plain;
    }

    IntrusivePtr<IFileIO_Stream_Read> getReader(uint64_t position) override
    {
        if (mode_ == ContainerMode::Plain)
            return inner_->getReader(position);
        // minizip finds the entry through the archive's directory, so reading starts at the
        // entry's first byte whatever `position` says.
        return createZipReader(getReadHandle(position), entryName_);
    }

    IntrusivePtr<IFileIO_Stream_Writer> getWriter(uint64_t position) override
    {
        if (mode_ == ContainerMode::Plain)
            return inner_->getWriter(position);
        // Here the position matters: minizip begins the new archive where the lent handle stands.
        return createZipWriter(getWriteHandle(position), entryName_);
    }

    IntrusivePtr<IFileIO_Stream_Handle> getReadHandle(uint64_t position) override
    {
        return inner_->getReadHandle(position);
    }

    IntrusivePtr<IFileIO_Stream_Handle> getWriteHandle(uint64_t position) override
    {
        return inner_->getWriteHandle(position);
    }

    void close() override { inner_->close(); }
    void flush() override { inner_->flush(); }
    uint64_t size() override { return inner_->size(); }
    void resize(uint64_t newSize) override { inner_->resize(newSize); }
    const StringBase& fileName() const override { return inner_->fileName(); }

private:
    IntrusivePtr<IFileIO_Stream> inner_;
    std::string entryName_;
    // Changes only in `open`, and only away from `Detect`; later calls of `open` keep what was
    // found.
    ContainerMode mode_;
};

} // namespace

// Nothing is opened here, so a missing entry shows only in `getReader`.
IntrusivePtr<IFileIO_Stream> createZipStream(const StringBase& fileName, const std::string& entryName, bool readOnly,
                                             ContainerMode mode)
{
    return createOrThrow<FileWin32IO_zipStream>(u"Unable to create IFileIO interface!",
                                                createFileIOStream(fileName, readOnly), entryName, mode);
}

} // namespace ov::util::file
