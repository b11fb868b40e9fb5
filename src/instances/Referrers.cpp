#include "instances/Referrers.h"

#include <algorithm>

namespace Kestrix {

Referrers::~Referrers()
{
    if (capacity_ > 1)
        delete[] block_;
}

void Referrers::Add(Referrer referrer)
{
    if (capacity_ == 0) {
        entity_ = referrer.entity;
        count_ = referrer.id;
        capacity_ = 1;
        return;
    }
    if (capacity_ == 1) {
        const Referrer first{entity_, count_};
        if (first == referrer)
            return;
        auto* const block = new Referrer[2]{first, referrer};
        block_ = block;
        count_ = 2;
        capacity_ = 2;
        return;
    }
    if (block().back() == referrer)
        return;
    if (static_cast<uint32_t>(count_) == capacity_) {
        count_ = static_cast<int32_t>(SortAndDropRepeats(block()));
        if (static_cast<uint32_t>(count_) == capacity_) {
            // By half as much again: a parent's children rarely fill a doubled block.
            const uint32_t capacity = capacity_ + capacity_ / 2;
            auto* const block = new Referrer[capacity];
            std::ranges::copy(this->block(), block);
            delete[] block_;
            block_ = block;
            capacity_ = capacity;
        }
    }
    block_[count_++] = referrer;
}

void Referrers::AppendTo(std::vector<Referrer>& out) const
{
    if (capacity_ == 1)
        out.push_back({entity_, count_});
    else if (capacity_ > 1)
        out.insert(out.end(), block_, block_ + count_);
}

size_t SortAndDropRepeats(std::span<Referrer> referrers)
{
    // Readers mostly add them in order.
    if (!std::ranges::is_sorted(referrers))
        std::ranges::sort(referrers);
    return static_cast<size_t>(std::unique(referrers.begin(), referrers.end()) - referrers.begin());
}

void SortAndDropRepeats(std::vector<Referrer>& referrers)
{
    referrers.resize(SortAndDropRepeats(std::span(referrers)));
}

} // namespace Kestrix
