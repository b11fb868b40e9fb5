/*
 * Tests, copies, moves and deletes files, and makes and reads links. Moving, deleting and linking
 * are single calls to the platform layer under `FailingAs`. Copying is done here: `CopyFileTo`
 * settles whether there is anything to do and opens both files, then `CopyContent` passes the
 * bytes through a buffer.
 */
#include "qkt/osdep/Files.h"

#include "platform/FileSystem.h"
#include "qkt/osdep/BinaryFile.h"
#include "qkt/osdep/Failures.h"

#include <vector>

namespace ov::qkt::osdep {
namespace {

void CopyContent(BinaryFile& source, BinaryFile& target)
{
    constexpr size_t kPieceSize = size_t{64} << 10;
    std::vector<char> piece(kPieceSize);
    // A count of 0 is the end of the file. `kFailed` is -1, which also counts as true, so a
    // failure is dealt with inside the loop.
    while (const int32_t count = source.Read(piece.data(), piece.size())) {
        if (count == BinaryFile::kFailed)
            Throw(exception::FileReadFailed());
        if (BinaryFile::WriteFully(target.Descriptor(), piece.data(), count) != count)
            Throw(exception::FileWriteFailed());
    }
    // Closed here and not left to the destructor, because a write error may show only now and has
    // to reach the caller.
    if (!target.Close())
        Throw(exception::FileWriteFailed());
}

} // namespace

bool IsDirectory(const StringBase& path)
{
    return platform::IsAbsolute(path) && platform::IsDirectory(path);
}

bool IsDirectory(const char16_t* path)
{
    return platform::IsDirectory(StringBase(path));
}

bool IsDirectory(const char* path)
{
    return platform::IsDirectory(StringBase(path));
}

bool IsSymbolicLink(const StringBase& path)
{
    return platform::IsAbsolute(path) && platform::IsSymbolicLink(path);
}

bool IsSymbolicLink(const char16_t* path)
{
    return platform::IsSymbolicLink(StringBase(path));
}

bool IsSymbolicLink(const char* path)
{
    return platform::IsSymbolicLink(StringBase(path));
}

bool IsRegularFile(WideView path)
{
    RequireAbsolute(path);
    return platform::IsRegularFile(path);
}

void CopyFileTo(WideView source, WideView target, bool overwrite)
{
    RequireAbsolute(source);
    RequireAbsolute(target);
    if (!overwrite && platform::IsRegularFile(target))
        Throw(exception::FileAlreadyExists());
    // Has to come before the target is opened: if both paths lead to one file, for instance
    // through a link, truncating the target would empty the source.
    if (source == target || platform::IsSameFile(source, target))
        return;
    // The source is opened first, so a missing one throws before the target is created or
    // truncated.
    BinaryFile from(source, BinaryFile::kReadOnly);
    BinaryFile to(target, BinaryFile::kReadWrite | BinaryFile::kCreate | (overwrite ? BinaryFile::kTruncate : 0));
    CopyContent(from, to);
}

void MoveFileTo(WideView source, WideView target)
{
    RequireAbsolute(source);
    RequireAbsolute(target);
    // Equal paths are not put to the system, so even a file that does not exist passes without an
    // error.
    if (source != target)
        FailingAs<WinError>([&] { platform::MoveFile(source, target); });
}

void DeleteFilePath(WideView path)
{
    RequireAbsolute(path);
    FailingAs<WinError>([&] { platform::RemoveFile(path); });
}

bool IsSymbolicLinkSupported(LinkMaker* maker)
{
    if (maker)
        *maker = platform::MakeSymbolicLink;
    return true;
}

void MakeSymbolicLink(WideView link, WideView target)
{
    FailingAs<WinError>([&] { platform::MakeSymbolicLink(link, target); });
}

StringBase ReadSymbolicLink(WideView link)
{
    // The conversion picks the overload that is false for a relative path, so this check refuses
    // relative paths as well as files that are not links.
    if (!IsSymbolicLink(StringBase(link)))
        Throw(exception::InvalidArgument());
    return StringBase(FailingAs<WinError>([&] { return platform::ReadSymbolicLink(link); }));
}

} // namespace ov::qkt::osdep
