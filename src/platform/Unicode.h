#pragma once

/// Case and class of single UTF-16 units, the same in every locale. A surrogate has no case and no class.
namespace ov::platform {

enum class CharacterClass { Alnum, Alpha, Cntrl, Digit, Graph, Lower, Print, Punct, Space, Upper, XDigit };

/// Within ASCII the answers are those of C's `isalnum` and its kin.
bool HasClass(char16_t unit, CharacterClass characterClass) noexcept;

char16_t ToUpper(char16_t unit) noexcept;
char16_t ToLower(char16_t unit) noexcept;

/// The one unit that stands for all the cases of a letter; for ASCII it is the lower case.
char16_t FoldCase(char16_t unit) noexcept;

} // namespace ov::platform
