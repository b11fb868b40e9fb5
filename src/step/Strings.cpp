/*
 * Turns string tokens into text and text into string tokens. Reading copies the plain stretches
 * and has DecodeEscape replace what starts at an apostrophe or slash; writing chooses for each
 * unit between the plain byte, a byte escape and a wide escape. Both directions share the escape
 * constants and must agree on what counts as an escape.
 */
#include "step/Strings.h"

#include "platform/CodePage.h"
#include "qkt/Format.h"
#include "qkt/LeadingInteger.h"
#include "util/parse/Characters.h"

#include <algorithm>
#include <optional>

namespace Kestrix::step {
namespace {

using namespace ov::qkt;
using namespace ov::util::parse;
using ov::platform::WidenAnsi;

constexpr std::string_view kByteEscape = "/X/";
constexpr std::string_view kWideEscape = "/X2/";
constexpr std::string_view kWideEnd = "/X0/";
constexpr size_t kByteDigits = 2;
constexpr size_t kUnitDigits = 4;

char16_t HexValue(std::string_view digits)
{
    return ReadLeadingInteger<uint16_t>(digits, 16).value;
}

bool StartsWithByteEscape(auto text)
{
    constexpr size_t kFirst = kByteEscape.size();
    return text.size() >= kFirst + kByteDigits && std::ranges::equal(text.substr(0, kFirst), kByteEscape) &&
           IsAsciiHexDigit(text[kFirst]) && IsAsciiHexDigit(text[kFirst + 1]);
}

/// Appends what the escape at the start of the text stands for, and answers its length; 0 when there is none.
size_t DecodeEscape(std::string_view text, StringBase& out)
{
    if (text.starts_with("''")) {
        out += u'\'';
        return 2;
    }
    if (StartsWithByteEscape(text)) {
        out += WidenAnsi(static_cast<char>(HexValue(text.substr(kByteEscape.size(), kByteDigits))));
        return kByteEscape.size() + kByteDigits;
    }
    if (!text.starts_with(kWideEscape))
        return 0;
    // The digits must form groups of four with "/X0/" right behind them: "/X2/00410042/X0/"
    // appends AB and answers 16, while "/X2/004/X0/" is no escape and stays as it is.
    const size_t end = SkipWhile(text, kWideEscape.size(), IsAsciiHexDigit<char>);
    if ((end - kWideEscape.size()) % kUnitDigits != 0 || !text.substr(end).starts_with(kWideEnd))
        return 0;
    for (size_t unit = kWideEscape.size(); unit < end; unit += kUnitDigits)
        out += HexValue(text.substr(unit, kUnitDigits));
    return end + kWideEnd.size();
}

// "/X2/" counts even without digits behind it. AppendQuoted then writes the slash as "/X/2F", and
// the rest reads back as plain text.
bool LooksLikeEscape(WideView text)
{
    return StartsWithByteEscape(text) || std::ranges::equal(text.substr(0, kWideEscape.size()), kWideEscape);
}

} // namespace

std::optional<char> AnsiByte(char16_t unit)
{
    const char byte = ov::platform::NarrowAnsi(unit);
    // Widening the byte again shows whether it really stands for this unit or is only a
    // substitute.
    return WidenAnsi(byte) == unit ? std::optional(byte) : std::nullopt;
}

StringBase StepUnescapeString(std::string_view token)
{
    // The first and last bytes are dropped unseen, so the token must have both its delimiters.
    std::string_view rest = token.substr(1, token.size() - 2);
    size_t plain = rest.find_first_of("'/");
    StringBase text(rest.substr(0, plain));
    while (plain != std::string_view::npos) {
        rest.remove_prefix(plain);
        const size_t escape = DecodeEscape(rest, text);
        rest.remove_prefix(escape);
        // Where no escape was found, the search starts one byte on, or the loop would stay at the
        // same slash for ever; the slash is then copied with the text behind it. After an escape
        // it starts at 0, since another may follow at once.
        plain = rest.find_first_of("'/", escape == 0 ? 1 : 0);
        text.Append(rest.substr(0, plain));
    }
    return text;
}

void AppendQuoted(std::string& out, WideView text, HighBytes highBytes)
{
    out += '\'';
    for (; !text.empty(); text.remove_prefix(1)) {
        const std::optional<char> byte = AnsiByte(text[0]);
        if (!byte)
            AppendFormat(out, "%s%04X%s", kWideEscape, uint16_t{text[0]}, kWideEnd);
        else if (!IsPrintable(*byte) || (!IsAscii(*byte) && highBytes == HighBytes::Escaped) || LooksLikeEscape(text))
            AppendFormat(out, "%s%02X", kByteEscape, static_cast<uint8_t>(*byte));
        else
            out.append(*byte == '\'' ? 2 : 1, *byte);
    }
    out += '\'';
}

} // namespace Kestrix::step
