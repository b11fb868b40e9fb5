#pragma once

#include "plugin/hosttypes/Interface.h"

#include <string>

/// Strings between apostrophes. "/X/hh" is one byte of the ANSI code page, and "/X2/hhhh/X0/" any number of UTF-16
/// units with four digits each.
namespace Kestrix::step {

/// The text of a string or of an enumeration value, given with its apostrophes or points.
StringBase StepUnescapeString(std::string_view token);

/// What becomes of the letters that the code page has beyond ASCII.
enum class HighBytes { Escaped, Raw };

/// Appends a string that `StepUnescapeString` turns back into the text, whatever that holds.
void AppendQuoted(std::string& out, WideView text, HighBytes highBytes);

/// The text in the ANSI code page, if every character can stand in a name; else empty.
std::string AsNameCharacters(WideView text);

enum class LetterCase { AsStored, Lower, Upper };

/// A name as the scanner reads it for an identifier when `follower` comes next. A keyword gets a case that no keyword
/// has, and a character that cannot stand in a name becomes "_" and its code.
std::string WrittenName(WideView name, LetterCase letterCase, std::string_view follower = " ;");

} // namespace Kestrix::step
