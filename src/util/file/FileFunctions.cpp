#include "util/file/FileFunctions.h"

#include "platform/File.h"
#include "platform/FileSystem.h"
#include "qkt/osdep/Path.h"

#include <array>

namespace ov::util::file {
namespace {

using platform::SystemError;

constexpr std::array<uint8_t, 2> kUtf16Bom = {0xFF, 0xFE};

/// The upper half of the last write as Windows counts it: in units of 100 ns since 1601.
uint32_t coarseWriteTime(const platform::FileStatus& status)
{
    constexpr uint64_t kSecondsBefore1970 = 11'644'473'600;
    const uint64_t seconds = static_cast<uint64_t>(status.modifiedSeconds) + kSecondsBefore1970;
    return static_cast<uint32_t>((seconds * 10'000'000 + status.modifiedNanoseconds / 100) >> 32);
}

platform::File openFor(WideView path, OpenCheck mode)
{
    using platform::Access, platform::Creation, platform::Lock;
    switch (mode) {
    case OpenCheck::SharedRead:
        return platform::File(path, Access::Read, Creation::OpenExisting, Lock::Shared);
    case OpenCheck::Write:
        return platform::File(path, Access::Write, Creation::OpenAlways, Lock::Exclusive);
    case OpenCheck::ExclusiveRead:
        return platform::File(path, Access::Read, Creation::OpenExisting, Lock::Exclusive);
    }
    return {};
}

bool hasBaseName(WideView fileName, WideView base)
{
    return fileName.starts_with(base) && (fileName.size() == base.size() || fileName[base.size()] == u'.');
}

} // namespace

bool fileExists(WideView path)
{
    return platform::Exists(path);
}

bool isReadOnlyFile(WideView path)
{
    return platform::IsReadOnly(path);
}

bool clearReadOnly(WideView path)
try {
    platform::SetReadOnly(path, false);
    return true;
} catch (const SystemError&) {
    return fileExists(path);
}

bool canOpenFile(WideView path, OpenCheck mode, bool readOneByte)
try {
    const platform::File file = openFor(path, mode);
    if (uint8_t byte = 0; readOneByte)
        file.Read(&byte, 1);
    return file.IsOpen();
} catch (const SystemError&) {
    return false;
}

bool isFileOlder(WideView first, WideView second)
{
    const auto one = platform::StatusOf(first);
    const auto other = platform::StatusOf(second);
    return !one || (other && coarseWriteTime(*one) < coarseWriteTime(*other));
}

bool hasUtf16Bom(IFileIO& file)
try {
    std::array<uint8_t, kUtf16Bom.size()> start = {};
    file.readAt(0, start.size(), start.data());
    return start == kUtf16Bom;
} catch (const Exception&) {
    return false;
}

void writeUtf16Bom(IFileIO& file)
{
    file.writeAt(0, kUtf16Bom.size(), kUtf16Bom.data());
}

bool fileHasUtf16Bom(const StringBase& name)
{
    const IntrusivePtr<IFileIO> file = createFileIO(name, true);
    file->open(true);
    return hasUtf16Bom(*file);
}

uint64_t getFileSize(const StringBase& name)
{
    return createFileIO(name, true)->size();
}

// No wildcard search: here `*` and `?` may be part of the name, and an empty name would match every hidden file.
void deleteFilesWithBaseName(WideView path)
try {
    const qkt::osdep::PathParts parts = SplitPath(path);
    if (parts.name.empty())
        return;
    for (const std::u16string& fileName : platform::ListDirectory(parts.folder())) {
        if (hasBaseName(fileName, parts.name))
            platform::TryRemoveFile(StringBase::Concat(parts.folder(), fileName));
    }
} catch (const SystemError&) {
    // A folder that cannot be listed is skipped like a file that cannot be deleted.
}

} // namespace ov::util::file
