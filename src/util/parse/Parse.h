#pragma once

#include <cstdint>
#include <string_view>

/// How a parse ends, and what it says on the standard output.
namespace ov::util::parse {

/// In Bison's numbers, which the log shows.
enum class ParseResult : int32_t { Accepted = 0, Stopped = 1, StackOverflow = 2 };

/// Thrown by a scanner or an action to end the parse, which then counts as failed.
struct ParseStopped {};

/// Calls `parser`, which answers as Bison's parsers do.
ParseResult RunParser(auto parser)
{
    try {
        return static_cast<ParseResult>(parser());
    } catch (const ParseStopped&) {
        return ParseResult::Stopped;
    }
}

/// Takes the message that Bison hands to its error function.
void PrintParseError(std::string_view message);
/// For a byte that begins no token.
void PrintStrayByte(std::string_view byte);

} // namespace ov::util::parse
