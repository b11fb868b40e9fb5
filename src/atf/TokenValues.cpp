/*
 * Turns the text of matched tokens into names, strings, numbers and characters. Names, strings and
 * list bodies share `AppendEscape`, which appends the replacement and answers how far the caller
 * has to advance. Nothing here keeps state, and little is checked again: the functions lean on the
 * shape that the scanner has matched.
 */
#include "atf/TokenValues.h"

#include "atf/Lexemes.h"
#include "qkt/TextTools.h"

#include <algorithm>
#include <charconv>

namespace Kestrix::atf {
namespace {

using namespace ov::qkt;
using std::string_view;

struct NamedCharacter {
    string_view name;
    char byte;
};

constexpr NamedCharacter kBracketedCharacters[] = {
    {"sp", ' '},    {"Ae", '\xC4'}, {"ae", '\xE4'}, {"Oe", '\xD6'},
    {"oe", '\xF6'}, {"Ue", '\xDC'}, {"ue", '\xFC'}, {"sz", '\xDF'},
};

/// The only codes that `\0x` resolves.
constexpr string_view kAccentCodes[] = {"E0", "E1", "E2", "E8", "E9", "EA", "EC", "ED",
                                        "EE", "F1", "F2", "F3", "F4", "F9", "FA", "FB"};

bool StartsWithHexPrefix(string_view text)
{
    return text.starts_with("0x") || text.starts_with("0X");
}

/// Appends what the escape at the start of the text stands for, and answers its length.
size_t AppendEscape(std::string& out, string_view text)
{
    if (StartsWithBracketedEscape(text) && text[1] == '<' && text[4] == '>') {
        // `\<ae>` becomes the single byte E4, while a name that is not in the table is copied
        // whole, backslash and brackets included.
        const auto* named = std::ranges::find(kBracketedCharacters, text.substr(2, 2), &NamedCharacter::name);
        out +=
            named != std::end(kBracketedCharacters) ? string_view(&named->byte, 1) : text.substr(0, kNamedEscapeLength);
        return kNamedEscapeLength;
    }
    // The comparison is exact: `\0xE9` becomes one byte, but `\0xE4` is not listed. It falls
    // through to the rule below, which keeps the backslash, and the caller then copies the rest as
    // plain text.
    if (StartsWithHexPrefix(text.substr(1)) && std::ranges::count(kAccentCodes, text.substr(3, 2)) > 0) {
        out += static_cast<char>(HexTextToUInt64(text.substr(3, 2)));
        return kNamedEscapeLength;
    }
    // `\-` gives `-` and uses up two bytes. `\n` gives only the backslash and uses up one, so the
    // caller appends the n next.
    const bool staysAsWritten = text.size() == 1 || IsAsciiAlnum(text[1]) || text[1] == '_';
    out += staysAsWritten ? '\\' : text[1];
    return staysAsWritten ? 1 : 2;
}

string_view Inner(string_view text)
{
    return text.size() < 2 ? string_view() : text.substr(1, text.size() - 2);
}

} // namespace

std::string AtfUnescapeText(string_view text)
{
    std::string out;
    for (size_t at = 0; at < text.size();) {
        if (text[at] == '\\')
            at += AppendEscape(out, text.substr(at));
        else
            out += text[at++];
    }
    return out;
}

StringBase NameValue(string_view token)
{
    return StringBase(AtfUnescapeText(token));
}

std::string StringValue(string_view token)
{
    const string_view text = Inner(token);
    std::string out;
    out.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        const char byte = text[at];
        if (byte == '\\') {
            at += AppendEscape(out, text.substr(at));
            continue;
        }
        if (byte != '\n')
            out += byte;
        // A quote inside the token is the first of a pair, so its twin is skipped: `"a""b"` gives
        // `a"b`.
        at += byte == '"' ? 2 : 1;
    }
    return out;
}

std::string AtfStripQuotes(string_view text)
{
    text = Inner(text);
    std::string out;
    for (size_t at = 0; at < text.size(); ++at) {
        // Each quote that another one follows is dropped, so four in a row leave one, where
        // `StringValue` would leave two.
        if (text[at] != '\n' && !text.substr(at).starts_with("\"\""))
            out += text[at];
    }
    return out;
}

std::string AtfBracketBody(string_view token)
{
    std::string body(token.substr(0, token.find(']')));
    std::erase(body, '[');
    // Trimming comes before unescaping, so a blank written as `\<sp>` at either end survives.
    return AtfUnescapeText(TrimmedView(body, " "));
}

uint64_t HexTextToUInt64(string_view digits)
{
    uint64_t value = 0;
    for (const char digit : digits)
        value = value * 16 + (IsAsciiHexDigit(digit) ? AsciiDigitValue(digit) : 0);
    return value;
}

int64_t IntegerValue(string_view token)
{
    return StartsWithHexPrefix(token) ? static_cast<int64_t>(HexTextToUInt64(token.substr(2))) : Atoi64(token);
}

bool IsBeyond64Bits(string_view token)
{
    if (StartsWithHexPrefix(token))
        return false;
    // `from_chars` takes a minus sign but no plus sign; left in place, a plus would be reported as
    // an invalid argument and never as out of range.
    if (token.starts_with('+'))
        token.remove_prefix(1);
    int64_t value = 0;
    return std::from_chars(token.data(), token.data() + token.size(), value).ec == std::errc::result_out_of_range;
}

SpecialReal SpecialRealValue(string_view token)
{
    // First and last byte suffice only because the token is already known to be a special real.
    if (token.ends_with('N'))
        return token.starts_with('N') ? SpecialReal::NaN : SpecialReal::Undefined;
    return token.starts_with('-') ? SpecialReal::NegativeInfinity : SpecialReal::Infinity;
}

int32_t AtfCharLiteralValue(string_view token)
{
    const string_view text = Inner(token);
    // A single byte is read as signed, so E4 gives -28.
    if (text.size() == 1)
        return static_cast<int8_t>(text[0]);
    // Longer forms are valued by their last two hexadecimal digits, from 0 to 255. The token must
    // not be empty between its quotes, or `substr` would start beyond the end.
    return static_cast<int32_t>(HexTextToUInt64(text.substr(text.size() - 2)));
}

int32_t CopyWideToNarrow(WideView text, char* buffer, int32_t size)
{
    if (size < 1)
        return 0;
    // The final NUL takes one place: with a size of 4, `motor` is stored as `mot` and the answer
    // is 4.
    text = text.substr(0, size - 1);
    *std::ranges::transform(text, buffer, [](char16_t unit) { return static_cast<char>(unit); }).out = '\0';
    return static_cast<int32_t>(text.size()) + 1;
}

} // namespace Kestrix::atf
