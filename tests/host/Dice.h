#pragma once

#include <random>

namespace test {

/// Seeded choices. The standard distributions differ between libraries, so none is used.
class Dice {
public:
    explicit Dice(uint32_t seed) : engine_(seed) {}

    uint64_t Bits() { return engine_(); }
    size_t Below(size_t limit) { return Bits() % limit; }
    bool OneIn(size_t chances) { return Below(chances) == 0; }
    template <class Range>
    const auto& Pick(const Range& choices)
    {
        return choices[Below(std::size(choices))];
    }

private:
    std::mt19937_64 engine_;
};

} // namespace test
