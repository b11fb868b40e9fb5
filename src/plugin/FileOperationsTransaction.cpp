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
    Take([&] { platform::CopyFile(from, copy); }, [copy] { platform::TryRemoveOwnFile(copy); });
    return copy;
}

void FileTransaction::Move(const StringBase& from, const StringBase& to)
{
    if (IsTaken(to))
        SetAside(to);
    Take([&] { platform::MoveFile(from, to); }, [from, to] { platform::MoveFile(to, from); });
}

void FileTransaction::Remove(const StringBase& path)
{
    SetAside(path);
}

std::vector<SetAsideFile> FileTransaction::Commit()
{
    undo_.clear();
    std::vector<SetAsideFile> staying;
    for (SetAsideFile& file : setAside_)
        if (!platform::TryRemoveOwnFile(file.aside))
            staying.push_back(std::move(file));
    setAside_.clear();
    return staying;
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
