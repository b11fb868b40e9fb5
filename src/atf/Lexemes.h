#pragma once

#include <string_view>

/// The lexical forms of ATF. Each function answers how many bytes at the start of the text have its form, or 0.
namespace Kestrix::atf {

/// The length of `\<xy>`, and of `\0xXY`.
inline constexpr size_t kNamedEscapeLength = 5;
bool StartsWithBracketedEscape(std::string_view text);

/// Blanks and comments.
size_t MatchGap(std::string_view text);
size_t MatchName(std::string_view text);
size_t MatchString(std::string_view text);
size_t MatchCharacter(std::string_view text);
size_t MatchList(std::string_view text);
/// Not-a-number or infinity, with or without a sign.
size_t MatchSpecialReal(std::string_view text);

// Whole statements, with their semicolon.
size_t MatchVersion(std::string_view text);
size_t MatchFileEnd(std::string_view text);
size_t MatchInclude(std::string_view text);

struct NumberMatch {
    size_t length = 0;
    bool isReal = false;
};
NumberMatch MatchNumber(std::string_view text);

} // namespace Kestrix::atf
