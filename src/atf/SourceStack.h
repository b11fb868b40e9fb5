#pragma once

#include "platform/Path.h"

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace Kestrix::atf {

class ComponentTable;
class ReadLog;

/// The texts that the scanner reads: the ATF file, and above it the files it is including.
/// Each file is loaded once and kept, so a view of its text lives as long as the stack.
class SourceStack {
public:
    SourceStack(const ComponentTable& components, ReadLog& log) : components_(components), log_(log) {}

    /// Throws `ParseStopped` when the file cannot be read.
    std::string_view OpenMainFile(ov::platform::PathView path);
    /// Carries out an `INCLUDE` statement, after which `rest` is to be read, and answers the included text.
    /// A refusal is logged as an error and answers nothing.
    std::optional<std::string_view> AtfIncludeHandler(std::string_view statement, std::string_view rest);
    /// Leaves an included file and answers what follows its statement; nothing in the main file.
    std::optional<std::string_view> Pop();

private:
    struct Source {
        const std::string* text;
        std::string_view restOfIncluder;
    };

    const std::string& Load(ov::platform::PathView path);

    const ComponentTable& components_;
    ReadLog& log_;
    /// By device and inode.
    std::map<std::pair<uint64_t, uint64_t>, std::string> texts_;
    std::vector<Source> open_;
    /// Files that each include the next one many times would keep the reader busy for years. One statement for each
    /// byte loaded is far more than a real file needs.
    size_t statementsLeft_ = 0;
};

} // namespace Kestrix::atf
