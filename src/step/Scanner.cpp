/*
 * Hands out tokens one at a time, going on where the last call stopped. At each position a comment
 * is tried first, then the token rules, then blanks, and at last a single byte that fits nothing.
 * Every token found updates a small state that decides whether text is echoed or read and whether
 * "(*" may begin a comment.
 */
#include "step/Scanner.h"

#include "platform/Console.h"
#include "util/parse/Characters.h"

#include <algorithm>
#include <utility>

namespace Kestrix::step {

using namespace ov::util::parse;

Token StepExpressScanner::Next(std::string_view& text)
{
    // The echo moves the position to the end, so the loop is passed over and this and later calls
    // answer `TOKEN_END`.
    if (stage_ == Stage::Trailing)
        Echo(text_.size());
    while (position_ < text_.size()) {
        const bool skipping = stage_ == Stage::Leading;
        const size_t start = SkipWhile(text_, position_, IsBlank);
        const bool afterBlanks = start > position_;
        if (const size_t end = CommentEnd(start); end != 0) {
            if (skipping)
                Echo(end);
            else
                Trace(SkipWhile(text_, end, IsBlank));
            continue;
        }

        const Match match = start < text_.size() ? MatchToken(text_.substr(start), afterBlanks, skipping) : Match{};
        if (match.length != 0) {
            Follow(match.token);
            text = Trace(start + match.length);
            return match.token;
        }

        // Either the blanks or one byte is taken, so each round moves forward and the loop ends.
        const size_t end = afterBlanks ? start : start + 1;
        if (skipping) {
            Echo(end);
            continue;
        }
        text = Trace(end);
        if (afterBlanks)
            return TOKEN_SEPARATOR;
        PrintStrayByte(text);
        return TOKEN_SONSTIGES;
    }
    return TOKEN_END;
}

// Must see each token before the next comment is looked for. A surplus ")" leaves the count at 0.
void StepExpressScanner::Follow(Token token)
{
    stage_ = token == TOKEN_ENDEschema ? Stage::Trailing : Stage::Reading;
    physicalFile_ = physicalFile_ || token == TOKEN_STARTphysfile;
    if (token == TOKEN_OPEN)
        ++openLists_;
    else if (token == TOKEN_CLOSE && openLists_ > 0)
        --openLists_;
    afterName_ = token == TOKEN_IDENTIFIER;
}

size_t StepExpressScanner::CommentEnd(size_t start)
{
    const bool listMayOpen = physicalFile_ && (openLists_ > 0 || afterName_);
    return std::max(listMayOpen ? 0 : BlockCommentEnd(start), LineCommentEnd(start));
}

size_t StepExpressScanner::BlockCommentEnd(size_t start)
{
    if (start < noBlockCommentBefore_ || !text_.substr(start).starts_with("(*"))
        return 0;
    // Starting behind "(*" keeps "(*)" from closing itself. A byte 0x7F ends the search like the
    // end of the text. No "*)" lies before that point, so a later start before it need not search
    // again.
    size_t end = start + 2;
    for (; end < text_.size() && text_[end] != '\x7F'; ++end) {
        if (text_.substr(end).starts_with("*)"))
            return end + 2;
    }
    noBlockCommentBefore_ = end;
    return 0;
}

size_t StepExpressScanner::LineCommentEnd(size_t start)
{
    if (start < noLineCommentBefore_ || !text_.substr(start).starts_with("--"))
        return 0;
    const size_t end = SkipWhile(text_, start, IsPrintable);
    // Without a line feed right after the printable characters, the "--" is no comment.
    if (text_.substr(end).starts_with('\n'))
        return end + 1;
    noLineCommentBefore_ = end;
    return 0;
}

std::string_view StepExpressScanner::Take(size_t end)
{
    const size_t start = std::exchange(position_, end);
    return text_.substr(start, end - start);
}

void StepExpressScanner::Echo(size_t end)
{
    ov::platform::WriteStandardOutput(Take(end));
}

std::string_view StepExpressScanner::Trace(size_t end)
{
    const std::string_view text = Take(end);
    log_.Trace(text);
    return text;
}

} // namespace Kestrix::step
