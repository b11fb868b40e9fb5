#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace test {

/// A fresh folder that goes, with all it holds, when the object does. Names are UTF-8 and relative to it.
class TempFolder {
public:
    TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder();

    /// The absolute path of an entry; without a name, that of the folder, with no final separator.
    std::string Path(std::string_view name = {}) const;
    std::u16string WidePath(std::string_view name = {}) const;

    /// Writes the bytes, making folders as needed, and answers the file's wide path.
    std::u16string Write(std::string_view name, std::string_view content) const;
    /// Throws when the file cannot be read.
    std::string Read(std::string_view name) const;
    bool Exists(std::string_view name) const;
    /// The sorted names in the folder, or in one below it.
    std::vector<std::string> List(std::string_view subfolder = {}) const;

    void MakeReadOnly(std::string_view name) const;
    /// A symbolic link whose text is `target`, as given.
    void Link(std::string_view name, std::string_view target) const;

private:
    std::string root_;
};

} // namespace test
