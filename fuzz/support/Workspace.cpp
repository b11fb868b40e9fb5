#include "fuzz/support/Workspace.h"

#include "fuzz/support/Fence.h"
#include "platform/File.h"
#include "platform/Temporary.h"

#include <cstdlib>
#include <filesystem>

namespace fuzz {
namespace {

namespace platform = ov::platform;

constexpr std::string_view kFileMark = "\n--- ";

/// The same for every run of a process, so that its name adds no coverage.
const std::string& Folder()
{
    static const std::string folder = [] {
        const auto parent = std::filesystem::canonical(platform::ToNativePath(platform::TemporaryFolder()));
        std::string path =
            platform::ToNativePath(platform::UnusedPath(platform::FromNativePath((parent / "fuzz-").native())));
        setenv("TMPDIR", path.c_str(), 1);
        return path;
    }();
    return folder;
}

/// A name that stays in the workspace: no folder, no parent, and nothing the system call would cut short.
bool IsPlainFileName(std::string_view name)
{
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\\\0", 3)) == name.npos;
}

/// Removes from `text` what stands before `mark`, and the mark.
std::string_view TakeUntil(std::string_view& text, std::string_view mark)
{
    const std::string_view taken = text.substr(0, text.find(mark));
    text.remove_prefix(std::min(taken.size() + mark.size(), text.size()));
    return taken;
}

} // namespace

Workspace::Workspace(Escape escape)
{
    std::filesystem::create_directory(Folder());
    RaiseFence(Folder(), escape == Escape::IsFinding);
}

Workspace::~Workspace()
{
    LowerFence();
    std::filesystem::remove_all(Folder());
}

StringBase Workspace::Path(WideView name) const
{
    return StringBase::Concat(platform::FromNativePath(Folder() + '/'), name);
}

StringBase Workspace::Write(WideView name, std::string_view content) const
{
    StringBase path = Path(name);
    platform::File(path, platform::Access::Write, platform::Creation::CreateAlways)
        .Write(content.data(), content.size());
    return path;
}

StringBase Workspace::Unpack(WideView name, std::string_view input) const
{
    StringBase path = Write(name, TakeUntil(input, kFileMark));
    while (!input.empty()) {
        std::string_view content = TakeUntil(input, kFileMark);
        const std::string_view other = TakeUntil(content, "\n");
        try {
            if (IsPlainFileName(other))
                Write(StringBase(other), content);
        } catch (const platform::SystemError&) {
            // Not every line makes a file name.
        }
    }
    return path;
}

} // namespace fuzz
