#pragma once

#include "qkt/StringBase.h"

#include <optional>
#include <span>
#include <vector>

namespace tavhost {

extern const std::string_view kUsage;
extern const std::string_view kOptionsHelp;

struct CommandLine {
    enum class Command { Help, List, Dump, Convert };

    Command command = Command::Help;
    std::vector<ov::StringBase> files;
    /// Each "name=value".
    std::vector<ov::StringBase> options;

    std::optional<ov::WideView> Option(ov::WideView name) const;
    /// Where the plugin may log while it works on the file.
    std::vector<ov::StringBase> LogPaths(ov::WideView file) const;
};

/// Nothing when the arguments, which start behind the program's name, make no command.
std::optional<CommandLine> ParseCommandLine(std::span<char* const> arguments);

} // namespace tavhost
