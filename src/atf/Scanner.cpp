/*
 * Cuts the bytes of an ATF text into tokens for a parser. `Next` loops until one of two modes
 * yields a token: outside the frame, text is echoed to the standard output until the opening
 * keyword turns up; inside it, tokens are matched one at a time and include statements are carried
 * out on the spot. All progress is made by shortening `rest_`, a view of the current text. An
 * include swaps that view for the included text, and a used-up view gives way to the remainder of
 * the including file. Before `Open` has set the view, `Next` finds nothing to read and answers the
 * end token.
 */
#include "atf/Scanner.h"

#include "atf/Lexemes.h"
#include "atf/ReadLog.h"
#include "atf/TypeNames.h"
#include "platform/Console.h"

#include <algorithm>

namespace Kestrix::atf {
namespace {

using std::string_view;

struct Keyword {
    string_view text;
    Token token;
};

constexpr string_view kFileBegin = "ATF_FILE";

// Several spellings share a token, such as APPLATTR and REFERENCE, so whoever must tell them apart
// has to look at the token's text. Inside the frame a whole word must equal an entry; outside it,
// a text that merely begins with one counts.
constexpr Keyword kKeywords[] = {
    {kFileBegin, TOKEN_ATF_FILE},
    {"FILES", TOKEN_FILES},
    {"ENDFILES", TOKEN_ENDFILES},
    {"COMPONENT", TOKEN_COMPONENT},
    {"ENDCOMPONENT", TOKEN_ENDCOMPONENT},
    {"APPLELEM", TOKEN_APPLELEM},
    {"BASETYPE", TOKEN_BASETYPE},
    {"APPLATTR", TOKEN_APPLATTR},
    {"REFERENCE", TOKEN_APPLATTR},
    {"BASEATTR", TOKEN_BASEATTR},
    {"BASEREF", TOKEN_BASEATTR},
    {"DATATYPE", TOKEN_DATATYPE},
    {"REF_TYPE", TOKEN_REF_TYPE},
    {"REFTYPE", TOKEN_REF_TYPE},
    {"UNDEFINED", TOKEN_UNDEFINED},
    {"TRUE", TOKEN_BOOLEAN},
    {"FALSE", TOKEN_BOOLEAN},
    {"REF_TO", TOKEN_REF_TO},
    {"CARDINALITY", TOKEN_CARDINALITY},
    {"MANY", TOKEN_MANY},
    {"ENDAPPLELEM", TOKEN_ENDAPPLELEM},
    {"INSTELEM", TOKEN_INSTELEM},
    {"ENDINSTELEM", TOKEN_ENDINSTELEM},
    {"INIOFFSET", TOKEN_INIOFFSET},
    {"BLOCKSIZE", TOKEN_BLOCKSIZE},
    {"VALPERBLOCK", TOKEN_VALPERBLOCK},
    {"VALOFFSETS", TOKEN_VALOFFSETS},
};

// The length counts from the start of the text that was examined, so it includes a gap before the
// token.
struct Match {
    Token token;
    size_t length;
};

// The whole word decides: one that only begins like a special real stays an identifier, and so
// does a lower-case `files`, since the comparison with the keywords is exact.
Token TokenOfWord(string_view word)
{
    if (const Keyword* keyword = std::ranges::find(kKeywords, word, &Keyword::text); keyword != std::end(kKeywords))
        return keyword->token;
    if (IsTypeName(word))
        return TOKEN_DTNAME;
    return MatchSpecialReal(word) == word.size() ? TOKEN_SPECIAL : TOKEN_IDENT;
}

/// Punctuation takes the gaps on both its sides, the two ends of the frame the gap before them.
std::optional<Match> MatchAfterGap(string_view text, size_t gap)
{
    const string_view after = text.substr(gap);
    // A gap of 2, a comma and a gap of 1 make one token of 2 + 1 + 1 = 4 bytes, so no separate
    // blank token appears beside punctuation.
    const auto punctuation = [&](Token token) { return Match{token, gap + 1 + MatchGap(after.substr(1))}; };
    if (after.starts_with(','))
        return punctuation(TOKEN_COMMA);
    if (after.starts_with(';'))
        return punctuation(TOKEN_SEMI);
    if (after.starts_with('='))
        return punctuation(TOKEN_EQUAL);
    // `MatchName` has to stop where the keyword ends; otherwise a longer name such as ATF_FILE2
    // would be cut in two.
    if (after.starts_with(kFileBegin) && MatchName(after) == kFileBegin.size())
        return Match{TOKEN_ATF_FILE, gap + kFileBegin.size()};
    if (const size_t length = MatchFileEnd(after))
        return Match{TOKEN_ATF_END, gap + length};
    return gap > 0 ? std::optional(Match{TOKEN_WS, gap}) : std::nullopt;
}

// The first matcher that accepts wins, not the longest, so the order of these tests is part of the
// grammar. The text must not be empty.
Match MatchToken(string_view text)
{
    if (const NumberMatch number = MatchNumber(text); number.length > 0)
        return {number.isReal ? TOKEN_REAL : TOKEN_INTEGER, number.length};
    if (const std::optional<Match> match = MatchAfterGap(text, MatchGap(text)))
        return *match;
    if (const size_t length = MatchVersion(text))
        return {TOKEN_VERSION, length};
    if (const size_t length = MatchName(text))
        return {TokenOfWord(text.substr(0, length)), length};
    if (const size_t length = MatchString(text))
        return {TOKEN_STRING, length};
    if (const size_t length = MatchCharacter(text))
        return {TOKEN_CHAR, length};
    if (const size_t length = MatchList(text))
        return {TOKEN_LIST, length};
    if (const size_t length = MatchSpecialReal(text))
        return {TOKEN_SPECIAL, length};
    // A byte that nothing matches is still taken as a token of length 1. No branch answers length
    // 0, which is what keeps the scanner moving.
    return {text.starts_with('.') ? TOKEN_DOT : TOKEN_OTHER, 1};
}

bool StartsWithKeyword(string_view text)
{
    const auto begins = [text](const Keyword& keyword) { return text.starts_with(keyword.text); };
    return std::ranges::any_of(kKeywords, begins) || MatchVersion(text) > 0 || MatchFileEnd(text) > 0;
}

/// How much of a text outside the frame begins no gap that leads to a keyword. Trying every byte of a long gap or of
/// an unclosed comment anew would take quadratic time.
size_t LengthWithoutGaps(string_view text, size_t gap)
{
    if (gap > 0)
        return gap;
    // A gap of 0 in front of a comment opening means that the comment is never closed, so it
    // reaches to the end of the text.
    if (text.starts_with("/*"))
        return text.size();
    // Without a carriage return `find` answers `npos`, which `min` brings down to the length of
    // the text.
    return text.starts_with("//") ? std::min(text.find('\r'), text.size()) : 1;
}

} // namespace

// `EscapeAtfName` relies on this to refuse names that would read back as something else: `FILES`
// fails as a keyword, `DT_LONG` as a type name.
bool ScansAsName(string_view text)
{
    // The end of the file is a keyword only before a semicolon, but one may follow any name.
    return !text.empty() && MatchName(text) == text.size() && TokenOfWord(text) == TOKEN_IDENT && text != "ATF_END";
}

Token AtfScanner::Next(AtfSemanticValue& value)
{
    for (;;) {
        if (rest_.empty()) {
            // When an included text runs out, the loop goes on with the rest of its includer; only
            // the end of the main file ends the input.
            if (!LeaveFile())
                return TOKEN_END;
        } else if (const std::optional<Token> token = insideFrame_ ? NextInsideFrame(value) : NextOutsideFrame(value)) {
            return *token;
        }
    }
}

std::optional<std::string_view> AtfScanner::NextSeparatedReal()
{
    // A blank right after an included text begins may be no separator at all; the parser decides that.
    if (!insideFrame_ || skipBlank_ || rest_.empty() || rest_.front() == '\0')
        return std::nullopt;
    const Match separator = MatchToken(rest_);
    if (separator.token != TOKEN_COMMA && separator.token != TOKEN_WS)
        return std::nullopt;
    // A separator at the very end of a text may continue in the including file, and a NUL is for
    // `NextInsideFrame` to pass over, so both cases are left to `Next`.
    const string_view after = rest_.substr(separator.length);
    if (after.empty() || after.front() == '\0')
        return std::nullopt;
    const NumberMatch number = MatchNumber(after);
    if (number.length == 0 || !number.isReal)
        return std::nullopt;
    // Nothing is taken before every test has passed. With `, 1.5 , 2` ahead, the first call takes
    // the comma and answers 1.5; the second meets the integer 2 and leaves the second comma for
    // `Next`.
    Take(separator.length);
    return Take(number.length);
}

std::optional<Token> AtfScanner::NextOutsideFrame(AtfSemanticValue& value)
{
    const size_t gap = MatchGap(rest_);
    if (rest_.substr(gap).starts_with(kFileBegin)) {
        value = Take(gap + kFileBegin.size());
        insideFrame_ = true;
        return TOKEN_ATF_FILE;
    }
    const size_t limit = LengthWithoutGaps(rest_, gap);
    size_t length = 0;
    // A keyword before the limit stops the loop early, so that the next call meets it at the front
    // of the text.
    while (length < limit && !StartsWithKeyword(rest_.substr(length)))
        ++length;
    PassOver(length);
    // The limit is at least 1 for a text that is not empty, so a length of 0 means that a keyword
    // which opens no frame stands right here. That ends the input.
    return length == 0 ? std::optional(TOKEN_END) : std::nullopt;
}

std::optional<Token> AtfScanner::NextInsideFrame(AtfSemanticValue& value)
{
    if (rest_.front() == '\0') {
        PassOver(1);
        return std::nullopt;
    }
    const auto [token, length] = MatchToken(rest_);
    // `INCLUDE` is not in the keyword table, so the statement first shows up as an identifier.
    // `Take` runs before `Include` does and moves `rest_` behind the statement; otherwise the
    // includer would later resume at the same statement.
    if (const size_t statement = token == TOKEN_IDENT ? MatchInclude(rest_) : 0) {
        Include(Take(statement));
        return std::nullopt;
    }
    value = Take(length);
    // The first blank clears the flag even when it is kept. In an included text `1 2 ` the blank
    // after the 1 is a token and so is the last one; in `1 ` the only blank ends the text and is
    // dropped.
    if (token == TOKEN_WS && std::exchange(skipBlank_, false) && (value.data() == includedText_ || rest_.empty()))
        return std::nullopt;
    if (token == TOKEN_IDENT)
        skipBlank_ = false;
    else if (token == TOKEN_ATF_END)
        insideFrame_ = false;
    else if (token == TOKEN_OTHER)
        ov::util::parse::PrintStrayByte(value);
    return token;
}

void AtfScanner::Include(string_view statement)
{
    // A refused include changes nothing here, so scanning goes on right after the statement.
    if (const std::optional<string_view> text = sources_.AtfIncludeHandler(statement, rest_)) {
        rest_ = *text;
        includedText_ = rest_.data();
        skipBlank_ = true;
    }
}

bool AtfScanner::LeaveFile()
{
    log_.Trace(" *END-OF-FILE*\n");
    const std::optional<string_view> rest = sources_.Pop();
    // `Pop` leaves the main file in place, and the view becomes empty, so further calls of `Next`
    // answer the end token again.
    rest_ = rest.value_or(string_view());
    return rest.has_value();
}

// The answer points into the loaded text and not into `rest_`, so it stays valid while scanning
// moves on.
string_view AtfScanner::Take(size_t length)
{
    const string_view text = rest_.substr(0, length);
    rest_.remove_prefix(length);
    log_.Trace(text);
    return text;
}

void AtfScanner::PassOver(size_t length)
{
    ov::platform::WriteStandardOutput(rest_.substr(0, length));
    rest_.remove_prefix(length);
}

} // namespace Kestrix::atf
