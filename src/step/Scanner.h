#pragma once

#include "step/TokenRules.h"
#include "util/parse/ParseLog.h"

namespace Kestrix::step {

/// Cuts a physical file or an EXPRESS schema into tokens. Most tokens take in the blanks around them, so blanks are a
/// token of their own only between two words. No input is an error.
///
/// Text before the first token that wakes the scanner is skipped and echoed to the standard output, comments whole, and
/// so is all that follows "END_SCHEMA;", since nothing can follow a schema. In a physical file "(*" opens a list with
/// an asterisk wherever a list can open: inside a record's parameters, and after its name. Elsewhere, as between
/// records, it begins a comment. Tokens and comments are traced to the log. The text and the log must outlive the
/// scanner.
class StepExpressScanner {
public:
    StepExpressScanner(std::string_view text, ov::util::parse::ParseLog& log) : text_(text), log_(log) {}

    /// The next token, with its text as it stands in the input; `TOKEN_END` at the end.
    Token Next(std::string_view& text);

private:
    enum class Stage { Leading, Reading, Trailing };

    /// These answer the end of the comment at `start`, or 0.
    size_t CommentEnd(size_t start);
    size_t BlockCommentEnd(size_t start);
    size_t LineCommentEnd(size_t start);
    void Follow(Token token);
    std::string_view Take(size_t end);
    std::string_view Trace(size_t end);
    void Echo(size_t end);

    std::string_view text_;
    ov::util::parse::ParseLog& log_;
    size_t position_ = 0;
    Stage stage_ = Stage::Leading;
    bool physicalFile_ = false;
    // Where a physical file's next "(" is a list, not a comment.
    int32_t openLists_ = 0;
    bool afterName_ = false;
    // Where the last search for a comment's end gave up. Lists that open with "(*" would each search the whole file.
    size_t noBlockCommentBefore_ = 0;
    size_t noLineCommentBefore_ = 0;
};

} // namespace Kestrix::step
