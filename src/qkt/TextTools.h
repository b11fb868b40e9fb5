#pragma once

#include "qkt/Ascii.h"
#include "qkt/LeadingInteger.h"
#include "qkt/StringBase.h"

namespace ov::qkt {

StringBase ReplaceAllCopy(WideView source, WideView pattern, WideView replacement);

/// Writes `"`, `&`, `'`, `<` and `>` as entities.
StringBase XmlEscape(WideView text);

// Trimming removes the characters of `set` from the ends of a text.
void Trim(StringBase& text, WideView set);
void TrimLeft(StringBase& text, WideView set);
void TrimRight(StringBase& text, WideView set);
StringBase Trimmed(WideView text, WideView set);
/// The result lies inside `text`.
WideView TrimmedView(WideView text, WideView set) noexcept;
std::string_view TrimmedView(std::string_view text, std::string_view set) noexcept;

// Simple Unicode case mapping, unit by unit, so the length stays.
StringBase UpperCased(WideView text);
StringBase LowerCased(WideView text);

} // namespace ov::qkt
