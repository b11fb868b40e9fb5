/*
 * Cuts tokens as views by moving the start of the remaining text forward, without copying.
 */
#include "plugin/StringTokenizer.h"

#include <algorithm>

namespace PLUGIN {

using ov::WideView;

std::optional<WideView> StringTokenizer::NextToken(WideView skip, WideView stop)
{
    const size_t start = rest_.find_first_not_of(skip);
    if (start == WideView::npos)
        return std::nullopt;
    rest_.remove_prefix(start);
    const WideView token = rest_.substr(0, rest_.find_first_of(stop));
    // The extra character is the stop; at the end of the text there is none, hence the limit.
    rest_.remove_prefix(std::min(token.size() + 1, rest_.size()));
    return token;
}

} // namespace PLUGIN
