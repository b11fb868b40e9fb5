/*
 * Checks how source text splits into tokens and how quoted STEP strings read back. Tokens drains
 * one scanner into a list, and the scanner tests compare that list with the expected kinds, so
 * they see order and kind but no spelling. The string tests need no scanner object: they unescape
 * a given text, or quote one, match it as a single token and unescape it again.
 */
#include "step/Scanner.h"
#include "step/Strings.h"
#include "support/Printers.h"

namespace Kestrix::step {
namespace {

std::vector<Token> Tokens(const std::string& text)
{
    ov::util::parse::ParseLog log;
    StepExpressScanner scanner(text, log);
    std::vector<Token> tokens;
    std::string_view spelling;
    // The loop ends at the token whose value is zero, which does not enter the list.
    while (const Token token = scanner.Next(spelling))
        tokens.push_back(token);
    return tokens;
}

TEST(Scanner, TakesTheLongestTokenAndTheEarlierOfTwo)
{
    // "1E5" has no point, so it splits into the integer 1 and the name E5. "'it''s''" gives the
    // string 'it''s' and one stray quote.
    const std::pair<std::string, std::vector<Token>> cases[] = {
        {"Schema,sChema,SCHEMAx", {TOKEN_STARTschema, TOKEN_COMMA, TOKEN_IDENTIFIER, TOKEN_COMMA, TOKEN_IDENTIFIER}},
        {"ENTITY;Entity e", {TOKEN_IDENTIFIER, TOKEN_SEMI, TOKEN_ENTITY, TOKEN_IDENTIFIER}},
        {"End_Type End_type end_Type",
         {TOKEN_ENDTYPE, TOKEN_SEPARATOR, TOKEN_ENDTYPE, TOKEN_SEPARATOR, TOKEN_IDENTIFIER}},
        {"subtype of SUBTYPE\nOf", {TOKEN_IDENTIFIER, TOKEN_OF, TOKEN_SUBtype}},
        {"x for formula", {TOKEN_IDENTIFIER, TOKEN_FOR, TOKEN_IDENTIFIER}},
        {"x formula offset", {TOKEN_IDENTIFIER, TOKEN_SEPARATOR, TOKEN_IDENTIFIER, TOKEN_SEPARATOR, TOKEN_IDENTIFIER}},
        {"(**) (***) (* a **) -- b\n$", {TOKEN_DOLLAR}},
        {"(*,", {TOKEN_OPEN, TOKEN_STERN, TOKEN_COMMA}},
        {"--a", {TOKEN_SONSTIGES, TOKEN_SONSTIGES, TOKEN_IDENTIFIER}},
        {".T..t..1E.", {TOKEN_LOGIVAL, TOKEN_EnumVALUE, TOKEN_EnumVALUE}},
        {"1.-1.5E+3+.5", {TOKEN_REAL, TOKEN_REAL, TOKEN_REAL}},
        {"1E5", {TOKEN_INTEGER, TOKEN_IDENTIFIER}},
        {"'it''s''", {TOKEN_STRING, TOKEN_SONSTIGES}},
        {"SELF \\\xE4.b", {TOKEN_SELF, TOKEN_IDENTIFIER, TOKEN_POINT, TOKEN_IDENTIFIER}},
        {"END_SCHEMA ; ENTITY x; #1; DATA; schema", {TOKEN_ENDEschema}},
    };
    for (const auto& [text, expected] : cases) {
        // Text before a start keyword yields no token, so DATA; opens the part under test and its
        // own token is left out of the comparison.
        const std::vector<Token> tokens = Tokens("skipped, (text) DATA;" + text);
        ASSERT_EQ(tokens.at(0), TOKEN_SECTIONdata);
        EXPECT_EQ(std::vector(tokens.begin() + 1, tokens.end()), expected) << text;
    }
}

TEST(Scanner, SkipsCommentsBeforeASchemaAndOutsideTheListsOfAPhysicalFile)
{
    // Within the parentheses of a record "(*" is a bracket and a star, but between records "(*,*)"
    // is a comment and yields nothing.
    const std::pair<std::string, std::vector<Token>> cases[] = {
        {"(* schema #1 *) -- DATA; .T.\nSCHEMA", {TOKEN_STARTschema}},
        {"(* schema", {TOKEN_STARTschema}},
        {"ISO-10303-21;X(*,(**))",
         {TOKEN_STARTphysfile, TOKEN_IDENTIFIER, TOKEN_OPEN, TOKEN_STERN, TOKEN_COMMA, TOKEN_OPEN, TOKEN_STERN,
          TOKEN_STERN, TOKEN_CLOSE, TOKEN_CLOSE}},
        {"ISO-10303-21;(* X; *)X (*);(*,*)",
         {TOKEN_STARTphysfile, TOKEN_IDENTIFIER, TOKEN_OPEN, TOKEN_STERN, TOKEN_CLOSE, TOKEN_SEMI}},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(Tokens(text), expected) << text;
}

TEST(Strings, MalformedEscapesStandForThemselves)
{
    EXPECT_EQ(test::Utf8(StepUnescapeString("'A/X/41''/X2/03A903B1/X0/'")), "AA'Ωα");
    // Each piece misses the escape form by one detail: a small x, G as a digit, three digits for
    // four, one digit for two.
    EXPECT_EQ(test::Utf8(StepUnescapeString("'/x/41 /X/4G /X2/041/X0/ /X/4'")), "/x/41 /X/4G /X2/041/X0/ /X/4");
}

TEST(Strings, EveryTextReadsBack)
{
    std::u16string everyUnit;
    // The counter is wider than char16_t, which would wrap from 0xFFFF to 0 and never end the
    // loop.
    for (uint32_t unit = 0; unit <= 0xFFFF; ++unit)
        everyUnit += static_cast<char16_t>(unit);
    for (const WideView text : std::initializer_list<WideView>{u"", u"''", u"/X/41", u"/X2/0041/X0ä", everyUnit}) {
        for (const HighBytes highBytes : {HighBytes::Escaped, HighBytes::Raw}) {
            std::string quoted;
            AppendQuoted(quoted, text, highBytes);
            EXPECT_EQ(MatchToken(quoted, false, false).length, quoted.size());
            EXPECT_TRUE(StepUnescapeString(quoted).view() == text) << quoted.substr(0, 40);
        }
    }
}

} // namespace
} // namespace Kestrix::step
