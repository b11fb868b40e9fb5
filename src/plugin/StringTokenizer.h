#pragma once

#include "qkt/StringBase.h"

#include <optional>

namespace PLUGIN {

/// Cuts a text into tokens. The text must outlive the tokenizer and the tokens.
class StringTokenizer {
public:
    explicit StringTokenizer(ov::WideView text) : rest_(text) {}

    /// Passes over characters of `skip`, then takes everything up to a character of `stop`, which is consumed too.
    /// The token is empty when such a character comes first, and missing when nothing is left.
    std::optional<ov::WideView> NextToken(ov::WideView skip, ov::WideView stop);

private:
    ov::WideView rest_;
};

} // namespace PLUGIN
