/*
 * Loads the files that make up one ATF input and tracks which of them are being read. An accepted
 * include pushes its text together with what is left of the includer, and `Pop` hands that
 * remainder back. The texts sit in a `std::map`, whose entries keep their addresses when others
 * are added, so pointers and views into them stay good.
 */
#include "atf/SourceStack.h"

#include "atf/ComponentTable.h"
#include "atf/ReadLog.h"
#include "platform/Console.h"
#include "platform/FileSystem.h"
#include "qkt/Format.h"

#include <algorithm>

namespace Kestrix::atf {
namespace {

using namespace ov::platform;

constexpr size_t kMaxIncludeDepth = 10;
constexpr std::string_view kNotFound = "Component to be included not found.\n";

// The statement must hold a name after its keyword. `INCLUDE  motor;` loses 8 bytes, then the
// second blank, and is cut at the semicolon, which leaves `motor`.
std::string_view IncludedName(std::string_view statement)
{
    statement.remove_prefix(std::string_view("INCLUDE ").size());
    statement.remove_prefix(statement.find_first_not_of(" \t\n"));
    return statement.substr(0, statement.find_first_of(";, \t\n"));
}

[[noreturn]] void FailScanner(std::string_view line)
{
    WriteStandardError(line);
    throw ov::util::parse::ParseStopped{};
}

} // namespace

const std::string& SourceStack::Load(PathView path)
{
    try {
        const FileIdentity file = StatusOf(path).value_or(FileStatus{}).identity;
        const std::pair identity(file.device, file.inode);
        auto loaded = texts_.find(identity);
        if (loaded == texts_.end()) {
            loaded = texts_.emplace(identity, ReadTextFile(path)).first;
            // Only the first load adds to the allowance: a main file of 500 bytes and an included
            // one of 200 permit 700 statements in all, however often the second is included.
            statementsLeft_ += loaded->second.size();
        }
        return loaded->second;
    } catch (const SystemError&) {
        FailScanner("read() in flex scanner failed\n");
    } catch (const std::bad_alloc&) {
        FailScanner("out of dynamic memory in yy_create_buffer()\n");
    }
}

std::string_view SourceStack::OpenMainFile(PathView path)
{
    open_.push_back({&Load(path), {}});
    return *open_.back().text;
}

std::optional<std::string_view> SourceStack::AtfIncludeHandler(std::string_view statement, std::string_view rest)
{
    const auto refuse = [this](std::string_view reason) {
        log_.Error(reason);
        return std::nullopt;
    };
    if (statementsLeft_-- == 0)
        log_.Stop("\nToo many includes!\n");

    const std::string_view name = IncludedName(statement);
    log_.Write(ov::Format(" -> Include found: %s: ", name));
    const ov::StringBase* path = components_.FindInclude(ov::StringBase(name));
    if (!path || !CanBeRead(*path))
        return refuse(kNotFound);
    log_.Write(ov::Format("%.127s\n", path->view()));
    // The main file counts too, so at most ten included files are open above it.
    if (open_.size() > kMaxIncludeDepth)
        return refuse("\nIncludes nested too deeply!\n");
    const std::string& text = Load(*path);
    // Comparing addresses is enough, since `Load` keeps one text for each device and inode,
    // whichever path leads there.
    if (std::ranges::count(open_, &text, &Source::text) > 0)
        return refuse("ERROR: recursive include!!\n");
    open_.push_back({&text, rest});
    return text;
}

std::optional<std::string_view> SourceStack::Pop()
{
    if (open_.size() <= 1)
        return std::nullopt;
    const std::string_view rest = open_.back().restOfIncluder;
    open_.pop_back();
    return rest;
}

} // namespace Kestrix::atf
