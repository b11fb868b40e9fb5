/*
 * Gives a test a real folder on disk and simple file operations inside it. The constructor creates
 * the folder and stores its path in root_, Path joins names to that, and the other operations
 * build on Path. The destructor removes the whole tree.
 */
#include "support/TempFolder.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace test {

namespace fs = std::filesystem;

// Links in the temporary path are resolved first, so that paths made here match those the system
// reports. mkdtemp then replaces the X's within root_ itself.
TempFolder::TempFolder() : root_(fs::canonical(fs::temp_directory_path()) / "tvp-test-XXXXXX")
{
    if (!mkdtemp(root_.data()))
        throw std::runtime_error("cannot make " + root_);
}

TempFolder::~TempFolder()
{
    // The overload with an error code does not throw for file errors, which in a destructor would
    // end the program.
    std::error_code ignored;
    fs::remove_all(root_, ignored);
}

std::string TempFolder::Path(std::string_view name) const
{
    return name.empty() ? root_ : root_ + '/' + std::string(name);
}

std::u16string TempFolder::WidePath(std::string_view name) const
{
    return fs::path(Path(name)).u16string();
}

std::u16string TempFolder::Write(std::string_view name, std::string_view content) const
{
    const fs::path path = Path(name);
    fs::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary);
    // Without the flush, an error in writing the buffered bytes would show only after this check.
    if (!(file << content << std::flush))
        throw std::runtime_error("cannot write " + path.string());
    return path.u16string();
}

std::string TempFolder::Read(std::string_view name) const
{
    std::string content(fs::file_size(Path(name)), '\0');
    // A read that yields fewer bytes than the file size also sets the failure state, and so
    // throws.
    if (!std::ifstream(Path(name), std::ios::binary).read(content.data(), std::ssize(content)))
        throw std::runtime_error("cannot read " + Path(name));
    return content;
}

bool TempFolder::Exists(std::string_view name) const
{
    // Does not follow links, so a link with a missing target exists.
    return fs::exists(fs::symlink_status(Path(name)));
}

std::vector<std::string> TempFolder::List(std::string_view subfolder) const
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(Path(subfolder)))
        names.push_back(entry.path().filename());
    // The order of a directory iterator is unspecified.
    std::ranges::sort(names);
    return names;
}

void TempFolder::MakeReadOnly(std::string_view name) const
{
    fs::permissions(Path(name), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
}

void TempFolder::Link(std::string_view name, std::string_view target) const
{
    fs::create_symlink(target, Path(name));
}

} // namespace test
