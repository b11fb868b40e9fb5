#pragma once

#include <cstdint>
#include <iterator>

namespace tavwalk {

/// Seeded choices by splitmix64, so that a seed gives the same walk on every machine and with every library: the
/// standard distributions are not the same everywhere, and none is used.
class Random {
public:
    explicit Random(uint64_t seed) : state_(seed) {}

    uint64_t Next()
    {
        uint64_t z = state_ += 0x9E3779B97F4A7C15;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EB;
        return z ^ (z >> 31);
    }
    /// In [0, limit); 0 for a limit of 0.
    uint64_t Below(uint64_t limit) { return limit == 0 ? 0 : Next() % limit; }
    bool OneIn(uint64_t chances) { return Below(chances) == 0; }
    template <class Range>
    const auto& Pick(const Range& choices)
    {
        return choices[Below(std::size(choices))];
    }

private:
    uint64_t state_;
};

} // namespace tavwalk
