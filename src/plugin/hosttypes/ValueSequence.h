#pragma once

#include "plugin/hosttypes/ValueSequenceBase.h"

namespace Kestrix {

/// The typed array in which values cross the boundary. Copies are deep, but take no references on handles.
///
/// When the host has no memory nothing is thrown: `GetBuffer` answers null, and a setter or copy ends empty.
class ValueSequence : public ValueSequenceSetters<ValueSequence> {
public:
    ValueSequence() = default;
    ValueSequence(DataTypeCode type, int32_t count, const void* data);
    /// With `adopt`, owns `data` instead of copying it; it must come from the host allocator.
    ValueSequence(DataTypeCode type, int32_t count, void* data, bool adopt);
    ValueSequence(const ValueSequence& other) : ValueSequence() { Assign(other); }
    ValueSequence(ValueSequence&& other) noexcept { Swap(other); }
    ValueSequence& operator=(const ValueSequence& other) { return Assign(other); }
    ValueSequence& operator=(ValueSequence&& other) noexcept;

    /// Copies the elements, which may be the sequence's own. `Unknown` clears; other types without a layout are
    /// ignored.
    void SetValues(DataTypeCode type, const void* data, int32_t count);
    /// Shows a buffer that must outlive this use; false while locked.
    bool Borrow(DataTypeCode type, int32_t count, void* data) { return Hold(type, count, data, true); }

    /// Replaces the content by a buffer to fill, and locks until `ReleaseBuffer` or `FreeBuffer`. Null, and no
    /// change, while locked, for a count below 1 or without memory.
    void* GetBuffer(DataTypeCode type, int32_t count) { return LockNewBuffer(type, count); }

    void Clear() noexcept { Drop(); }
    void Swap(ValueSequence& other) noexcept { SwapFields(other); }
};

static_assert(sizeof(ValueSequence) == 24, "hosts build sequences in this layout");

} // namespace Kestrix
