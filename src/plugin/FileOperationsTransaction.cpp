#include "plugin/FileOperationsTransaction.h"

#include "platform/FileSystem.h"
#include "platform/Temporary.h"

#include <exception>

namespace ATFX {
namespace {

namespace platform = ov::platform;

bool IsTaken(const StringBase& path)
{
    return platform::StatusOf(path, platform::Links::Keep).has_value();
}

StringBase FreeNameBeside(const StringBase& path)
{
    return StringBase(ov::WideView(platform::UnusedVariantOf(path)));
}

/// A file that never replaces another: where the system cannot tell that the name is gone, the file is still there.
void RemoveIfThere(const StringBase& path)
{
    try {
        platform::RemoveOwnFile(path);
    } catch (const platform::SystemError& error) {
        if (!error.IsMissing())
            throw;
    }
}

} // namespace

FileTransaction::~FileTransaction()
{
    Rollback();
}

StringBase FileTransaction::Copy(const StringBase& from, const StringBase& to)
{
    StringBase copy = IsTaken(to) ? FreeNameBeside(to) : to;
    copies_.emplace(copy, from);
    // A copy of a write-protected file is write-protected too, and goes all the same.
    Take([&] { KeepPermissions(platform::CopyFile(from, copy), from, to); },
         {[copy] { RemoveIfThere(copy); }, copy, u"a copy of '" + from + u"'"});
    return copy;
}

void FileTransaction::Move(const StringBase& from, const StringBase& to)
{
    // Where the system allows, a second name keeps the old file and one rename puts the new one in its place, so
    // that `to` never lacks a file, even when the way back fails too.
    if (IsTaken(to) && !KeepByLink(to))
        SetAside(to);
    Take([&] { KeepPermissions(platform::MoveFile(from, to), from, to); },
         {[from, to] { platform::MoveFileToFreeName(to, from); }, to, ContentOf(from)});
}

void FileTransaction::Remove(const StringBase& path)
{
    SetAside(path);
}

std::vector<SetAsideFile> FileTransaction::Commit()
{
    std::vector<SetAsideFile> staying;
    // The latest first: until one is deleted, a failure still takes back every step.
    for (auto file = setAside_.rbegin(); file != setAside_.rend(); ++file) {
        try {
            platform::RemoveOwnFile(file->aside);
            undo_.clear();
        } catch (const platform::SystemError& error) {
            if (!undo_.empty())
                throw platform::SystemError(error.number(), file->path);
            staying.push_back(std::move(*file));
        }
    }
    undo_.clear();
    setAside_.clear();
    return staying;
}

StringBase FileTransaction::Rollback() noexcept
{
    // Each step of the way back lands only on a name that is free, so that one that fails leaves its file where it is
    // and every later one that needs that name fails as well, without replacing it.
    StringBase stranded;
    for (auto undo = undo_.rbegin(); undo != undo_.rend(); ++undo) {
        try {
            undo->step();
        } catch (const std::exception&) {
            stranded += u"\n'" + undo->place + u"' holds " + undo->content + u".";
        }
    }
    undo_.clear();
    setAside_.clear();
    return stranded;
}

bool FileTransaction::KeepByLink(const StringBase& path)
{
    const StringBase aside = FreeNameBeside(path);
    setAside_.reserve(setAside_.size() + 1);
    // Once the new file has gone back, the old one gets its name again; before, the second name just goes.
    const auto undo = [path, aside] {
        if (platform::IsSameFile(aside, path))
            platform::RemoveOwnFile(aside);
        else
            platform::MoveFileToFreeName(aside, path);
    };
    try {
        Take([&] { platform::MakeHardLink(aside, path); }, {undo, aside, u"the old content of '" + path + u"'"});
    } catch (const platform::SystemError&) {
        return false;
    }
    setAside_.push_back({path, aside});
    return true;
}

void FileTransaction::SetAside(const StringBase& path)
{
    const StringBase aside = FreeNameBeside(path);
    setAside_.reserve(setAside_.size() + 1);
    Take([&] { platform::MoveFile(path, aside); },
         {[path, aside] { platform::MoveFileToFreeName(aside, path); }, aside, u"the old content of '" + path + u"'"});
    setAside_.push_back({path, aside});
}

void FileTransaction::Take(const std::function<void()>& step, Undo undo)
{
    // Room first, so that a step once taken is always recorded.
    undo_.reserve(undo_.size() + 1);
    step();
    undo_.push_back(std::move(undo));
}

void FileTransaction::KeepPermissions(bool kept, const StringBase& from, const StringBase& to)
{
    if (!kept)
        notices_.push_back(u"Unable to give '" + to + u"' the permissions of '" + ContentOrigin(from) + u"'.");
}

StringBase FileTransaction::ContentOrigin(const StringBase& path) const
{
    const auto copy = copies_.find(path);
    return copy != copies_.end() ? copy->second : path;
}

StringBase FileTransaction::ContentOf(const StringBase& path) const
{
    const auto copy = copies_.find(path);
    return copy != copies_.end() ? u"a copy of '" + copy->second + u"'" : u"what was '" + path + u"'";
}

} // namespace ATFX
