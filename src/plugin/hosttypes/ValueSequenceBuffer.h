#pragma once

#include "plugin/hosttypes/ValueSequence.h"

namespace Kestrix {

/// A `ValueSequence` with a capacity: refilling it with the same type reuses its buffer, even a borrowed one.
class ValueSequenceBuffer : public ValueSequenceSetters<ValueSequenceBuffer> {
public:
    ValueSequenceBuffer() = default;
    ValueSequenceBuffer(DataTypeCode type, int32_t count, int32_t capacity, void* data, bool borrowed)
    {
        Attach(type, count, capacity, data, borrowed);
    }
    explicit ValueSequenceBuffer(const ValueSequenceBase& other) { Assign(other); }
    ValueSequenceBuffer(const ValueSequenceBuffer& other) : ValueSequenceBuffer() { Assign(other); }
    ValueSequenceBuffer& operator=(const ValueSequenceBuffer& other) { return Assign(other); }

    int32_t GetCapacity() const { return capacity_; }

    void SetValues(DataTypeCode type, const void* data, int32_t count);
    void* GetBuffer(DataTypeCode type, int32_t count);
    /// Holds `data` without copying; unless borrowed, it must come from the host allocator. False while locked.
    bool Attach(DataTypeCode type, int32_t count, int32_t capacity, void* data, bool borrowed);

    /// Writes the source's elements from `start` on, growing as needed. Throws `Failed` while locked or from itself,
    /// `OutOfRange` for a start beyond the end, `WrongValueType`, `MissingObject` without data, or `OutOfMemory`.
    void Overwrite(int32_t start, const ValueSequenceBase& source);

    void Clear() noexcept;
    void Swap(ValueSequence& other) noexcept;
    void Swap(ValueSequenceBuffer& other) noexcept;

private:
    bool CanReuse(DataTypeCode type, int32_t count) const;

    int32_t capacity_ = 0;
};

} // namespace Kestrix
