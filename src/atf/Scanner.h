#pragma once

#include "atf/Grammar.hpp"
#include "atf/SourceStack.h"

namespace Kestrix::atf {

using Token = atftoken_kind_t;

/// Whether the whole text is one name, and no keyword.
bool ScansAsName(std::string_view text);

/// Cuts an ATF file, with the files it includes, into tokens, and echoes them to the log.
/// Only the frame from `ATF_FILE` to `ATF_END;` is ATF; the text around it goes to the standard output.
class AtfScanner {
public:
    AtfScanner(const ComponentTable& components, ReadLog& log) : sources_(components, log), log_(log) {}

    /// This and `Next` throw `ParseStopped` when a file cannot be read.
    void Open(ov::platform::PathView path) { rest_ = sources_.OpenMainFile(path); }
    Token Next(AtfSemanticValue& value);
    /// Takes a separator and the real number after it, when both come next in the current file, and answers the
    /// number; otherwise takes nothing. A list of numbers is read this way without a trip through the parser for each.
    std::optional<std::string_view> NextSeparatedReal();

private:
    // These answer nothing when they have passed over text without finding a token.
    std::optional<Token> NextOutsideFrame(AtfSemanticValue& value);
    std::optional<Token> NextInsideFrame(AtfSemanticValue& value);
    void Include(std::string_view statement);
    bool LeaveFile();

    std::string_view Take(size_t length);
    void PassOver(size_t length);

    SourceStack sources_;
    ReadLog& log_;
    std::string_view rest_;
    bool insideFrame_ = false;
    /// The first blank after an `INCLUDE` is no separator when it begins or ends the included text.
    bool skipBlank_ = false;
    const char* includedText_ = nullptr;
};

} // namespace Kestrix::atf
