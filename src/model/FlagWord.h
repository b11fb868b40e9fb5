#pragma once

#include <cstdint>
#include <initializer_list>

namespace Kestrix {

/// Sixteen flags for a caller's own use, numbered from 1. A lower number means flag 1, a higher one no flag.
class FlagWord {
public:
    static constexpr uint16_t Mask(int32_t bit) { return bit > 16 ? 0 : 1 << (bit > 1 ? bit - 1 : 0); }

    bool GetFlagBit(int32_t bit) const { return (flags_ & Mask(bit)) != 0; }
    void SetFlagBit(int32_t bit) { flags_ |= Mask(bit); }
    void ClearFlagBit(int32_t bit) { flags_ &= ~Mask(bit); }
    uint16_t GetFlags() const { return flags_; }
    void SetFlags(uint16_t flags) { flags_ = flags; }

private:
    uint16_t flags_ = 0;
};

/// The sum of the masks of the first ten numbers, up to the first 0.
constexpr uint16_t MakeFlagMask(std::initializer_list<int32_t> bits)
{
    constexpr int kMaxCounted = 10;
    uint16_t sum = 0;
    int counted = 0;
    for (const int32_t bit : bits) {
        if (bit == 0 || ++counted > kMaxCounted)
            break;
        sum += FlagWord::Mask(bit);
    }
    return sum;
}

} // namespace Kestrix
