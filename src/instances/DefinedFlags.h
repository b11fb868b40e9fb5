#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Kestrix {

/// A row of up to 2^32 - 1 bits, all clear at first and counted from 0. Memory reaches only to the last one ever set.
class DefinedFlags {
public:
    bool Test(size_t bit) const { return bit < end_ && (words_[bit / kWordBits] >> bit % kWordBits & 1) != 0; }
    /// One past the last set bit.
    size_t end() const { return end_; }
    size_t Count() const { return count_; }

    /// Afterwards, changing the bits below `count` cannot fail.
    void Reserve(size_t count);
    void Assign(size_t first, size_t count, bool value);
    /// The ranges may overlap.
    void Copy(size_t from, size_t to, size_t count);
    void ClearFrom(size_t first) { Assign(first, end_, false); }

private:
    static constexpr size_t kWordBits = 64;

    /// `count` bits from `first` on, at most a word of them.
    uint64_t Read(size_t first, size_t count) const;
    /// The same, for bits that lie within one word.
    void Write(size_t first, size_t count, uint64_t bits);
    void FindEnd(size_t limit);

    std::vector<uint64_t> words_;
    // A channel has fewer than 2^31 positions, and every sequence has flags, so these need no more.
    uint32_t end_ = 0;
    uint32_t count_ = 0;
};

} // namespace Kestrix
