/*
 * Manages the buffer behind a sequence: who frees it, when it may be written and how elements are
 * read from it. LockNewBuffer hands out a buffer to fill and ReleaseBuffer makes it readable;
 * copying setters run both steps on a second object and swap the result in. Drop is where an owned
 * buffer is freed, and the borrowed flag is what holds it back.
 */
#include "plugin/hosttypes/ValueSequenceBase.h"

#include "plugin/hosttypes/HostAllocator.h"
#include "plugin/hosttypes/PluginInstance.h"
#include "plugin/hosttypes/ValueSequenceBuffer.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace Kestrix {

void* ValueSequenceBase::ElementPointer(int32_t index) const
{
    if (!HasElementLayout(type_))
        throw cErrCodeKx::WrongDataType;
    // Widened first, so the byte offset may pass the int32_t range: element 300,000,000 of an
    // 8-byte type lies 2.4e9 bytes in.
    return static_cast<std::byte*>(data_) + ptrdiff_t{index} * DataTypeElementSize(type_);
}

void* ValueSequenceBase::ElementPointerChecked(int32_t index) const
{
    return Contains(index) ? ElementPointer(index) : nullptr;
}

template <class Number>
Number ValueSequenceBase::GetNumber(int32_t index) const
{
    // A locked or empty sequence ends here, whatever its type, because Contains goes by GetCount.
    if (!Contains(index))
        throw cErrCodeKx::OutOfRange;
    if (!data_)
        throw cErrCodeKx::MissingObject;
    if (!IsNumberType(type_))
        throw cErrCodeKx::WrongValueType;
    return VisitNumberType(
        type_, [&]<class T>(std::type_identity<T>) { return ConvertNumber<Number>(static_cast<T*>(data_)[index]); });
}

// The template is defined in this file, so a further Number type needs its own line here to link
// from elsewhere.
template uint8_t ValueSequenceBase::GetNumber(int32_t) const;
template int8_t ValueSequenceBase::GetNumber(int32_t) const;
template uint16_t ValueSequenceBase::GetNumber(int32_t) const;
template int16_t ValueSequenceBase::GetNumber(int32_t) const;
template uint32_t ValueSequenceBase::GetNumber(int32_t) const;
template int32_t ValueSequenceBase::GetNumber(int32_t) const;
template uint64_t ValueSequenceBase::GetNumber(int32_t) const;
template int64_t ValueSequenceBase::GetNumber(int32_t) const;
template float ValueSequenceBase::GetNumber(int32_t) const;
template double ValueSequenceBase::GetNumber(int32_t) const;

const void* ValueSequenceBase::ExactElement(DataTypeCode type, int32_t index) const
{
    // The type is tested before the index, so a locked sequence, which reads as Unknown, gives
    // WrongValueType here and not OutOfRange.
    if (GetType() != type)
        throw cErrCodeKx::WrongValueType;
    if (!Contains(index))
        throw cErrCodeKx::OutOfRange;
    if (!data_)
        throw cErrCodeKx::ValueUndefined;
    return ElementPointer(index);
}

template <class Sequence>
void ValueSequenceBase::CopyRangeTo(int32_t start, int32_t count, Sequence& out) const
{
    RequireUnlocked();
    // A start equal to the count is allowed and empties out.
    if (start < 0 || start > count_)
        throw cErrCodeKx::OutOfRange;
    // With 10 elements, start 8 and count 5 take 2. A negative count comes out negative and clears
    // out.
    const int32_t taken = std::min(count_ - start, count);
    if (taken > 0)
        out.SetValues(type_, data_ ? ElementPointer(start) : nullptr, taken);
    else
        out.ClearUnlocked();
}

void ValueSequenceBase::SubSequence(int32_t start, int32_t count, ValueSequence& out) const
{
    if (&out == this)
        throw cErrCodeKx::Failed;
    CopyRangeTo(start, count, out);
}

void ValueSequenceBase::SubSequence(int32_t start, int32_t count, ValueSequenceBuffer& out) const
{
    CopyRangeTo(start, count, out);
}

void ValueSequenceBase::CopyElements(DataTypeCode type, void* destination, const void* source, int32_t count)
{
    if (count <= 0)
        return;
    if (!HasElementLayout(type))
        throw cErrCodeKx::WrongDataType;
    // Strings are copied by assignment, so the destination must already hold live StringBase
    // objects.
    if (type != DataTypeCode::String) {
        std::memmove(destination, source, size_t{DataTypeElementSize(type)} * count);
        return;
    }
    const auto* from = static_cast<const StringBase*>(source);
    auto* to = static_cast<StringBase*>(destination);
    // The direction keeps overlapping elements from being overwritten before they are read: moving
    // elements 0 to 2 up by one must copy 2 first. std::less orders pointers even into unrelated
    // buffers.
    if (std::less<>()(to, from))
        std::copy_n(from, count, to);
    else
        std::copy_backward(from, from + count, to + count);
}

void ValueSequenceBase::ReleaseBuffer(int32_t count)
{
    if (!IsLocked())
        return;
    // The lock goes first, since Truncate throws while it is set.
    flags_ &= ~kLocked;
    Truncate(count);
}

int32_t ValueSequenceBase::Truncate(int32_t count)
{
    RequireUnlocked();
    return count_ = std::min(count_, std::max(count, 0));
}

void ValueSequenceBase::WriteRange(int32_t start, DataTypeCode type, const void* data, int32_t count)
{
    RequireUnlocked();
    // Added in 64 bits, so a large start and count cannot wrap past the check.
    if (start < 0 || count < 0 || int64_t{start} + count > count_)
        throw cErrCodeKx::OutOfRange;
    if (type != type_)
        throw cErrCodeKx::WrongValueType;
    if (count > 0)
        CopyElements(type, ElementPointer(start), data, count);
}

bool ValueSequenceBase::Detach()
{
    if (IsLocked() || IsBorrowed())
        return false;
    // From here on Drop sees a borrowed buffer and does not free it.
    flags_ |= kBorrowed;
    return true;
}

void ValueSequenceBase::Drop() noexcept
{
    // Runs before the fields are reset, because HostDelete needs the type and the flag tells who
    // owns the buffer.
    if (data_ && !IsBorrowed())
        HostDelete(type_, data_);
    flags_ &= ~kBorrowed;
    data_ = nullptr;
    type_ = DataTypeCode::Unknown;
    count_ = 0;
}

bool ValueSequenceBase::Hold(DataTypeCode type, int32_t count, void* data, bool borrowed)
{
    if (IsLocked())
        return false;
    // Frees the present buffer if owned, so data must not point into it.
    Drop();
    data_ = data;
    flags_ |= borrowed ? kBorrowed : 0;
    type_ = type;
    count_ = std::max(count, 0);
    return true;
}

void* ValueSequenceBase::LockNewBuffer(DataTypeCode type, int32_t count)
{
    // Allocated before Hold drops the old content, so a failure leaves the sequence as it was.
    void* buffer = IsLocked() || count < 1 ? nullptr : HostNew(type, count);
    if (buffer) {
        Hold(type, count, buffer, false);
        // Set after Hold, which refuses a locked sequence.
        flags_ |= kLocked;
    }
    return buffer;
}

void ValueSequenceBase::CopyToNewBuffer(DataTypeCode type, const void* data, int32_t count)
{
    // Built aside, since the data may lie in the present buffer.
    ValueSequenceBase copy;
    if (count <= 0) {
        copy.type_ = type;
    } else if (void* buffer = data ? copy.LockNewBuffer(type, count) : nullptr) {
        // If this throws, the destructor of copy frees the new buffer and the sequence keeps its
        // content.
        CopyElements(type, buffer, data, count);
        copy.ReleaseBuffer(count);
    }
    // copy leaves with the old buffer and frees it if owned. Without data or memory it is still
    // untyped and empty, and that is what the sequence becomes.
    SwapFields(copy);
}

void ValueSequenceBase::SwapFields(ValueSequenceBase& other) noexcept
{
    std::swap(data_, other.data_);
    // The flags travel with the buffer, so ownership stays right; a lock would travel too.
    std::swap(flags_, other.flags_);
    std::swap(type_, other.type_);
    std::swap(count_, other.count_);
}

void ValueSequenceBase::ReleaseHandles()
{
    // A locked sequence reads as Unknown, so none of its handles are released. The handles stay in
    // the buffer, and ReleaseReferences clears it afterwards so that they are not released twice.
    if (GetType() != DataTypeCode::Reference)
        return;
    for (IPluginInstanceKx* handle : Elements<IPluginInstanceKx*>())
        if (handle)
            handle->Release();
}

void ValueSequenceBase::RequireUnlocked() const
{
    if (IsLocked())
        throw cErrCodeKx::Failed;
}

} // namespace Kestrix
