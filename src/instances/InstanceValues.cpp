// A record's values, by attribute index.

#include "instances/Instance.h"

#include "model/Attribute.h"

namespace Kestrix {

template <class Action>
cErrCodeKx ToInstKx::WithChannel(int32_t index, Action action)
{
    // The index is checked before the values are asked for a channel, so a caller can tell a wrong
    // index from an attribute that yields no channel.
    if (!IsAttributeIndex(index))
        return cErrCodeKx::BadAttributeIndex;
    ToChaHandleKx* handle = values_.GetChannel(index);
    return handle ? action(*handle) : cErrCodeKx::NoChannel;
}

bool ToInstKx::HasChannelAt(int32_t index) const
{
    return values_.FindChannel(index) != nullptr;
}

ToChaHandleKx* ToInstKx::GetChannelAt(int32_t index)
{
    return IsAttributeIndex(index) ? values_.GetChannel(index) : nullptr;
}

cErrCodeKx ToInstKx::ReleaseChannelAt(int32_t index)
{
    // A valid attribute without a channel has nothing to release and answers Ok. A wrong index
    // answers NoChannel here, not BadAttributeIndex as in the methods built on WithChannel.
    if (ToChaHandleKx* handle = values_.FindChannel(index))
        handle->ReleaseChannel();
    return IsAttributeIndex(index) ? cErrCodeKx::Ok : cErrCodeKx::NoChannel;
}

int32_t ToInstKx::IndexOfChannel(const ToChaHandleKx* handle) const
{
    // The attribute alone is not enough when the handle has a channel: it must then be the very
    // handle this record holds, since another record's handle can have the same attribute. A
    // handle without a channel matches by attribute. A null handle ends the loop at once and gives
    // 0, which is no index.
    for (int32_t index = 1; handle && index <= GetAttributeCount(); ++index)
        if (handle->GetAttribute() == GetAttribute(index) &&
            (!handle->HasChannel() || handle == values_.FindChannel(index)))
            return index;
    return 0;
}

int32_t ToInstKx::GetValueCountAt(int32_t index) const
{
    // This is the last defined position, so gaps before it count too: with positions 1 and 3
    // defined it gives 3, while GetDefinedCountAt gives 2.
    const ToChaHandleKx* handle = values_.FindChannel(index);
    return handle ? handle->GetLastDefined() : 0;
}

int32_t ToInstKx::GetDefinedCountAt(int32_t index) const
{
    const ToChaHandleKx* handle = values_.FindChannel(index);
    return handle ? handle->GetDefinedCount() : 0;
}

int32_t ToInstKx::GetLengthAt(int32_t index) const
{
    return IsAttributeIndex(index) ? values_.GetLength(index) : 0;
}

cErrCodeKx ToInstKx::SetChannelLengthAt(int32_t index, int32_t length)
{
    return WithChannel(index, [&](ToChaHandleKx& handle) { return handle.SetSize(length); });
}

cErrCodeKx ToInstKx::ReserveAt(int32_t index, int32_t count)
{
    return WithChannel(index, [&](ToChaHandleKx& handle) { return handle.Reserve(count); });
}

cErrCodeKx ToInstKx::InsertInChannelAt(int32_t index, int32_t position, int32_t count)
{
    return WithChannel(index, [&](ToChaHandleKx& handle) { return handle.InsertValues(position, count); });
}

cErrCodeKx ToInstKx::DeleteInChannelAt(int32_t index, int32_t position, int32_t count)
{
    // Deleting nothing succeeds without asking for a channel. A wrong index goes on to
    // WithChannel, which reports it even for a count of 0.
    if (count == 0 && IsAttributeIndex(index))
        return cErrCodeKx::Ok;
    return WithChannel(index, [&](ToChaHandleKx& handle) { return handle.DeleteValues(position, count); });
}

cErrCodeKx ToInstKx::FillAt(int32_t index, int32_t count, const void* value, DataTypeCode type)
{
    return WithChannel(index, [&](ToChaHandleKx& handle) { return handle.Fill(value, type, count); });
}

cErrCodeKx ToInstKx::GetValuesAt(int32_t index, int32_t start, int32_t count, void* buffer, DataTypeCode type) const
{
    // Reads through the values as a whole and not through a handle, so the NoChannel answer of
    // WithChannel does not arise here.
    return IsAttributeIndex(index) ? values_.GetValues(index, start, count, buffer, type)
                                   : cErrCodeKx::BadAttributeIndex;
}

cErrCodeKx ToInstKx::GetDoubleAt(double* value, int32_t position, int32_t index) const
{
    return GetValuesAt(index, position, 1, value, DataTypeCode::Double);
}

cErrCodeKx ToInstKx::SetValuesAt(int32_t index, int32_t start, int32_t count, const void* buffer, DataTypeCode type)
{
    return IsAttributeIndex(index) ? values_.SetValues(index, start, count, buffer, type)
                                   : cErrCodeKx::BadAttributeIndex;
}

cErrCodeKx ToInstKx::FindFreePosition(int32_t index, int32_t* position) const
{
    *position = 0;
    const ToAttributeKx* attribute = GetAttribute(index);
    // A wrong index ends here, so AddValueAt answers NotAvailable for it and not
    // BadAttributeIndex.
    if (!attribute)
        return cErrCodeKx::NotAvailable;

    // An attribute that is no aggregate holds one value. A maximum below 1 means that the number
    // of values has no bound.
    const int32_t max = attribute->IsAggregate() ? attribute->shape().max : 1;
    int32_t taken = GetValueCountAt(index);
    // Only a bounded attribute has its gaps filled. With a maximum of 5 and positions 1, 2 and 4
    // defined, the last defined position is 4 but only 3 are defined, so the search stops after 2
    // and answers 3. An unbounded attribute with the same values answers 5. The loop ends because
    // fewer defined values than the last position imply a gap before it.
    if (max >= 1 && GetDefinedCountAt(index) < taken) {
        taken = 0;
        while (IsDefinedAt(index, taken + 1))
            ++taken;
    }
    // A full attribute is refused. For an unbounded one the largest int32_t is the limit, which
    // keeps the addition below from overflowing.
    if (taken >= (max >= 1 ? max : std::numeric_limits<int32_t>::max()))
        return cErrCodeKx::OutOfRange;
    *position = taken + 1;
    return cErrCodeKx::Ok;
}

cErrCodeKx ToInstKx::AddValueAt(int32_t index, const void* value, DataTypeCode type)
{
    int32_t position = 0;
    const cErrCodeKx code = FindFreePosition(index, &position);
    // The position is used only after a success; on failure it is still 0 and nothing is written.
    return Failed(code) ? code : SetValuesAt(index, position, 1, value, type);
}

cErrCodeKx ToInstKx::RemoveReference(const ToInstKx* target, int32_t index)
{
    if (!IsAttributeIndex(index))
        return cErrCodeKx::NoChannel;
    ToInstKx* const targets[] = {const_cast<ToInstKx*>(target)};
    const int32_t length = GetLengthAt(index);
    if (ToChaHandleKx* handle = values_.FindChannel(index))
        handle->RemoveReferencesTo(targets);
    // Only a shorter length marks the attribute as modified, so a record that held no reference to
    // the target keeps its state. The length must be taken before the removal for this comparison.
    if (GetLengthAt(index) < length)
        values_.SetModified(index, true);
    return cErrCodeKx::Ok;
}

bool ToInstKx::IsDefinedAt(int32_t index, int32_t position) const
{
    const ToChaHandleKx* handle = values_.FindChannel(index);
    return handle && handle->IsDefined(position);
}

void ToInstKx::SetUndefinedAt(int32_t index, int32_t position)
{
    // Without a channel nothing is defined, so there is nothing to clear.
    if (ToChaHandleKx* handle = values_.FindChannel(index))
        handle->SetUndefined(position);
}

void ToInstKx::SetUndefinedAfterAt(int32_t index, int32_t position)
{
    if (ToChaHandleKx* handle = values_.FindChannel(index))
        handle->SetUndefinedAfter(position);
}

void ToInstKx::SetDefinedAt(int32_t index, int32_t position)
{
    // Defining goes through GetChannelAt, which also refuses a wrong index; without a handle the
    // call does nothing.
    if (ToChaHandleKx* handle = GetChannelAt(index))
        handle->SetDefined(position);
}

void ToInstKx::SetDefinedFromAt(int32_t index, int32_t position)
{
    if (ToChaHandleKx* handle = GetChannelAt(index))
        handle->SetDefinedFrom(position);
}

cErrCodeKx ReadChannelValues(const ToChaHandleKx& handle, DataTypeCode type, int32_t start, int32_t count, void* buffer)
{
    // For a type that is not stored this answers Ok and leaves the buffer as it was, so Ok alone
    // does not prove that values were written.
    return IsStoredType(type) ? handle.GetValues(start, count, buffer, type) : cErrCodeKx::Ok;
}

} // namespace Kestrix
