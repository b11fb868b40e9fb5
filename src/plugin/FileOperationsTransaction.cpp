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

} // namespace

FileTransaction::~FileTransaction()
{
    for (auto undo = undo_.rbegin(); undo != undo_.rend(); ++undo) {
        try {
            (*undo)();
        } catch (const std::exception&) {
            // What cannot be taken back stays; the rest is still taken back.
        }
    }
}

StringBase FileTransaction::Copy(const StringBase& from, const StringBase& to)
{
    StringBase copy = IsTaken(to) ? FreeNameBeside(to) : to;
    // A copy of a write-protected file is write-protected too, and goes all the same.
    Take([&] { platform::CopyFile(from, copy); }, [copy] { platform::RemoveOwnFile(copy); });
    return copy;
}

void FileTransaction::Move(const StringBase& from, const StringBase& to)
{
    // Where the system allows, a second name keeps the old file and one rename puts the new one in its place, so
    // that `to` never lacks a file, even when the way back fails too.
    if (IsTaken(to) && !KeepByLink(to))
        SetAside(to);
    Take([&] { platform::MoveFile(from, to); }, [from, to] { platform::MoveFile(to, from); });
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

bool FileTransaction::KeepByLink(const StringBase& path)
{
    const StringBase aside = FreeNameBeside(path);
    setAside_.reserve(setAside_.size() + 1);
    try {
        // Once the new file has gone back, the old one gets its name again; before, the second name just goes.
        Take([&] { platform::MakeHardLink(aside, path); },
             [path, aside] {
                 if (platform::IsSameFile(aside, path))
                     platform::RemoveOwnFile(aside);
                 else
                     platform::MoveFile(aside, path);
             });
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
    Take([&] { platform::MoveFile(path, aside); }, [path, aside] { platform::MoveFile(aside, path); });
    setAside_.push_back({path, aside});
}

void FileTransaction::Take(const std::function<void()>& step, std::function<void()> undo)
{
    // Room first, so that a step once taken is always recorded.
    undo_.reserve(undo_.size() + 1);
    step();
    undo_.push_back(std::move(undo));
}

} // namespace ATFX
