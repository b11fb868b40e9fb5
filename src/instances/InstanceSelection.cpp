/*
 * Counts, lists and filters an entity's records by selection flag. Counting and listing share one
 * rule: Admits judges the flag, IsSelected adds the filter, and ActiveFilter decides whether the
 * stored filter applies at all. Setting a filter therefore changes no result until the structure's
 * filter mode is on. Without an active filter, counts come from flaggedCount_ alone, so that field
 * must agree with the records' flags.
 */
#include "instances/Instance.h"
#include "instances/InstanceFilter.h"
#include "instances/OutOfMemory.h"
#include "model/Structure.h"

#include <algorithm>

namespace Kestrix {
namespace {

bool Admits(SelectionMode mode, bool flagged)
{
    // Visible selects the same records as Unflagged. None, like a value outside the enumeration,
    // admits nothing.
    if (mode == SelectionMode::Unflagged || mode == SelectionMode::Visible)
        return !flagged;
    return mode == SelectionMode::All || (mode == SelectionMode::Flagged && flagged);
}

/// An error of the filter leaves the record out, and is kept in `lastError`.
bool IsSelected(const ToInstKx& record, SelectionMode mode, const InstanceFilter* filter, cErrCodeKx& lastError)
{
    // The flag is tested first, so a record of the wrong kind never reaches the filter and cannot
    // raise an error from it.
    if (!Admits(mode, *record.GetSelectionFlagAddress() != 0))
        return false;
    cErrCodeKx error = cErrCodeKx::Ok;
    const bool matches = !filter || filter->Matches(&record, &error);
    if (Failed(error))
        lastError = error;
    return matches;
}

} // namespace

const InstanceFilter* InstanceList::ActiveFilter() const
{
    return entity().GetStructure().GetFilterMode() ? filter_.get() : nullptr;
}

int32_t InstanceList::InstanceCount(SelectionMode mode) const
{
    if (entity().IsAbstract())
        return 0;
    if (const InstanceFilter* filter = ActiveFilter()) {
        cErrCodeKx ignored = cErrCodeKx::Ok;
        return static_cast<int32_t>(std::ranges::count_if(
            records_, [&](const auto& record) { return IsSelected(*record, mode, filter, ignored); }));
    }
    // With 10 records, 3 of them flagged, Unflagged gives 7, Flagged 3, All 10 and None 0, without
    // a walk over the records.
    const int32_t unflagged = static_cast<int32_t>(records_.size()) - flaggedCount_;
    return (Admits(mode, false) ? unflagged : 0) + (Admits(mode, true) ? flaggedCount_ : 0);
}

cErrCodeKx InstanceList::SelectInstances(SelectionMode mode, int32_t skip, int32_t max, ToInstKx** out,
                                         int32_t* count) const
{
    *count = 0;
    if (entity().IsAbstract())
        return cErrCodeKx::InvalidInstance;
    if (max < 1)
        return cErrCodeKx::OutOfRange;

    const InstanceFilter* filter = ActiveFilter();
    const bool takesAll = !filter && InstanceCount(mode) == std::ssize(records_);
    // When every record matches, skip becomes the start index and is zeroed, so the loop does not
    // skip a second time. With 10 records, skip 4 and max 3, the walk starts at offset 4 and
    // delivers three records. A negative skip counts as 0.
    size_t next = takesAll ? std::max(std::exchange(skip, 0), 0) : 0;
    cErrCodeKx lastError = cErrCodeKx::Ok;
    for (; next < records_.size() && *count < max; ++next) {
        if (!IsSelected(*records_[next], mode, filter, lastError))
            continue;
        if (skip > 0)
            --skip;
        else
            out[(*count)++] = records_[next].get();
    }
    // A filter error does not stop the walk: `out` and `count` hold the matches found even when an
    // error code is returned.
    return lastError;
}

cErrCodeKx InstanceList::SetInstanceFilter(const InstanceFilter* filter)
{
    if (!filter)
        return cErrCodeKx::NoFilter;
    return OrOutOfMemory([&] {
        // The copy is bound before it replaces the old filter, so neither a failed Bind nor a lack
        // of memory touches filter_.
        auto copy = std::make_unique<InstanceFilter>(*filter);
        const cErrCodeKx code = copy->Bind(&entity());
        if (!Failed(code))
            filter_ = std::move(copy);
        return code;
    });
}

std::unique_ptr<InstanceFilter> InstanceList::CloneInstanceFilter() const
{
    return filter_ ? std::make_unique<InstanceFilter>(*filter_) : nullptr;
}

void InstanceList::ClearInstanceFilter()
{
    filter_.reset();
}

} // namespace Kestrix
