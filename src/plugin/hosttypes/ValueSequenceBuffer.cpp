#include "plugin/hosttypes/ValueSequenceBuffer.h"

#include <algorithm>

namespace Kestrix {

bool ValueSequenceBuffer::CanReuse(DataTypeCode type, int32_t count) const
{
    return !IsLocked() && data_ && type == type_ && count >= 0 && count <= capacity_;
}

void ValueSequenceBuffer::SetValues(DataTypeCode type, const void* data, int32_t count)
{
    if (type == DataTypeCode::Unknown) {
        ClearUnlocked();
    } else if (CanReuse(type, count) && (data || count == 0)) {
        CopyElements(type, data_, data, count);
        count_ = count;
    } else if (HasElementLayout(type) && !IsLocked()) {
        CopyToNewBuffer(type, data, count);
        capacity_ = count_;
    }
}

void* ValueSequenceBuffer::GetBuffer(DataTypeCode type, int32_t count)
{
    if (CanReuse(type, count)) {
        count_ = count;
        flags_ |= kLocked;
        return data_;
    }
    void* buffer = LockNewBuffer(type, count);
    if (buffer)
        capacity_ = count;
    return buffer;
}

bool ValueSequenceBuffer::Attach(DataTypeCode type, int32_t count, int32_t capacity, void* data, bool borrowed)
{
    if (!Hold(type, count, data, borrowed))
        return false;
    capacity_ = std::max(count_, capacity);
    return true;
}

void ValueSequenceBuffer::Overwrite(int32_t start, const ValueSequenceBase& source)
{
    if (&source == this)
        throw cErrCodeKx::Failed;
    RequireUnlocked();
    if (start < 0 || start > count_)
        throw cErrCodeKx::OutOfRange;
    if (source.GetCount() == 0)
        return;
    const DataTypeCode type = source.GetType();
    if (count_ > 0 && type != type_)
        throw cErrCodeKx::WrongValueType;
    if (!source.GetData() || (start > 0 && !data_))
        throw cErrCodeKx::MissingObject;

    int32_t end = 0;
    if (__builtin_add_overflow(start, source.GetCount(), &end))
        throw cErrCodeKx::OutOfMemory;
    // Keeps the old buffer to the end, since the source may borrow from it.
    ValueSequenceBuffer grown;
    if (!CanReuse(type, end)) {
        void* buffer = grown.GetBuffer(type, end);
        if (!buffer)
            throw cErrCodeKx::OutOfMemory;
        CopyElements(type, buffer, data_, start);
        grown.ReleaseBuffer(start);
        Swap(grown);
    }
    CopyElements(type, ElementPointer(start), source.GetData(), source.GetCount());
    count_ = std::max(count_, end);
}

void ValueSequenceBuffer::Clear() noexcept
{
    Drop();
    capacity_ = 0;
}

void ValueSequenceBuffer::Swap(ValueSequence& other) noexcept
{
    SwapFields(other);
    capacity_ = count_;
}

void ValueSequenceBuffer::Swap(ValueSequenceBuffer& other) noexcept
{
    SwapFields(other);
    std::swap(capacity_, other.capacity_);
}

} // namespace Kestrix
