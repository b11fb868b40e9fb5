#pragma once

#include "qkt/SafeInteger.h"
#include "qkt/StringBase.h"
#include "qkt/TaskMemory.h"

#include <vector>

namespace ov::qkt {

/// A list of strings on the task allocator. It grows to twice its capacity plus one, and its block stays below 4 GiB.
class StringBaseVector {
public:
    using value_type = StringBase;
    using iterator = StringBase*;
    using const_iterator = const StringBase*;

    StringBaseVector() = default;
    StringBaseVector(std::initializer_list<StringBase> items) : items_(items) {}

    iterator begin() noexcept { return items_.data(); }
    iterator end() noexcept { return begin() + size(); }
    const_iterator begin() const noexcept { return items_.data(); }
    const_iterator end() const noexcept { return begin() + size(); }
    uint32_t size() const noexcept { return static_cast<uint32_t>(items_.size()); }
    uint32_t capacity() const noexcept { return static_cast<uint32_t>(items_.capacity()); }
    bool empty() const noexcept { return items_.empty(); }

    // The index is not checked.
    StringBase& at(uint32_t index) noexcept { return items_[index]; }
    const StringBase& at(uint32_t index) const noexcept { return items_[index]; }
    StringBase& operator[](uint32_t index) noexcept { return at(index); }
    const StringBase& operator[](uint32_t index) const noexcept { return at(index); }

    void reserve(uint32_t count)
    {
        const uint32_t bytes = SafeInteger::Multiply(count, sizeof(StringBase));
        items_.reserve(bytes / sizeof(StringBase));
    }
    void push_back(StringBase item)
    {
        if (size() == capacity())
            reserve(GrowCapacity());
        items_.push_back(std::move(item));
    }
    void clear() noexcept { items_.clear(); }

private:
    uint32_t GrowCapacity() const { return SafeInteger::Add(SafeInteger::Double(capacity()), 1); }

    std::vector<StringBase, TaskAllocator<StringBase>> items_;
};

} // namespace ov::qkt

namespace ov {
using qkt::StringBaseVector;
} // namespace ov
