#pragma once

#include "qkt/StringBase.h"

#include <cstdint>

/// Small text helpers of the store and its readers. Only the space character counts as a blank.
namespace Kestrix {

/// Only the letters A to Z change.
ov::StringBase ToLowerAscii(ov::WideView text);
ov::StringBase ToUpperAscii(ov::WideView text);

/// The 0-based position of the first ordinal match, or -1; an empty pattern matches nowhere.
int32_t FindSubstring(ov::WideView text, ov::WideView pattern);
int32_t FindCharacter(ov::WideView text, char16_t character);

enum class TrimMode : uint32_t { Leading = 1, Trailing = 2 };

/// A mode that does not exist gives the empty text.
ov::StringBase TrimBlanks(ov::WideView text, TrimMode mode);
ov::StringBase RemoveBlanks(ov::WideView text);

/// Removes what the text has of `count` characters from the 0-based position on, and answers the new length.
int32_t RemoveCharacters(ov::StringBase& text, int32_t position, uint32_t count);

/// The field of that 0-based index, or the empty text when there are fewer.
ov::StringBase GetDelimitedField(ov::WideView text, char16_t separator, int32_t index, bool trim);

} // namespace Kestrix
