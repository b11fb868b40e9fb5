/*
 * Converts between UTF-16 and three 8-bit code pages. Windows-1252 and ASCII are handled here, one
 * element for one, so the caller can size the output beforehand; Shift JIS goes through ICU and
 * may change the length. The Windows-1252 block functions first try a plain copy and do the work
 * again, element by element, when the text turns out not to be ASCII. Widen and Narrow allocate
 * the result and choose the path.
 */
#include "platform/CodePage.h"

#include <unicode/ucnv.h>

#include <algorithm>
#include <utility>

namespace ov::platform {
namespace {

constexpr char kDefaultCharacter = '?';
constexpr char16_t kAsciiEnd = 0x80;
constexpr char16_t kLatin1End = 0x100;

/// The bytes 0x80 to 0x9F, where Windows-1252 differs from Latin-1. The five unassigned ones stand for themselves.
constexpr std::u16string_view kAnsiBlock = u"\x20AC\x0081\x201A\x0192\x201E\x2026\x2020\x2021"
                                           u"\x02C6\x2030\x0160\x2039\x0152\x008D\x017D\x008F"
                                           u"\x0090\x2018\x2019\x201C\x201D\x2022\x2013\x2014"
                                           u"\x02DC\x2122\x0161\x203A\x0153\x009D\x017E\x0178";

constexpr bool InAnsiBlock(char16_t unit) noexcept
{
    return unit >= kAsciiEnd && unit < kAsciiEnd + kAnsiBlock.size();
}

/// Copies elements by value, and answers all their bits together.
template <class From, class To>
unsigned CopyElements(const From* __restrict text, size_t count, To* __restrict out) noexcept
{
    // The unsigned type keeps a byte from 0x80 up from being sign-extended, both in the copy and
    // in the collected bits.
    std::make_unsigned_t<From> seen = 0;
    for (size_t i = 0; i < count; ++i) {
        const auto element = static_cast<decltype(seen)>(text[i]);
        out[i] = static_cast<To>(element);
        // The bits are collected before narrowing, so 0x4100 is noticed even though its copied
        // byte is 0.
        seen |= element;
    }
    return seen;
}

/// Nearly all text is ASCII, so copy first and tell afterwards whether that was right.
template <class From, class To>
bool CopyIfAscii(std::basic_string_view<From> text, To* out) noexcept
{
    // GCC at -O2 vectorises only a loop whose count it knows.
    constexpr size_t kBlock = 16;
    // Elements below 0x80 never set a higher bit, so the OR of them all stays below 0x80 exactly
    // when each one does.
    unsigned seen = 0;
    for (; text.size() >= kBlock; text.remove_prefix(kBlock), out += kBlock)
        seen |= CopyElements(text.data(), kBlock, out);
    // The last 0 to 15 elements are copied here.
    return (seen | CopyElements(text.data(), text.size(), out)) < kAsciiEnd;
}

/// Runs `ucnv_toUChars` or `ucnv_fromUChars`. No element of Shift JIS or UTF-16 makes more than two of the other.
template <class String, class View, class Function>
std::optional<String> ConvertShiftJis(View source, Function convert)
{
    String result(2 * source.size(), {});
    // ICU takes lengths as int32_t. The result is at least as long as the source, so this check
    // covers both casts below.
    if (!std::in_range<int32_t>(result.size()))
        return std::nullopt;

    // ICU functions return at once when the status already holds an error, so the single check
    // after the conversion covers all three calls.
    UErrorCode status = U_ZERO_ERROR;
    const icu::LocalUConverterPointer converter(ucnv_open("windows-932", &status));
    ucnv_setSubstChars(converter.getAlias(), &kDefaultCharacter, 1, &status);
    const int32_t length = convert(converter.getAlias(), result.data(), static_cast<int32_t>(result.size()),
                                   source.data(), static_cast<int32_t>(source.size()), &status);
    if (U_FAILURE(status))
        return std::nullopt;
    // The buffer was sized for the worst case and shrinks to what was written.
    result.resize(static_cast<size_t>(length));
    return result;
}

} // namespace

char16_t WidenAnsi(char byte) noexcept
{
    // Where char is signed, a direct conversion would turn byte 0x80 into 0xFF80.
    const char16_t unit = static_cast<unsigned char>(byte);
    // Byte 0x80 takes entry 0, U+20AC; byte 0xE9 lies outside the block and stays U+00E9.
    return InAnsiBlock(unit) ? kAnsiBlock[unit - kAsciiEnd] : unit;
}

char NarrowAnsi(char16_t unit) noexcept
{
    if (unit < kLatin1End && !InAnsiBlock(unit))
        return static_cast<char>(unit);
    // The position in the block gives the byte: U+20AC at 0 becomes 0x80, and U+0081 at 1 becomes
    // 0x81. U+0080 is not in the block and becomes "?".
    const size_t index = kAnsiBlock.find(unit);
    return index == kAnsiBlock.npos ? kDefaultCharacter : static_cast<char>(kAsciiEnd + index);
}

void WidenAnsi(std::string_view bytes, char16_t* out) noexcept
{
    // A failed copy has already filled the output, and this pass overwrites all of it. The input
    // must not overlap the output.
    if (!CopyIfAscii(bytes, out))
        std::ranges::transform(bytes, out, [](char byte) { return WidenAnsi(byte); });
}

void NarrowAnsi(std::u16string_view text, char* out) noexcept
{
    if (!CopyIfAscii(text, out))
        std::ranges::transform(text, out, [](char16_t unit) { return NarrowAnsi(unit); });
}

void WidenAscii(std::string_view bytes, char16_t* out) noexcept
{
    for (const unsigned char byte : bytes)
        *out++ = byte < kAsciiEnd ? byte : kDefaultCharacter;
}

void NarrowAscii(std::u16string_view text, char* out) noexcept
{
    for (const char16_t unit : text)
        *out++ = unit < kAsciiEnd ? static_cast<char>(unit) : kDefaultCharacter;
}

std::optional<std::u16string> Widen(std::string_view bytes, CodePage codePage)
{
    if (codePage == CodePage::ShiftJis)
        return ConvertShiftJis<std::u16string>(bytes, ucnv_toUChars);
    std::u16string text(bytes.size(), {});
    codePage == CodePage::Ansi ? WidenAnsi(bytes, text.data()) : WidenAscii(bytes, text.data());
    return text;
}

std::optional<std::string> Narrow(std::u16string_view text, CodePage codePage)
{
    if (codePage == CodePage::ShiftJis)
        return ConvertShiftJis<std::string>(text, ucnv_fromUChars);
    std::string bytes(text.size(), {});
    codePage == CodePage::Ansi ? NarrowAnsi(text, bytes.data()) : NarrowAscii(text, bytes.data());
    return bytes;
}

} // namespace ov::platform
