/*
 * Converts between UTF-8 and UTF-16 one code point at a time, carrying undecodable bytes through
 * as the units U+DC80 to U+DCFF. FromUtf8 writes a high surrogate only together with its low one,
 * so an escape in its result cannot be taken for half of a pair on the way back.
 */
#include "platform/Utf8.h"

#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <algorithm>

namespace ov::platform {
namespace {

constexpr bool IsEscapedByte(UChar32 point)
{
    return point >= EscapeByte('\x80') && point <= EscapeByte('\xFF');
}

void AppendUtf8(std::string& bytes, UChar32 point)
{
    char sequence[U8_MAX_LENGTH];
    size_t length = 0;
    U8_APPEND_UNSAFE(sequence, length, point);
    bytes.append(sequence, length);
}

void AppendUtf16(std::u16string& text, UChar32 point)
{
    char16_t units[U16_MAX_LENGTH];
    size_t length = 0;
    U16_APPEND_UNSAFE(units, length, point);
    text.append(units, length);
}

} // namespace

std::string ToUtf8(std::u16string_view text)
{
    std::string bytes;
    bytes.reserve(text.size());
    for (size_t next = 0; next < text.size();) {
        UChar32 point = 0;
        // Joins a surrogate pair and hands out a lone surrogate as it is, so an escape arrives
        // here as its own point: 0xDCE9 becomes the byte 0xE9.
        U16_NEXT(text, next, text.size(), point);
        if (IsEscapedByte(point))
            bytes += static_cast<char>(point);
        else
            AppendUtf8(bytes, point);
    }
    return bytes;
}

std::u16string FromUtf8(std::string_view bytes)
{
    std::u16string text;
    text.reserve(bytes.size());
    while (!bytes.empty()) {
        const auto available = static_cast<int32_t>(std::min<size_t>(bytes.size(), U8_MAX_LENGTH));
        int32_t used = 0;
        UChar32 point = 0;
        U8_NEXT(bytes, used, available, point);
        const bool valid = point >= 0;
        AppendUtf16(text, valid ? point : EscapeByte(bytes.front()));
        // U8_NEXT may step over several bytes of a broken sequence, but one is escaped at a time.
        // The bytes E2 82 41 give U+DCE2, U+DC82 and "A".
        bytes.remove_prefix(valid ? used : 1);
    }
    return text;
}

} // namespace ov::platform
