/*
 * Fills a ValueSequence by copying, adopting or moving in a buffer. Each route leaves a locked
 * sequence unchanged.
 */
#include "plugin/hosttypes/ValueSequence.h"

namespace Kestrix {

ValueSequence::ValueSequence(DataTypeCode type, int32_t count, const void* data)
{
    SetValues(type, data, count);
}

ValueSequence::ValueSequence(DataTypeCode type, int32_t count, void* data, bool adopt)
{
    if (adopt)
        Hold(type, count, count > 0 ? data : nullptr, false);
    else
        SetValues(type, data, count);
}

ValueSequence& ValueSequence::operator=(ValueSequence&& other) noexcept
{
    // The temporary takes the source's fields and leaves with the old ones, so its destructor
    // frees an owned old buffer.
    if (!IsLocked())
        ValueSequence(std::move(other)).Swap(*this);
    return *this;
}

void ValueSequence::SetValues(DataTypeCode type, const void* data, int32_t count)
{
    if (type == DataTypeCode::Unknown)
        ClearUnlocked();
    else if (HasElementLayout(type) && !IsLocked())
        CopyToNewBuffer(type, data, count);
}

} // namespace Kestrix
