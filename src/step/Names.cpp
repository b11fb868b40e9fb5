/*
 * Turns names of the store into text that the scanner reads back as one identifier, first by
 * replacing characters and then by testing the result against the token rules.
 */
#include "step/Names.h"

#include "qkt/Format.h"
#include "step/Strings.h"
#include "step/TokenRules.h"
#include "util/parse/Characters.h"

#include <algorithm>

namespace Kestrix::step {
namespace {

using namespace ov::qkt;
using ov::util::parse::IsNameCharacter;

std::optional<char> NameByte(char16_t unit)
{
    const std::optional<char> byte = AnsiByte(unit);
    return byte && IsNameCharacter(*byte) ? byte : std::nullopt;
}

void SetCase(std::string& text, LetterCase letterCase)
{
    if (letterCase != LetterCase::AsStored)
        std::ranges::transform(text, text.begin(),
                               letterCase == LetterCase::Lower ? ToAsciiLower<char> : ToAsciiUpper<char>);
}

} // namespace

std::string AsNameCharacters(WideView text)
{
    return std::ranges::all_of(text, [](char16_t unit) { return NameByte(unit).has_value(); })
               ? std::string(NarrowStringBase(text).view())
               : std::string();
}

std::string WrittenName(WideView name, LetterCase letterCase, std::initializer_list<std::string_view> followers)
{
    // "3d" becomes "_3d" and an empty name "_", so the text is never empty when its last character
    // is changed below.
    std::string text = name.empty() || IsAsciiDigit(name[0]) ? "_" : "";
    // Two digits are just the least width: a rejected unit U+4E2D gives "_4E2D".
    for (const char16_t unit : name) {
        if (const std::optional<char> byte = NameByte(unit))
            text += *byte;
        else
            AppendFormat(text, "_%02X", uint16_t{unit});
    }
    SetCase(text, letterCase);
    if (std::ranges::any_of(followers, [&](std::string_view follower) {
            return MatchToken(std::string(text).append(follower), false, false).token != TOKEN_IDENTIFIER;
        })) {
        // If "abc" did not scan as an identifier, it would become "abC", whatever case was asked
        // for.
        SetCase(text, LetterCase::Lower);
        text.back() = ToAsciiUpper(text.back());
    }
    return text;
}

} // namespace Kestrix::step
