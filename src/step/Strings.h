#pragma once

#include "plugin/hosttypes/Interface.h"

#include <optional>
#include <string>

/// Strings between apostrophes. "/X/hh" is one byte of the ANSI code page, and "/X2/hhhh/X0/" any number of UTF-16
/// units with four digits each.
namespace Kestrix::step {

/// Nothing for a character that the code page lacks.
std::optional<char> AnsiByte(char16_t unit);

/// The text of a string or of an enumeration value, given with its apostrophes or points.
StringBase StepUnescapeString(std::string_view token);

/// What becomes of the letters that the code page has beyond ASCII.
enum class HighBytes { Escaped, Raw };

/// Appends a string that `StepUnescapeString` turns back into the text, whatever that holds.
void AppendQuoted(std::string& out, WideView text, HighBytes highBytes);

} // namespace Kestrix::step
