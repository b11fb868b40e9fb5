#include "platform/ReplacementFile.h"

#include "platform/FileSystem.h"
#include "platform/SystemCall.h"
#include "platform/Temporary.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <tuple>

namespace ov::platform {
namespace {

/// Up to and with the final separator.
std::u16string FolderOf(const std::u16string& path)
{
    return path.substr(0, path.rfind(u'/') + 1);
}

/// The full path with every link resolved but one that stands at the last name.
std::u16string RealPathKeepingLastLink(PathView path)
{
    const std::u16string full = FullPath(path);
    const size_t nameStart = full.rfind(u'/') + 1;
    std::u16string real = RealPath(full.substr(0, nameStart));
    if (!real.ends_with(u'/'))
        real += u'/';
    return real.append(full, nameStart);
}

/// The status of the file that is to be replaced, if there is one whose permissions it passes on. Throws unless it
/// could be written in place. A link is no such file.
std::optional<struct stat> InspectTarget(PathView target)
{
    const std::optional<FileStatus> name = StatusOf(target, Links::Keep);
    if (!name || name->kind == FileKind::SymbolicLink)
        return std::nullopt;
    File probe(target, Access::ReadWrite, Creation::OpenExisting, Lock::Shared);
    struct stat status = {};
    Checked(fstat(probe.descriptor(), &status));
    probe.Close();
    return status;
}

/// As far as this user and the file system allow; what they refuse is no reason to lose the save. Answers whether the
/// permissions came along; the owner is this user's to choose.
bool Inherit(FileHandle file, const struct stat& old)
{
    constexpr auto kSameOwner = static_cast<uid_t>(-1);
    if (fchown(file.descriptor(), old.st_uid, old.st_gid) != 0)
        std::ignore = fchown(file.descriptor(), kSameOwner, old.st_gid);
    return fchmod(file.descriptor(), old.st_mode & ACCESSPERMS) == 0;
}

/// The failure of a replacement, with what the way back left where it is.
[[noreturn]] void FailNaming(const SystemError& error, const std::string& staying)
{
    if (staying.empty())
        throw error;
    throw SystemError(error.number(), (std::string(error.what()) + "." + staying).c_str());
}

/// Makes a rename survive a power cut. The file is in place by now, so a failure here fails nothing.
void SyncFolder(const std::string& nativeFolder) noexcept
{
    const int folder = open(nativeFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return;
    fsync(folder);
    close(folder);
}

} // namespace

ReplacementFile::ReplacementFile(PathView target, Links links)
    : target_(links == Links::Follow ? DocumentPath(target) : RealPathKeepingLastLink(target))
{
    nativeTarget_ = ToNativePath(target_);
    nativeFolder_ = nativeTarget_.substr(0, nativeTarget_.rfind('/') + 1);
    temporary_ = UnusedPathInFolderOf(target_);
    nativeTemporary_ = ToNativePath(temporary_);

    const std::optional<struct stat> old = InspectTarget(target_);
    file_ = File(temporary_, Access::ReadWrite, Creation::CreateNew, Lock::None,
                 old ? Permissions::OwnerOnly : Permissions::Default);
    permissionsKept_ = !old || Inherit(file_, *old);
}

ReplacementFile::~ReplacementFile()
{
    Discard();
}

std::vector<std::u16string> ReplacementFile::Commit()
try {
    Finish();
    Install();
    std::vector<std::u16string> notices;
    NoteLostPermissions(notices);
    Conclude();
    return notices;
} catch (const SystemError& error) {
    FailNaming(error, Discard());
} catch (...) {
    Discard();
    throw;
}

void ReplacementFile::Finish()
{
    file_.Sync();
    file_.Close();
}

/// A second link keeps the old file without its name ever being vacant. Where there are no hard links, it steps aside.
void ReplacementFile::KeepOldFile()
{
    if (!StatusOf(target_, Links::Keep))
        return;
    std::string backup = ToNativePath(UnusedPathInFolderOf(temporary_));
    if (link(nativeTarget_.c_str(), backup.c_str()) != 0) {
        Checked(std::rename(nativeTarget_.c_str(), backup.c_str()));
        targetChanged_ = true;
    }
    nativeBackup_ = std::move(backup);
}

void ReplacementFile::Install()
{
    Checked(std::rename(nativeTemporary_.c_str(), nativeTarget_.c_str()));
    nativeTemporary_.clear();
    targetChanged_ = true;
}

void ReplacementFile::NoteLostPermissions(std::vector<std::u16string>& notices) const
{
    if (!permissionsKept_)
        notices.push_back(u"Unable to give '" + target_ + u"' the permissions of the file it replaces.");
}

void ReplacementFile::Conclude() noexcept
{
    SyncFolder(nativeFolder_);
    if (!nativeBackup_.empty())
        RemoveOwnName(nativeBackup_.c_str());
    nativeBackup_.clear();
    targetChanged_ = false;
}

/// Undoes whatever was done short of `Conclude`. A backup that cannot be put back stays: it is the only copy.
std::string ReplacementFile::Discard() noexcept
{
    std::string staying;
    const auto note = [&](std::initializer_list<std::string_view> parts) noexcept {
        try {
            for (const std::string_view part : parts)
                staying += part;
        } catch (const std::bad_alloc&) {
            // The failure goes out all the same, without this line.
        }
    };
    file_ = File();
    if (!nativeTemporary_.empty() && !RemoveOwnName(nativeTemporary_.c_str()))
        note({" '", nativeTemporary_, "' cannot be deleted."});

    if (!nativeBackup_.empty() && targetChanged_) {
        if (std::rename(nativeBackup_.c_str(), nativeTarget_.c_str()) != 0)
            note({" The old content of '", nativeTarget_, "' is at '", nativeBackup_, "'."});
    } else if (!nativeBackup_.empty()) {
        if (!RemoveOwnName(nativeBackup_.c_str()))
            note({" '", nativeBackup_, "' is a second name of '", nativeTarget_, "'."});
    } else if (targetChanged_ && !RemoveOwnName(nativeTarget_.c_str())) {
        note({" The new '", nativeTarget_, "' cannot be deleted."});
    }

    nativeTemporary_.clear();
    nativeBackup_.clear();
    targetChanged_ = false;
    return staying;
}

ReplacementFile& ReplacementSet::Add(PathView target)
{
    if (files_.empty()) {
        ReplacementFile& document = files_.emplace_front(target);
        namedFolder_ = FolderOf(FullPath(target));
        realFolder_ = FolderOf(document.targetPath());
        return document;
    }
    const std::u16string component = FullPath(target);
    if (FolderOf(component) == namedFolder_)
        return files_.emplace_front(realFolder_ + component.substr(namedFolder_.size()), Links::Keep);
    return files_.emplace_front(component, Links::Keep);
}

std::vector<std::u16string> ReplacementSet::Commit()
try {
    for (ReplacementFile& file : files_)
        file.Finish();
    for (ReplacementFile& file : files_) {
        file.KeepOldFile();
        file.Install();
    }
    // Until the first old file is gone, a failure still puts every one back. One that stays after that is only a
    // second name of old content, and the save is complete.
    std::vector<std::u16string> notices;
    bool oldFilesGo = false;
    for (ReplacementFile& file : files_)
        if (!file.nativeBackup_.empty()) {
            if (!RemoveOwnName(file.nativeBackup_.c_str())) {
                if (!oldFilesGo)
                    throw SystemError(errno);
                notices.push_back(u"Unable to delete '" + FromNativePath(file.nativeBackup_) +
                                  u"', the old content of '" + file.target_ + u"'.");
            }
            oldFilesGo = true;
            file.nativeBackup_.clear();
        }
    for (ReplacementFile& file : files_) {
        file.NoteLostPermissions(notices);
        file.Conclude();
    }
    return notices;
} catch (const SystemError& error) {
    std::string staying;
    for (auto file = files_.rbegin(); file != files_.rend(); ++file)
        staying += file->Discard();
    FailNaming(error, staying);
} catch (...) {
    for (auto file = files_.rbegin(); file != files_.rend(); ++file)
        file->Discard();
    throw;
}

} // namespace ov::platform
