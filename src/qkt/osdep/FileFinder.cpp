/*
 * Finds the entries of one folder by a wildcard pattern. `FindAll` splits the pattern, lists its
 * folder once and passes each name through `Matches`, so wildcards work in the last component
 * only.
 */
#include "qkt/osdep/FileFinder.h"

#include "platform/FileSystem.h"
#include "qkt/osdep/Path.h"

namespace ov::qkt::osdep {
namespace {

/// On a mismatch only the latest `*` needs to take one more character, so no pattern makes this exponential.
bool MatchesWildcards(WideView name, WideView pattern)
{
    // `afterStar` is the place in the pattern behind the latest star, and `takenByStar` the end of
    // what that star has taken of the name.
    size_t afterStar = WideView::npos;
    size_t takenByStar = 0;
    size_t next = 0;
    for (size_t at = 0; at < name.size();) {
        if (next < pattern.size() && pattern[next] == u'*') {
            afterStar = ++next;
            takenByStar = at;
        } else if (next < pattern.size() && (pattern[next] == u'?' || pattern[next] == name[at])) {
            ++next;
            ++at;
        } else if (afterStar != WideView::npos) {
            // For the name abab and the pattern *ab, the first ab uses up the pattern too early.
            // The star then takes a, and next b, and the second ab reaches the end of both.
            next = afterStar;
            at = ++takenByStar;
        } else {
            return false;
        }
    }
    // The name is used up, so the rest of the pattern may hold nothing but stars.
    return pattern.find_first_not_of(u'*', next) == WideView::npos;
}

bool Matches(WideView name, WideView pattern)
{
    // README matches `*.*` through the second attempt, where the pattern is cut to `*`.
    return MatchesWildcards(name, pattern) ||
           (pattern.ends_with(u".*") && MatchesWildcards(name, pattern.substr(0, pattern.size() - 2)));
}

} // namespace

StringBaseVector FileFinder::FindAll(WideView pattern)
try {
    const PathParts parts = SplitPath(pattern);
    std::vector<std::u16string> names = platform::ListDirectory(parts.folder());
    names.insert(names.begin(), {u".", u".."});

    StringBaseVector found;
    for (const std::u16string& name : names) {
        if (Matches(name, parts.fileName()))
            found.push_back(StringBase::Concat(parts.folder(), name));
    }
    return found;
} catch (const platform::SystemError&) {
    return {};
}

} // namespace ov::qkt::osdep
