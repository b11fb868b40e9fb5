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

/// A copy of a write-protected file is write-protected too.
void Discard(const StringBase& path)
{
    if (platform::IsReadOnly(path) && !platform::IsSymbolicLink(path))
        platform::SetReadOnly(path, false);
    platform::TryRemoveFile(path);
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
    Take([&] { platform::CopyFile(from, copy); }, [copy] { Discard(copy); });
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

void FileTransaction::Commit()
{
    undo_.clear();
    for (const StringBase& path : setAside_)
        Discard(path);
    setAside_.clear();
}

void FileTransaction::SetAside(const StringBase& path)
{
    const StringBase aside = FreeNameBeside(path);
    setAside_.reserve(setAside_.size() + 1);
    Take([&] { platform::MoveFile(path, aside); }, [path, aside] { platform::MoveFile(aside, path); });
    setAside_.push_back(aside);
}

void FileTransaction::Take(const std::function<void()>& step, std::function<void()> undo)
{
    // Room first, so that a step once taken is always recorded.
    undo_.reserve(undo_.size() + 1);
    step();
    undo_.push_back(std::move(undo));
}

} // namespace ATFX
