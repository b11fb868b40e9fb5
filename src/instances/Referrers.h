#pragma once

#include <compare>
#include <cstdint>
#include <span>
#include <vector>

namespace Kestrix {

class ToEntityKx;

/// Names a record that was given a reference. The record, and even its entity, may be gone by now.
struct Referrer {
    ToEntityKx* entity;
    int32_t id;

    auto operator<=>(const Referrer&) const = default;
};

/// Where to look for the references to one record when it is deleted. Overwriting a reference is not tracked, so
/// this names too many rather than too few.
///
/// Every record has one, and most records are referred to by a single other, so one referrer lies in place and only
/// more of them take a block of their own.
class Referrers {
public:
    Referrers() = default;
    Referrers(const Referrers&) = delete;
    Referrers& operator=(const Referrers&) = delete;
    ~Referrers();

    /// Naming the same ones over and over does not make the list grow.
    void Add(Referrer referrer);
    /// Appends them, perhaps with repeats.
    void AppendTo(std::vector<Referrer>& out) const;

private:
    std::span<Referrer> block() const { return {block_, static_cast<size_t>(count_)}; }

    /// Which member is in use follows from `capacity_`: 0 none, 1 `entity_` and `count_` as its id, more `block_`.
    union {
        ToEntityKx* entity_ = nullptr;
        Referrer* block_;
    };
    int32_t count_ = 0;
    uint32_t capacity_ = 0;
};

/// Answers the number of distinct referrers, which come first in order.
size_t SortAndDropRepeats(std::span<Referrer> referrers);
void SortAndDropRepeats(std::vector<Referrer>& referrers);

} // namespace Kestrix
