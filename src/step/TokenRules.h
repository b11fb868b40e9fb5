#pragma once

#include "step/Grammar.hpp"

#include <string_view>

/// How the tokens of both languages are spelled.
namespace Kestrix::step {

using Token = steptoken_kind_t;

struct Match {
    Token token = TOKEN_END;
    /// 0 when nothing matches.
    size_t length = 0;
};

/// The longest token at the start of a text that is not empty and starts with no blank. With `afterBlanks` only those
/// tokens count that take in the blanks before them, and with `skipping` only those that end the
/// skipping of text: "SCHEMA", and the sections, instance numbers and dotted values of a physical file.
Match MatchToken(std::string_view text, bool afterBlanks, bool skipping);

} // namespace Kestrix::step
