/*
 * Packs flags into 64-bit words and keeps the number of set bits and the end of the last one up to
 * date, so both can be read without a scan. Changes are cut into pieces that each lie within one
 * destination word. `Write` adjusts the count alone; its callers must then correct `end_`, beyond
 * which no bit may be set.
 */
#include "instances/DefinedFlags.h"

#include <algorithm>
#include <bit>

namespace Kestrix {
namespace {

uint64_t LowBits(size_t count)
{
    // Shifting a 64-bit value by 64 is undefined, so a full word is a case of its own.
    return count >= 64 ? ~uint64_t{0} : (uint64_t{1} << count) - 1;
}

} // namespace

void DefinedFlags::Reserve(size_t count)
{
    if (count > words_.size() * kWordBits)
        words_.resize((count + kWordBits - 1) / kWordBits);
}

void DefinedFlags::Assign(size_t first, size_t count, bool value)
{
    // Bits past the end are clear already, so clearing stops there and needs no new memory.
    const size_t last = value ? first + count : std::min<size_t>(first + count, end_);
    if (first >= last)
        return;
    Reserve(last);
    // From bit 60, a count of 10 is written as 4 bits in one word and 6 in the next.
    for (size_t bit = first, width = 0; bit < last; bit += width) {
        width = std::min(kWordBits - bit % kWordBits, last - bit);
        Write(bit, width, value ? LowBits(width) : 0);
    }
    if (value)
        end_ = static_cast<uint32_t>(std::max<size_t>(end_, last));
    else if (last == end_)
        FindEnd(first);
}

void DefinedFlags::Copy(size_t from, size_t to, size_t count)
{
    Reserve(std::max(from, to) + count);
    for (size_t done = 0, width = 0; done < count; done += width) {
        const size_t left = count - done;
        // When moving up, the last piece goes first, or overlapping source bits would be
        // overwritten before they are read. To bit 60 with a count of 10, bits 64 to 69 are
        // written before 60 to 63.
        const bool backwards = to > from;
        width = std::min(left, backwards ? (to + left - 1) % kWordBits + 1 : kWordBits - (to + done) % kWordBits);
        const size_t offset = backwards ? left - width : done;
        Write(to + offset, width, Read(from + offset, width));
    }
    // Copied clear bits may have replaced the last set one, so the end can also move down.
    FindEnd(std::max<size_t>(end_, to + count));
}

uint64_t DefinedFlags::Read(size_t first, size_t count) const
{
    const size_t shift = first % kWordBits;
    uint64_t bits = words_[first / kWordBits] >> shift;
    // This holds only when `shift` is above 0, so the shift below stays under 64.
    if (shift + count > kWordBits)
        bits |= words_[first / kWordBits + 1] << (kWordBits - shift);
    return bits & LowBits(count);
}

void DefinedFlags::Write(size_t first, size_t count, uint64_t bits)
{
    const size_t shift = first % kWordBits;
    uint64_t& word = words_[first / kWordBits];
    count_ -= std::popcount(word);
    // The given bits are not masked here: one set at or above `count` would spill into its
    // neighbours.
    word = (word & ~(LowBits(count) << shift)) | bits << shift;
    count_ += std::popcount(word);
}

void DefinedFlags::FindEnd(size_t limit)
{
    size_t words = (limit + kWordBits - 1) / kWordBits;
    while (words > 0 && words_[words - 1] == 0)
        --words;
    // If the second word holds just its bit 2, it has 61 leading zeros, and the end is 128 - 61 =
    // 67.
    end_ = words == 0 ? 0 : static_cast<uint32_t>(words * kWordBits - std::countl_zero(words_[words - 1]));
}

} // namespace Kestrix
