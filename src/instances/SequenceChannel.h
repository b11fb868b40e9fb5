#pragma once

#include "instances/Channel.h"
#include "instances/DefinedFlags.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Kestrix {

/// What the two kinds of sequence share. Values are stored only up to the last one written, and the positions
/// behind it read as `T{}`: a length that a file merely declares costs no memory.
template <class T, class Storage>
class SequenceChannel : public ToChaAbsKx<T> {
public:
    explicit SequenceChannel(int32_t size) : size_(size) {}

    bool IsSequence() const final { return true; }
    int32_t GetSize() const final { return size_; }
    cErrCodeKx SetSize(int32_t size) override
    {
        if (size < 0)
            return cErrCodeKx::OutOfRange;
        Resize(size);
        return cErrCodeKx::Ok;
    }

    bool IsDefined(int32_t position) const final { return position >= 1 && flags_.Test(position - 1); }
    int32_t GetDefinedCount() const final { return static_cast<int32_t>(flags_.Count()); }
    int32_t GetLastDefined() const final { return static_cast<int32_t>(flags_.end()); }
    void SetDefined(int32_t position, bool defined) final
    {
        if (position >= 1 && position <= size_)
            flags_.Assign(position - 1, 1, defined);
    }
    void SetDefinedFrom(int32_t position, bool defined) final
    {
        const int32_t first = std::max(position, 1) - 1;
        if (first < size_)
            flags_.Assign(first, size_ - first, defined);
    }

    cErrCodeKx SetValues(int32_t start, int32_t count, const T* values) final
    {
        if (!IsRange(start, count, std::numeric_limits<int32_t>::max()))
            return cErrCodeKx::OutOfRange;
        const int32_t first = start - 1;
        if (count > 0) {
            flags_.Reserve(first + count);
            if (stored() < first)
                values_.resize(first);
            const int32_t replaced = std::min(count, stored() - first);
            values_.insert(values_.end(), values + replaced, values + count);
            std::copy_n(values, replaced, values_.begin() + first);
            flags_.Assign(first, count, true);
        }
        size_ = std::max(size_, first + count);
        return cErrCodeKx::Ok;
    }

    cErrCodeKx GetValues(int32_t start, int32_t count, T* values) const final
    {
        if (!IsRange(start, count, size_))
            return cErrCodeKx::OutOfRange;
        const int32_t first = start - 1;
        const int32_t present = std::clamp(stored() - first, 0, count);
        if (present > 0)
            std::copy_n(values_.begin() + first, present, values);
        std::fill(values + present, values + count, T{});
        if constexpr (std::is_pointer_v<T>) {
            for (int32_t i = 0; i < present; ++i)
                values[i] = flags_.Test(first + i) ? values[i] : nullptr;
        }
        return cErrCodeKx::Ok;
    }

    void Insert(int32_t position, int32_t count) final
    {
        const int32_t first = position - 1;
        if (first < GetLastDefined())
            flags_.Reserve(flags_.end() + count);
        if (const int32_t end = stored(); first < end) {
            values_.resize(end + count);
            std::copy_backward(values_.begin() + first, values_.begin() + end, values_.end());
        }
        if (first < GetLastDefined())
            flags_.Copy(first, first + count, flags_.end() - first);
        size_ += count;
    }

    void Delete(int32_t position, int32_t count) final
    {
        const int32_t first = position - 1;
        if (first < stored())
            values_.erase(values_.begin() + first, values_.begin() + std::min(first + count, stored()));
        const int32_t following = std::max(GetLastDefined() - (first + count), 0);
        if (following > 0)
            flags_.Copy(first + count, first, following);
        flags_.ClearFrom(first + following);
        size_ -= count;
    }

    /// One deletion after another takes each record out of a long list through an index of the list, and the list
    /// closes up once, in `Settle`, before anything else looks at it.
    void Purge([[maybe_unused]] std::span<ToInstKx* const> sorted) final
    {
        if constexpr (std::is_pointer_v<T>) {
            if (later_ && sorted.size() <= static_cast<size_t>(stored())) {
                try {
                    MarkThroughIndex(sorted);
                    return;
                } catch (const std::bad_alloc&) {
                    // The marks made so far stand, and the rest is done at once.
                }
            }
            Settle();
            PurgeNow(sorted);
            try {
                later_ = std::make_unique<Later>();
            } catch (const std::bad_alloc&) {
            }
        }
    }

    void Settle() final
    {
        if constexpr (std::is_pointer_v<T>) {
            if (later_) {
                CloseUp(later_->holes);
                later_.reset();
            }
        }
    }

    const T* GetDataPointer() const final { return values_.empty() ? nullptr : &values_.front(); }

protected:
    void Resize(int32_t size)
    {
        if (size < stored())
            values_.resize(size);
        if (size == 0)
            values_.shrink_to_fit();
        flags_.ClearFrom(size);
        size_ = size;
    }

    Storage values_;
    DefinedFlags flags_;

private:
    static bool IsRange(int32_t start, int32_t count, int32_t limit)
    {
        return start >= 1 && count >= 0 && int64_t{start} - 1 + count <= limit;
    }
    int32_t stored() const { return static_cast<int32_t>(values_.size()); }

    /// Closes up over the defined positions that hold one of the records, and makes the undefined ones forget it.
    void PurgeNow(std::span<ToInstKx* const> sorted)
    {
        int32_t kept = FindAnyOf(sorted, 0);
        for (int32_t hit = kept, next = 0; hit < stored(); hit = next) {
            values_[hit] = nullptr;
            next = FindAnyOf(sorted, hit + 1);
            const int32_t first = flags_.Test(hit) ? hit + 1 : hit;
            if (first > kept) {
                std::copy(values_.begin() + first, values_.begin() + next, values_.begin() + kept);
                flags_.Copy(first, kept, next - first);
            }
            kept += next - first;
        }
        if (kept < stored())
            Delete(kept + 1, stored() - kept);
    }

    /// As `PurgeNow`, but a defined position only becomes a hole, to be closed up later.
    void MarkThroughIndex(std::span<ToInstKx* const> sorted)
    {
        auto& [index, holes, indexed] = *later_;
        if (!indexed) {
            index.reserve(values_.size());
            for (int32_t offset = 0; offset < stored(); ++offset) {
                if (values_[offset])
                    index.emplace(values_[offset], offset);
            }
            indexed = true;
        }
        for (ToInstKx* record : sorted) {
            const auto [begin, end] = index.equal_range(record);
            // Only marking changes the values while there is an index, so its entries stay true.
            for (auto each = begin; each != end; ++each) {
                const int32_t offset = each->second;
                if (flags_.Test(offset))
                    holes.push_back(offset);
                values_[offset] = nullptr;
            }
            index.erase(begin, end);
        }
    }

    /// Takes out the holes, which are distinct offsets of defined positions.
    void CloseUp(std::vector<int32_t>& holes)
    {
        if (holes.empty())
            return;
        std::ranges::sort(holes);
        int32_t kept = holes.front();
        for (size_t i = 0; i < holes.size(); ++i) {
            const int32_t first = holes[i] + 1;
            const int32_t next = i + 1 < holes.size() ? holes[i + 1] : stored();
            if (first > kept) {
                std::copy(values_.begin() + first, values_.begin() + next, values_.begin() + kept);
                flags_.Copy(first, kept, next - first);
            }
            kept += next - first;
        }
        Delete(kept + 1, stored() - kept);
    }

    /// The offset of the next reference to one of the records; `stored()` when there is none.
    int32_t FindAnyOf(std::span<ToInstKx* const> sorted, int32_t from) const
    {
        const auto isListed = [sorted](T record) { return std::ranges::binary_search(sorted, record); };
        const auto found = sorted.size() == 1 ? std::find(values_.begin() + from, values_.end(), sorted.front())
                                              : std::find_if(values_.begin() + from, values_.end(), isListed);
        return static_cast<int32_t>(found - values_.begin());
    }

    int32_t size_;

    /// A list of references between two deletions.
    struct Later {
        std::unordered_multimap<T, int32_t> index;
        std::vector<int32_t> holes;
        bool indexed = false;
    };
    struct Nothing {};
    /// Set while deletions follow one another; values of other types never need it.
    [[no_unique_address]] std::conditional_t<std::is_pointer_v<T>, std::unique_ptr<Later>, Nothing> later_;
};

/// A sequence in one block of memory.
template <class T>
class ToChaVecKx final : public SequenceChannel<T, std::vector<T>> {
public:
    using SequenceChannel<T, std::vector<T>>::SequenceChannel;

    void Reserve(int32_t count) override
    {
        // At least doubling, so that reserving for one piece after another stays linear.
        if (static_cast<size_t>(count) > this->values_.capacity())
            this->values_.reserve(std::max<size_t>(count, 2 * this->values_.size()));
    }

    cErrCodeKx Fill(const T& value, int32_t count) override
    {
        if (count < 0)
            return cErrCodeKx::OutOfRange;
        std::vector<T> filled(count, value);
        this->flags_.Assign(0, count, true);
        this->values_.swap(filled);
        this->Resize(count);
        return cErrCodeKx::Ok;
    }
};

/// A sequence that grows without moving its values, for attributes with a negative upper bound.
template <class T>
class ToChaBlockKx final : public SequenceChannel<T, std::deque<T>> {
public:
    using SequenceChannel<T, std::deque<T>>::SequenceChannel;

    void Reserve(int32_t) override {}

    cErrCodeKx SetSize(int32_t size) override
    {
        return size < 1 ? cErrCodeKx::OutOfRange : SequenceChannel<T, std::deque<T>>::SetSize(size);
    }
};

} // namespace Kestrix
