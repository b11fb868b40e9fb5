/*
 * Searches, trims, changes and splits UTF-16 text by plain code unit comparison. Most helpers take
 * a view and answer a new text; RemoveCharacters edits its argument instead.
 */
#include "model/TextScan.h"

#include "qkt/TextTools.h"

#include <algorithm>

namespace Kestrix {

using ov::StringBase;
using ov::WideView;

namespace {

constexpr WideView kBlank = u" ";

StringBase Mapped(StringBase text, char16_t (*map)(char16_t))
{
    std::ranges::transform(text, text.begin(), map);
    return text;
}

} // namespace

StringBase ToLowerAscii(WideView text)
{
    return Mapped(text, ov::qkt::ToAsciiLower);
}

StringBase ToUpperAscii(WideView text)
{
    return Mapped(text, ov::qkt::ToAsciiUpper);
}

int32_t FindSubstring(WideView text, WideView pattern)
{
    const size_t position = text.find(pattern);
    // find reports an empty pattern at 0, so that case is turned into -1 here.
    return pattern.empty() || position == WideView::npos ? -1 : static_cast<int32_t>(position);
}

int32_t FindCharacter(WideView text, char16_t character)
{
    return FindSubstring(text, WideView(&character, 1));
}

StringBase TrimBlanks(WideView text, TrimMode mode)
{
    switch (mode) {
    case TrimMode::Leading:
        // In a text of blanks nothing is found, and min turns npos into the text's length, which
        // gives the empty text.
        return text.substr(std::min(text.find_first_not_of(kBlank), text.size()));
    case TrimMode::Trailing:
        // When nothing is found, npos + 1 wraps to 0, which gives the empty text.
        return text.substr(0, text.find_last_not_of(kBlank) + 1);
    }
    return {};
}

StringBase RemoveBlanks(WideView text)
{
    return ov::qkt::ReplaceAllCopy(text, kBlank, {});
}

int32_t RemoveCharacters(StringBase& text, int32_t position, uint32_t count)
{
    // The sign is tested first, because a negative position would become a huge unsigned one.
    if (position >= 0 && static_cast<uint32_t>(position) < text.size())
        text.Erase(static_cast<uint32_t>(position), count);
    return static_cast<int32_t>(text.size());
}

StringBase GetDelimitedField(WideView text, char16_t separator, int32_t index, bool trim)
{
    if (index < 0)
        return {};
    // Each round cuts one field and its separator: for "a;b;c" and index 1, "b;c" is left and the
    // field is "b".
    for (; index > 0; --index) {
        const size_t end = text.find(separator);
        if (end == WideView::npos)
            return {};
        text.remove_prefix(end + 1);
    }
    const WideView field = text.substr(0, text.find(separator));
    return trim ? ov::qkt::TrimmedView(field, kBlank) : field;
}

} // namespace Kestrix
