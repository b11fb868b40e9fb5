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
class Referrers {
public:
    /// Naming the same ones over and over does not make the list grow.
    void Add(Referrer referrer);
    std::span<const Referrer> list() const { return list_; }

private:
    std::vector<Referrer> list_;
};

void SortAndDropRepeats(std::vector<Referrer>& referrers);

} // namespace Kestrix
