/*
 * Finds the longest token at the start of a text by trying the rows of one table. The first byte
 * selects the rows that can match at all, through an index built once from the table. A row is
 * then measured either by its own function, for literals such as numbers and strings, or by
 * PatternLength, for keywords and punctuation. The order of the table carries meaning twice: it
 * settles ties, and it marks which rows still count while text is skipped.
 */
#include "step/TokenRules.h"

#include "util/parse/Characters.h"

#include <algorithm>
#include <array>
#include <vector>

namespace Kestrix::step {
namespace {

using namespace ov::qkt;
using namespace ov::util::parse;
using Text = std::string_view;

size_t InstanceLength(Text text)
{
    return text[0] == '#' && IsAsciiDigit(ByteAt(text, 1)) ? SkipDigits(text, 1) : 0;
}

// The points belong to the item and at least one name character must stand between them: ".RED."
// gives 5, ".." and ".RED" give 0.
size_t ItemLength(Text text)
{
    const size_t end = SkipWhile(text, 1, IsNameCharacter);
    return text[0] == '.' && end > 1 && ByteAt(text, end) == '.' ? end + 1 : 0;
}

/// A doubled apostrophe is the end of one part and the start of the next.
size_t StringLength(Text text)
{
    // Holds the end of the last part that was closed. For 'a''b' it becomes 3 and then 6; if the
    // second part is not closed, or holds an unprintable character, the answer stays 3.
    size_t length = 0;
    while (ByteAt(text, length) == '\'') {
        const size_t close = SkipWhile(text, length + 1, [](char c) { return IsPrintable(c) && c != '\''; });
        if (ByteAt(text, close) != '\'')
            break;
        length = close + 1;
    }
    return length;
}

// The test of the first character keeps a number from being taken for a name.
size_t IdentifierLength(Text text)
{
    return IsAsciiDigit(text[0]) ? 0 : SkipWhile(text, 0, IsNameCharacter);
}

size_t IntegerLength(Text text)
{
    const size_t first = SkipSign(text, 0);
    return IsAsciiDigit(ByteAt(text, first)) ? SkipDigits(text, first) : 0;
}

// Digits may be missing on one side of the point but not on both: "5." gives 2 and "-.5" gives 3,
// but "." gives 0. Without a point the answer is 0 as well, which leaves "12" to IntegerLength.
size_t RealLength(Text text)
{
    const size_t first = SkipSign(text, 0);
    const size_t point = SkipDigits(text, first);
    const size_t end = SkipDigits(text, point + 1);
    if (ByteAt(text, point) != '.' || end == first + 1)
        return 0;
    // The exponent counts only with a digit in it: "1.5E-3" gives 6, while "1.5E" gives 3 and
    // leaves the E to the next token.
    const size_t exponent = SkipSign(text, end + 1);
    return ToAsciiUpper(ByteAt(text, end)) == 'E' && IsAsciiDigit(ByteAt(text, exponent)) ? SkipDigits(text, exponent)
                                                                                          : end;
}

/// In a pattern, "~" is any number of blanks and " " at least one. A word in lower case stands for "end_type",
/// "END_TYPE", "End_type" and "End_Type"; all else stands for itself.
///
/// A literal has a function instead, and its pattern lists the characters it can start with; without any, a name's.
struct Rule {
    Token token;
    Text pattern;
    size_t (*literal)(Text) = nullptr;

    bool TakesLeadingBlanks() const { return pattern.starts_with('~'); }
    // MatchToken gets its text without the blanks before it, so the "~" in front serves only as a
    // mark and is cut off here.
    Text Body() const { return pattern.substr(TakesLeadingBlanks()); }
    bool CanStartWith(char c) const
    {
        // This must be asked first, because the pattern of the identifier rule is empty and has no
        // first character to compare.
        if (literal)
            return pattern.empty() ? IsNameCharacter(c) : Body().find(c) != Text::npos;
        // A word in lower case can also be spelled with a capital, so its rule has to be listed
        // under both letters.
        return c == Body()[0] || c == ToAsciiUpper(Body()[0]);
    }
};

/// Of two matches of one length, the earlier wins.
constexpr Rule kRules[] = {
    {TOKEN_STARTphysfile, "~ISO-10303-21~;~"},
    {TOKEN_ENDphysfile, "~END-ISO-10303-21~;~"},
    {TOKEN_SECTIONheader, "~HEADER~;~"},
    {TOKEN_SECTIONdata, "~DATA~;~"},
    {TOKEN_SECTIONend, "~ENDSEC~;~"},
    {TOKEN_INSTANCE, "~#", InstanceLength},
    {TOKEN_LOGIVAL, ".T."},
    {TOKEN_LOGIVAL, ".TRUE."},
    {TOKEN_LOGIVAL, ".F."},
    {TOKEN_LOGIVAL, ".FALSE."},
    {TOKEN_LOGIVAL, ".U."},
    {TOKEN_LOGIVAL, ".UNKNOWN."},
    {TOKEN_EnumVALUE, ".", ItemLength},
    {TOKEN_STARTschema, "schema"},
    {TOKEN_ENDEschema, "end_schema~;~"},
    {TOKEN_ENTITY, "entity "},
    {TOKEN_ENDENTITY, "end_entity"},
    {TOKEN_TYPE, "type "},
    {TOKEN_ENDTYPE, "end_type"},
    {TOKEN_SUPERtype, "~supertype of~"},
    {TOKEN_SUBtype, "~SUBTYPE of~"},
    {TOKEN_ABSTRACT, "~abstract supertype~"},
    {TOKEN_ABSTRACT, "~abstract supertype of~"},
    {TOKEN_ONEOFANDOR, "~oneof~"},
    {TOKEN_ONEOFANDOR, "~and~"},
    {TOKEN_ONEOFANDOR, "~andor~"},
    {TOKEN_OPEN, "~(~"},
    {TOKEN_CLOSE, "~)~"},
    {TOKEN_ENUMERATION, "enumeration"},
    {TOKEN_SELECT, "select"},
    {TOKEN_FUNCTION, "function "},
    {TOKEN_ENDFUNCTION, "end_function"},
    {TOKEN_RULE, "rule "},
    {TOKEN_ENDRULE, "end_rule"},
    {TOKEN_DERIVE, "derive"},
    {TOKEN_UNIQUE, "unique"},
    {TOKEN_WHERE, "where"},
    {TOKEN_STRING, "'", StringLength},
    {TOKEN_DATATYPE, "INTEGER"},
    {TOKEN_DATATYPE, "LOGICAL"},
    {TOKEN_DATATYPE, "REAL"},
    {TOKEN_DATATYPE, "NUMBER"},
    {TOKEN_DATATYPE, "BOOLEAN"},
    {TOKEN_DATATYPE, "STRING"},
    {TOKEN_FOR, "~for~"},
    {TOKEN_OPTIONAL, "~optional~"},
    {TOKEN_INVERSE, "~inverse~"},
    {TOKEN_SELF, "self~\\"},
    {TOKEN_IDENTIFIER, "", IdentifierLength},
    {TOKEN_OF, "~of~"},
    {TOKEN_AGGR, "set~[~"},
    {TOKEN_AGGR, "array~[~"},
    {TOKEN_AGGR, "bag~[~"},
    {TOKEN_AGGR, "list~[~"},
    {TOKEN_AGGREND, "~]~of~"},
    {TOKEN_MANY, "~?~"},
    {TOKEN_INTEGER, "+-0123456789", IntegerLength},
    {TOKEN_REAL, "+-.0123456789", RealLength},
    {TOKEN_COMMA, "~,~"},
    {TOKEN_POINT, "."},
    {TOKEN_SEMI, "~;~"},
    {TOKEN_COLON, "~:~"},
    {TOKEN_DOLLAR, "~$~"},
    {TOKEN_STERN, "~*~"},
    {TOKEN_EQUAL, "~=~"},
};

/// The rules up to this one end the skipping of text.
constexpr const Rule* kLastWakingRule = std::ranges::find(kRules, TOKEN_STARTschema, &Rule::token);

bool StartsWithWord(Text text, Text word)
{
    // One spelling must fit the whole word, so "END_Type" matches none of the four.
    const auto spelled = [&](auto isCapital) {
        for (size_t i = 0; i < word.size(); ++i)
            if (ByteAt(text, i) != (isCapital(i) ? ToAsciiUpper(word[i]) : word[i]))
                return false;
        return true;
    };
    return spelled([](size_t) { return true; }) || spelled([](size_t) { return false; }) ||
           spelled([](size_t i) { return i == 0; }) || spelled([&](size_t i) { return i == 0 || word[i - 1] == '_'; });
}

// Walks the pattern and the text together and answers how much of the text was used, or 0 at the
// first piece that differs. With "end_schema~;~" the text "END_SCHEMA ; X" gives 10 for the word,
// 11 after the blank, 12 after the semicolon and 13 in all.
size_t PatternLength(Text pattern, Text text)
{
    size_t length = 0;
    for (size_t i = 0; i < pattern.size();) {
        if (pattern[i] == '~' || pattern[i] == ' ') {
            // A " " fails without a blank, so "entity " does not match "ENTITY;", but further
            // blanks are taken in just as for "~".
            if (pattern[i++] == ' ' && !IsBlank(ByteAt(text, length)))
                return 0;
            length = SkipWhile(text, length, IsBlank);
            continue;
        }
        const Text word = pattern.substr(i, SkipWhile(pattern, i, IsNameCharacter) - i);
        const Text piece = word.empty() ? pattern.substr(i, 1) : word;
        const Text rest = text.substr(length);
        if (IsAsciiLower(piece[0]) ? !StartsWithWord(rest, piece) : !rest.starts_with(piece))
            return 0;
        // A keyword is a whole word: "formula" does not start with FOR.
        if (!word.empty() && IsNameCharacter(ByteAt(rest, word.size())))
            return 0;
        i += piece.size();
        length += piece.size();
    }
    return length;
}

const std::vector<const Rule*>& RulesStartingWith(char first)
{
    // Built on the first call and kept. Rules are added in the order of the table, which
    // MatchToken needs to settle ties.
    static const auto index = [] {
        std::array<std::vector<const Rule*>, 256> rules;
        for (size_t byte = 0; byte < rules.size(); ++byte)
            for (const Rule& rule : kRules)
                if (rule.CanStartWith(static_cast<char>(byte)))
                    rules[byte].push_back(&rule);
        return rules;
    }();
    // A char may be negative for bytes from 128 on, so it is made unsigned before it serves as an
    // index.
    return index[static_cast<unsigned char>(first)];
}

} // namespace

Match MatchToken(Text text, bool afterBlanks, bool skipping)
{
    Match best;
    for (const Rule* rule : RulesStartingWith(text[0])) {
        // Rules are compared by their place in the table, so moving a row across the schema row
        // changes whether it can end the skipping.
        if ((afterBlanks && !rule->TakesLeadingBlanks()) || (skipping && rule > kLastWakingRule))
            continue;
        const size_t length = rule->literal ? rule->literal(text) : PatternLength(rule->Body(), text);
        // Only a longer match replaces the best one. "SELECT" fits both its keyword and the
        // identifier rule with 6, and the keyword wins by standing earlier; "SELECTED" is an
        // identifier, as the keyword does not match there.
        if (length > best.length)
            best = {rule->token, length};
    }
    return best;
}

} // namespace Kestrix::step
