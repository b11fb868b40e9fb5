#include "instances/Referrers.h"

#include <algorithm>

namespace Kestrix {

void Referrers::Add(Referrer referrer)
{
    if (!list_.empty() && list_.back() == referrer)
        return;
    if (list_.size() == list_.capacity()) {
        SortAndDropRepeats(list_);
        list_.reserve(2 * list_.size());
    }
    list_.push_back(referrer);
}

void SortAndDropRepeats(std::vector<Referrer>& referrers)
{
    // Readers mostly add them in order.
    if (!std::ranges::is_sorted(referrers))
        std::ranges::sort(referrers);
    referrers.erase(std::unique(referrers.begin(), referrers.end()), referrers.end());
}

} // namespace Kestrix
