/*
 * Writes a new zip archive with one deflated entry through minizip. Construction starts the
 * archive and the entry, `write` gathers bytes into full pieces for `compress`, and `complete`
 * sends the rest and closes both. `finish` and the destructor share `complete`, which does its
 * work only once. `sound_` remembers a failure of any of these steps until a method that may throw
 * reports it.
 */
#include "qkt/RefCounted.h"
#include "util/file/Create.h"
#include "util/file/ZipFile.h"

#include <zip.h>

#include <memory>
#include <string_view>

namespace ov::util::file {
namespace {

/// Deflate gets its input in pieces of this size, however the caller cuts it.
constexpr size_t kPieceSize = 16384;

// Gives `zipClose` the single parameter that a `unique_ptr` deleter has; the null means no archive
// comment.
int closeArchive(zipFile archive)
{
    return zipClose(archive, nullptr);
}

/// Deflated, without a date or attributes, and with room for 64-bit sizes.
int openEntry(zipFile archive, const std::string& name)
{
    constexpr int kNotRaw = 0;
    constexpr int kMemoryLevel = 8;
    constexpr int kZip64 = 1;
    const zip_fileinfo information = {};
    // Negative window bits ask zlib for raw deflate without its own header and trailer, which is
    // the form zip entries hold.
    return zipOpenNewFileInZip3_64(archive, name.c_str(), &information, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                   Z_DEFAULT_COMPRESSION, kNotRaw, -MAX_WBITS, kMemoryLevel, Z_DEFAULT_STRATEGY,
                                   nullptr, 0, kZip64);
}

class FileIO_zipStream_Writer final : public qkt::RefCounted<IFileIO_Stream_Writer> {
public:
    FileIO_zipStream_Writer(IntrusivePtr<IFileIO_Stream_Handle> handle, const std::string& entryName)
        : file_(std::move(handle)),
          archive_(zipOpen2_64(&file_, APPEND_STATUS_CREATE, nullptr, file_.functions()), closeArchive)
    {
        held_.reserve(kPieceSize);
        if (!archive_)
            throw Exception(ErrorCode::SystemCallFailed, u"Unable to initialize zip file for write!");
        // `file_` is asked as well because its write callback answers with the full count even on
        // failure. If this throws, the destructor does not run, but the deleter of `archive_`
        // still closes the archive.
        if (openEntry(archive_.get(), entryName) != ZIP_OK || file_.failed())
            throw Exception(ErrorCode::SystemCallFailed, u"Unable to initialize archive in zip file for write!");
    }

    ~FileIO_zipStream_Writer() override { complete(); }

    uint64_t write(uint64_t count, const void* data) override
    {
        // The archive is gone after `finish`, so a later write throws.
        check(archive_ != nullptr);
        std::string_view rest(static_cast<const char*>(data), count);
        // `held_` is shorter than a piece between calls. With 16000 bytes held and 20000 coming
        // in, 384 fill up the first piece, the next 16384 are compressed straight from the
        // caller's memory, and 3232 are held.
        while (held_.size() + rest.size() >= kPieceSize) {
            const std::string_view part = rest.substr(0, kPieceSize - held_.size());
            rest.remove_prefix(part.size());
            compress(held_.empty() ? part : std::string_view(held_.append(part)));
            held_.clear();
            check(sound_);
        }
        held_ += rest;
        return count;
    }

    void finish() override
    {
        complete();
        check(sound_);
    }

private:
    static void check(bool succeeded)
    {
        if (!succeeded)
            throw Exception(ErrorCode::WriteFailed, u"Error while compressing data to zip file!");
    }

    void note(int result) noexcept { sound_ = sound_ && result == ZIP_OK && !file_.failed(); }

    void compress(std::string_view piece) noexcept
    {
        // A piece has at most `kPieceSize` bytes, so the cast loses nothing.
        if (sound_ && !piece.empty())
            note(zipWriteInFileInZip(archive_.get(), piece.data(), static_cast<unsigned>(piece.size())));
    }

    void complete() noexcept
    {
        if (!archive_)
            return;
        // The held bytes must go in before the entry is closed, and the entry must be closed
        // before the archive. Both closings run even after a failure, so that minizip can free its
        // memory. `release` empties `archive_`, which turns further calls into no-ops and keeps
        // the deleter from closing twice.
        compress(held_);
        note(zipCloseFileInZip(archive_.get()));
        note(closeArchive(archive_.release()));
    }

    // Must come before `archive_`, which is opened on it and may still write through it when
    // closed.
    ZipFile file_;
    std::unique_ptr<void, int (*)(zipFile)> archive_;
    std::string held_;
    bool sound_ = true;
};

} // namespace

IntrusivePtr<IFileIO_Stream_Writer> createZipWriter(IntrusivePtr<IFileIO_Stream_Handle> handle,
                                                    const std::string& entryName)
{
    return createOrThrow<FileIO_zipStream_Writer>(u"Unable to create writer interface!", std::move(handle), entryName);
}

} // namespace ov::util::file
