#pragma once

#include "plugin/hosttypes/Interface.h"

#include <initializer_list>
#include <string>

/// How the names of the store are spelled in schemas and physical files.
namespace Kestrix::step {

/// The text in the ANSI code page, if every character can stand in a name; else empty.
std::string AsNameCharacters(WideView text);

enum class LetterCase { AsStored, Lower, Upper };

/// A name as the scanner reads it for an identifier when any of `followers` comes next. A keyword gets a case that no
/// keyword has, and a character that cannot stand in a name becomes "_" and its code.
std::string WrittenName(WideView name, LetterCase letterCase,
                        std::initializer_list<std::string_view> followers = {" ;"});

} // namespace Kestrix::step
