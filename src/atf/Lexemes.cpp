/*
 * Measures the lexical forms of ATF at the start of a text, without building tokens or changing
 * anything. The internal helpers work on positions in the whole text and mostly signal no match by
 * returning the position they were given, which lets callers chain them and compare. The public
 * functions turn that into a length, with 0 for no match. Comments and blanks are skipped by one
 * shared loop, and integers, exponents and versions share one integer scanner.
 */
#include "atf/Lexemes.h"

#include "util/parse/Characters.h"

#include <algorithm>

namespace Kestrix::atf {
namespace {

using namespace ov::qkt;
using namespace ov::util::parse;
using std::string_view;

constexpr size_t npos = string_view::npos;

constexpr auto IsHexDigit = [](char byte) { return IsAsciiHexDigit(byte); };
constexpr auto IsSpaceOrTab = [](char byte) { return byte == ' ' || byte == '\t'; };

bool IsControl(char byte)
{
    return static_cast<unsigned char>(byte) < ' ';
}

// From here on a function takes a position and answers where its form ends: that same position when there is none.

size_t SkipComment(string_view text, size_t at)
{
    if (ByteAt(text, at) != '/')
        return at;
    if (ByteAt(text, at + 1) == '*') {
        const size_t close = text.find("*/", at + 2);
        return close == npos ? at : close + 2;
    }
    if (ByteAt(text, at + 1) != '/')
        return at;
    const size_t lineEnd = SkipWhile(text, at, [](char byte) { return byte != '\n' && byte != '\r'; });
    // A line comment needs its line feed: one that runs into a carriage return or the end of the
    // text is not a comment.
    return ByteAt(text, lineEnd) == '\n' ? lineEnd + 1 : at;
}

size_t SkipGap(string_view text, size_t at)
{
    // Blanks and comments may alternate, so this repeats until no comment follows the blanks.
    for (;;) {
        const size_t blanksEnd = SkipWhile(text, at, IsBlank);
        at = SkipComment(text, blanksEnd);
        if (at == blanksEnd)
            return at;
    }
}

size_t SkipEscape(string_view text, size_t backslash)
{
    return backslash + (StartsWithBracketedEscape(text.substr(backslash)) ? kNamedEscapeLength : 2);
}

bool HasHexPrefix(string_view text, size_t at)
{
    // A digit is required after the x, so that "0x" alone is read as the integer 0 and ends before
    // the x.
    return ByteAt(text, at) == '0' && ToAsciiLower(ByteAt(text, at + 1)) == 'x' && IsHexDigit(ByteAt(text, at + 2));
}

size_t SkipInteger(string_view text, size_t at)
{
    // The hexadecimal form takes no sign: "-0x1F" matches only "-0".
    if (HasHexPrefix(text, at))
        return SkipWhile(text, at + 2, IsHexDigit);
    const size_t digits = SkipSign(text, at);
    const size_t end = SkipDigits(text, digits);
    return end > digits ? end : at;
}

size_t SkipExponent(string_view text, size_t at)
{
    const char letter = ToAsciiLower(ByteAt(text, at));
    if (letter != 'e' && letter != 'd')
        return at;
    const size_t end = SkipInteger(text, at + 1);
    return end > at + 1 ? end : at;
}

/// The exponent letters are hexadecimal digits too, so any of them may begin the exponent.
NumberMatch MatchHexNumber(string_view text)
{
    constexpr size_t kSecondDigit = 3;
    const size_t digitsEnd = SkipInteger(text, 0);
    // Starts at the second digit so that one digit is left for the mantissa. In "0x1E+5" the
    // digits end at 4 and the exponent at 6, so it is a real; in "0x1E5" the exponent ends no
    // later than the digits, so it stays an integer of length 5.
    for (size_t at = kSecondDigit; at < digitsEnd; ++at) {
        if (const size_t end = SkipExponent(text, at); end > digitsEnd)
            return {end, true};
    }
    return {digitsEnd, false};
}

/// 0 unless a semicolon follows on the same line.
size_t EndOfStatement(string_view text, size_t at)
{
    at = SkipWhile(text, at, IsSpaceOrTab);
    return ByteAt(text, at) == ';' ? at + 1 : 0;
}

size_t MatchListBody(string_view text, bool withComments)
{
    for (size_t at = 1; at < text.size();) {
        const char byte = text[at];
        if (byte == ']')
            return at + 1;
        if (byte == '[' || (IsControl(byte) && !IsBlank(byte)))
            break;
        // Skipping a comment whole keeps a bracket inside it from ending or breaking the list. The
        // maximum guarantees progress where no comment starts.
        at = std::max(at + 1, withComments ? SkipComment(text, at) : at);
    }
    return 0;
}

} // namespace

bool StartsWithBracketedEscape(string_view text)
{
    const auto isBracket = [](char byte) { return byte == '<' || byte == '>'; };
    // A backslash inside begins an escape of its own, as in the name a\<b\>.
    const auto isInner = [](char byte) { return IsPrintable(byte) && byte != '\\'; };
    return text.size() >= kNamedEscapeLength && text[0] == '\\' && isBracket(text[1]) && isInner(text[2]) &&
           isInner(text[3]) && isBracket(text[4]);
}

size_t MatchGap(string_view text)
{
    return SkipGap(text, 0);
}

size_t MatchName(string_view text)
{
    size_t at = 0;
    for (;;) {
        const char byte = ByteAt(text, at);
        // A digit may not come first, but may follow an escape.
        if (IsNameCharacter(byte) && (at > 0 || !IsAsciiDigit(byte)))
            ++at;
        else if (byte == '\\' && !IsControl(ByteAt(text, at + 1)))
            at = SkipEscape(text, at);
        else
            return at;
    }
}

size_t MatchString(string_view text)
{
    if (!text.starts_with('"'))
        return 0;
    for (size_t at = 1; at < text.size();) {
        const char byte = text[at];
        // A doubled quote stands for one inside the string and does not close it: "a""b" matches
        // all 6 bytes.
        if (byte == '"' && ByteAt(text, at + 1) != '"')
            return at + 1;
        if (IsControl(byte) && (byte == '\t' || !IsBlank(byte)))
            break;
        // An escape is skipped as a whole, so a quote behind a backslash does not close the
        // string.
        at = byte == '\\' ? SkipEscape(text, at) : at + (byte == '"' ? 2 : 1);
    }
    return 0;
}

size_t MatchCharacter(string_view text)
{
    if (!text.starts_with('\''))
        return 0;
    // The backslash before the hexadecimal form is optional: '0x41' has length 6 and '\0x41' has
    // length 7.
    const size_t hex = ByteAt(text, 1) == '\\' ? 2 : 1;
    if (HasHexPrefix(text, hex) && IsHexDigit(ByteAt(text, hex + 3)) && ByteAt(text, hex + 4) == '\'')
        return hex + 5;
    return IsPrintable(ByteAt(text, 1)) && ByteAt(text, 2) == '\'' ? 3 : 0;
}

size_t MatchList(string_view text)
{
    if (!text.starts_with('['))
        return 0;
    // Without a bound, each unclosed comment would search the rest of the file.
    constexpr size_t kLongestWithComments = size_t{1} << 14;
    const size_t length = MatchListBody(text.substr(0, kLongestWithComments), true);
    return length > 0 ? length : MatchListBody(text, false);
}

size_t MatchSpecialReal(string_view text)
{
    const size_t sign = SkipSign(text, 0);
    for (const string_view word : {"NAN", "NaN", "INFINITY", "Infinity"}) {
        if (text.substr(sign).starts_with(word))
            return sign + word.size();
    }
    return 0;
}

size_t MatchVersion(string_view text)
{
    constexpr string_view kThreeNumbers = "V1.4.1";
    if (!text.starts_with('V'))
        return 0;
    const size_t dot = SkipInteger(text, 1);
    if (dot == 1 || ByteAt(text, dot) != '.')
        return 0;
    // Only this one version may have three numbers. Any other stops at its second point, finds no
    // semicolon there and gives 0.
    const size_t numbersEnd = text.starts_with(kThreeNumbers) ? kThreeNumbers.size() : SkipInteger(text, dot + 1);
    const size_t end = numbersEnd > dot + 1 ? EndOfStatement(text, numbersEnd) : 0;
    // The gap after the semicolon belongs to the match, unlike in MatchFileEnd.
    return end > 0 ? SkipGap(text, end) : 0;
}

size_t MatchFileEnd(string_view text)
{
    constexpr string_view kKeyword = "ATF_END";
    return text.starts_with(kKeyword) ? EndOfStatement(text, kKeyword.size()) : 0;
}

size_t MatchInclude(string_view text)
{
    constexpr string_view kKeyword = "INCLUDE";
    if (!text.starts_with(kKeyword))
        return 0;
    const size_t name = SkipGap(text, kKeyword.size());
    // A gap must separate the keyword from the name, so "INCLUDEx;" does not match.
    const size_t nameLength = name > kKeyword.size() ? MatchName(text.substr(name)) : 0;
    const size_t semicolon = SkipGap(text, name + nameLength);
    return nameLength > 0 && ByteAt(text, semicolon) == ';' ? SkipGap(text, semicolon + 1) : 0;
}

NumberMatch MatchNumber(string_view text)
{
    if (HasHexPrefix(text, 0))
        return MatchHexNumber(text);
    const size_t first = SkipSign(text, 0);
    const size_t wholeEnd = SkipDigits(text, first);
    const bool hasPoint = ByteAt(text, wholeEnd) == '.';
    const size_t mantissaEnd = hasPoint ? SkipDigits(text, wholeEnd + 1) : wholeEnd;
    // No digit on either side of the point means no number, as in "-." where both sides are 2.
    // "5." and ".5" pass.
    if (mantissaEnd == first + hasPoint)
        return {};
    const size_t end = SkipExponent(text, mantissaEnd);
    // Anything beyond the whole digits, a point or an exponent, makes it real: "12" is an integer,
    // "12." and "12e3" are not.
    return {end, end > wholeEnd};
}

} // namespace Kestrix::atf
