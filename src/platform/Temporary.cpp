/*
 * Finds free names for temporary files and makes the files and folders that must be private. A
 * candidate path is a prefix, random digits and a suffix, drawn again while something stands
 * there; the variants differ in the prefix they pass on. Such a path was free at the moment of the
 * check and is not reserved, so its user must be ready to find the name taken.
 */
#include "platform/Temporary.h"

#include "platform/FileSystem.h"
#include "platform/SystemCall.h"
#include "platform/Utf8.h"

#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <climits>
#include <cstdlib>

namespace ov::platform {
namespace {

/// Hexadecimal digits of one random 64-bit number, and what follows them.
constexpr size_t kMostRandomDigits = 2 * sizeof(uint64_t);
constexpr std::u16string_view kUnusedSuffix = u".tmp";

/// Where the last name of a path starts.
size_t NameStart(PathView path)
{
    const size_t separator = path.find_last_of(kSeparators);
    return separator == PathView::npos ? 0 : separator + 1;
}

std::u16string RandomDigits()
{
    uint64_t number = 0;
    Retried([&] { return getrandom(&number, sizeof number, 0); });
    char digits[kMostRandomDigits];
    // Leading zeros are not written, so the length varies: 0xAB gives "ab", and 16 digits are the
    // most.
    return FromUtf8({digits, std::to_chars(digits, std::end(digits), number, 16).ptr});
}

} // namespace

std::u16string TemporaryFolder()
{
    const char* const chosen = std::getenv("TMPDIR");
    std::u16string folder = FromNativePath(chosen && chosen[0] == '/' ? chosen : "/tmp");
    if (!folder.ends_with(u'/'))
        folder += u'/';
    return folder;
}

std::u16string PrivateTemporaryFolder(std::u16string_view name)
{
    const std::u16string folder = TemporaryFolder().append(name) + u'-' + FromUtf8(std::to_string(geteuid()));
    const std::string native = ToNativePath(folder);
    if (mkdir(native.c_str(), S_IRWXU) != 0 && errno != EEXIST)
        throw SystemError(errno);

    // Anyone can take the name first, and would then choose what we read from the folder.
    struct stat status = {};
    // lstat looks at the name itself, so a link to a suitable folder is refused. With a separator
    // at the end of the path it would follow the link, which is why that is added on return.
    Checked(lstat(native.c_str(), &status));
    if (!S_ISDIR(status.st_mode) || status.st_uid != geteuid() || (status.st_mode & (S_IRWXG | S_IRWXO)))
        throw SystemError(EACCES, "The folder is not private");
    return folder + u'/';
}

std::u16string UnusedPath(PathView prefix)
{
    std::u16string path;
    do {
        path.assign(prefix).append(RandomDigits()).append(kUnusedSuffix);
    } while (StatusOf(path, Links::Keep));
    return path;
}

std::u16string UnusedPathInFolderOf(PathView path)
{
    return UnusedPath(std::u16string(path.substr(0, NameStart(path))) + u".tvp-");
}

std::u16string UnusedVariantOf(PathView path)
{
    const std::u16string prefix = std::u16string(path) + u'~';
    // Measured with the longest possible result: "~", 16 digits and ".tmp" add 21 bytes, so with a
    // NAME_MAX of 255 a last name of up to 234 bytes takes the variant.
    if (FitsInFolder(prefix + std::u16string(kMostRandomDigits + kUnusedSuffix.size(), u'0')))
        return UnusedPath(prefix);
    return UnusedPathInFolderOf(path);
}

bool FitsInFolder(PathView path)
{
    return ToUtf8(path.substr(NameStart(path))).size() <= NAME_MAX;
}

// The members are built in the order of their declaration, the path first. If opening the file
// throws, the destructor does not run, so a file that someone else has under that name is not
// removed.
TemporaryFile::TemporaryFile(std::u16string_view namePrefix)
    : path_(UnusedPath(TemporaryFolder().append(namePrefix))), nativePath_(ToNativePath(path_)),
      file_(path_, Access::ReadWrite, Creation::CreateNew, Lock::None, Permissions::OwnerOnly)
{}

TemporaryFile::~TemporaryFile()
{
    unlink(nativePath_.c_str());
}

} // namespace ov::platform
