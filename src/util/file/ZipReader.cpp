/*
 * Reads one named entry of a zip archive through minizip, from front to back. Construction locates
 * and opens the entry, so a missing one fails before anything is read. Each `read` inflates the
 * next bytes, and the one that reaches the end also closes the entry.
 */
#include "qkt/RefCounted.h"
#include "util/file/Create.h"
#include "util/file/ZipFile.h"
#include "util/file/ZipStream.h"

#include <unzip.h>

#include <climits>
#include <memory>

namespace ov::util::file {
namespace {

/// minizip's default depends on the platform.
constexpr int kIgnoreCase = 2;

using Archive = std::unique_ptr<void, int (*)(unzFile)>;

Archive openArchive(ZipFile& file)
{
    // `&file` takes the place of the path and comes back to the callbacks as their stream. The
    // result is null when minizip can't open an archive.
    return {unzOpen2_64(&file, file.functions()), unzClose};
}

class FileIO_zipStream_Read final : public qkt::RefCounted<IFileIO_Stream_Read> {
public:
    FileIO_zipStream_Read(IntrusivePtr<IFileIO_Stream_Handle> handle, const std::string& entryName)
        : file_(std::move(handle)), archive_(openArchive(file_))
    {
        if (!archive_)
            throw Exception(ErrorCode::SystemCallFailed, u"Unable to initialize zip file for read!");
        if (unzLocateFile(archive_.get(), entryName.c_str(), kIgnoreCase) != UNZ_OK)
            throw Exception(ErrorCode::ReadFailed, u"zip archive does not contain the file!");
        if (unzOpenCurrentFile(archive_.get()) != UNZ_OK)
            throw Exception(ErrorCode::ReadFailed, u"file in zip archive can not be opened!");
    }

    uint64_t read(uint32_t count, void* buffer) override
    {
        // The entry is closed by now, so minizip must not be asked again.
        if (atEnd_)
            return 0;
        // minizip answers in an `int`, where a larger count would not fit.
        if (count > INT_MAX)
            throw Exception(ErrorCode::SystemCallFailed, u"Number you requested exceeds max int!");

        const int got = unzReadCurrentFile(archive_.get(), buffer, count);
        // An entry of 250 bytes, read 100 at a time, gives 100, 100 and 50. The third call finds
        // the end and closes the entry; the fourth answers 0. A short count before the end is a
        // failure.
        const bool complete = unzeof(archive_.get()) == 1;
        // The checksum is compared on closing, and only when the entry was as long as it claims to be.
        const bool sound = complete ? unzCloseCurrentFile(archive_.get()) == UNZ_OK : got == static_cast<int>(count);
        if (got < 0 || !sound)
            throw Exception(ErrorCode::ReadFailed, u"Failed to unzip from file!");
        atEnd_ = complete;
        return static_cast<uint64_t>(got);
    }

private:
    // Declared before `archive_` so that it is built first and destroyed last: closing the archive
    // still goes through its callbacks.
    ZipFile file_;
    Archive archive_;
    bool atEnd_ = false;
};

} // namespace

bool isZipArchive(IntrusivePtr<IFileIO_Stream_Handle> handle)
{
    ZipFile file(std::move(handle));
    // The temporary archive is closed at the end of this statement, before `file` gives up the
    // handle.
    return openArchive(file) != nullptr;
}

IntrusivePtr<IFileIO_Stream_Read> createZipReader(IntrusivePtr<IFileIO_Stream_Handle> handle,
                                                  const std::string& entryName)
{
    return createOrThrow<FileIO_zipStream_Read>(u"Unable to create reader interface!", std::move(handle), entryName);
}

} // namespace ov::util::file
