/*
 * Holds the values of one record in slots, one per attribute, and converts between the type a
 * caller names and the type a channel stores. Reads run from GetValues to Read and writes from
 * SetValues to Write; where the types differ, both pass through a typed temporary. Attribute
 * indexes count from 1 and slots from 0, hence the repeated `index - 1`. After a change to the
 * entity, FollowAttributes moves channels to their new slots first and then reshapes those that no
 * longer suit their attribute.
 */
#include "instances/ValueStore.h"

#include "instances/Instance.h"
#include "instances/OutOfMemory.h"
#include "model/Structure.h"

#include <algorithm>
#include <utility>

namespace Kestrix {
namespace {

/// Calls `use(void*)` with room for `count` values of the type.
template <class Use>
cErrCodeKx WithTemporary(DataTypeCode type, int32_t count, Use use)
{
    // Only a count above 1 needs the vector: with 3 `use` gets three values in `many`, with 0 or 1
    // the address of `one`. The room is gone on return, so `use` must not keep the pointer.
    return VisitDataType<ToInstKx*>(type, [&]<class T>(std::type_identity<T>) {
        T one{};
        std::vector<T> many(count > 1 ? count : 0);
        return use(static_cast<void*>(count > 1 ? many.data() : &one));
    });
}

// The number by which ScanMinMaxOf orders a value. The last branch needs a type that casts to
// double, so ScanMinMax must keep pointers out.
template <class T>
double Magnitude(const T& value)
{
    if constexpr (std::is_same_v<T, ToTimeKx>)
        return value.GetCalendarSeconds();
    else if constexpr (std::is_same_v<T, StringBase>)
        return value.size();
    else
        return static_cast<double>(value);
}

template <class T>
cErrCodeKx ScanMinMaxOf(const ToChaHandleKx& handle, int32_t first, int32_t last, double& min, double& max)
{
    T value{};
    // A 64-bit counter, because a 32-bit one would overflow on the last step when `last` is the
    // greatest int32_t.
    for (int64_t position = first; position <= last; ++position) {
        if (const cErrCodeKx code = handle.GetValue(static_cast<int32_t>(position), &value); Failed(code))
            return code;
        const double magnitude = Magnitude(value);
        // The first position overwrites whatever the caller had in `min` and `max`. For 5, 2, 9
        // the minimum goes 5, 2, 2 and the maximum 5, 5, 9. If a later read fails, both keep the
        // results so far.
        min = position == first || magnitude < min ? magnitude : min;
        max = position == first || magnitude > max ? magnitude : max;
    }
    return cErrCodeKx::Ok;
}

} // namespace

const ToChaHandleKx* ToInstInKx::FindChannel(int32_t index) const
{
    // The slots may be fewer than the entity's attributes, since they grow on demand, so the
    // bounds are tested before the slot is touched.
    const bool present = index >= 1 && index <= slots_.size() && slots_.handle(index - 1).HasChannel();
    return present ? &slots_.handle(index - 1) : nullptr;
}

ToChaHandleKx* ToInstInKx::FindChannel(int32_t index)
{
    return std::as_const(*this).FindChannel(index) ? &slots_.handle(index - 1) : nullptr;
}

ToChaHandleKx& ToInstInKx::HandleAt(int32_t index)
{
    // Grows to the entity's whole attribute count and not just to `index`, so that later
    // attributes find their room already there.
    if (index > slots_.size())
        slots_.Grow(entity_.AttributeCount());
    return slots_.handle(index - 1);
}

ToChaHandleKx* ToInstInKx::GetChannel(int32_t index)
{
    if (ToChaHandleKx* handle = FindChannel(index))
        return handle;
    // Both the growth of the slots and the making of the channel run inside OrOutOfMemory. Success
    // does not promise that the handle has a channel, which is why SetValues asks HasChannel
    // again.
    const auto create = [&] { return HandleAt(index).CreateChannel(*entity_.GetAttributeByIndex(index), recordId_); };
    return Failed(OrOutOfMemory(create)) ? nullptr : &slots_.handle(index - 1);
}

int32_t ToInstInKx::GetLength(int32_t index) const
{
    if (const ToChaHandleKx* handle = FindChannel(index))
        return handle->GetSize();
    const ToAttributeKx& attribute = *entity_.GetAttributeByIndex(index);
    if (!IsStoredType(attribute.type()))
        return 0;
    // Without a channel the length comes from the shape: `Sequence(3)` gives 3, while a single
    // value gives 1 even when it is optional and its minimum is 0.
    return attribute.IsAggregate() ? std::max(attribute.shape().min, 0) : 1;
}

cErrCodeKx ToInstInKx::GetValues(int32_t index, int32_t start, int32_t count, void* buffer, DataTypeCode type) const
{
    if (const ToChaHandleKx* handle = FindChannel(index))
        return Read(*handle, start, count, buffer, type);
    // Reading must not add a channel to the record, so a fresh one, made for this call from the
    // same attribute, answers in its place.
    ToChaHandleKx empty;
    if (Failed(empty.CreateChannel(*entity_.GetAttributeByIndex(index), recordId_)))
        return cErrCodeKx::NoChannel;
    return Read(empty, start, count, buffer, type);
}

cErrCodeKx ToInstInKx::Read(const ToChaHandleKx& handle, int32_t start, int32_t count, void* buffer,
                            DataTypeCode type) const
{
    // A single value ignores `start` and caps the count: 5 becomes 1. A negative count stays
    // negative and is left to the checks that follow.
    if (!handle.IsAggregate()) {
        start = 1;
        count = std::min(count, 1);
    }
    const DataTypeCode stored = handle.GetDataType();
    // References are never converted; the handle itself answers a request for them in another
    // type.
    if (!handle.HasChannel() || stored == type || stored == DataTypeCode::Reference)
        return handle.GetValues(start, count, buffer, type);
    // The count sizes the temporary below, so it is checked before anything is allocated.
    if (count < 0 || count > handle.GetSize())
        return cErrCodeKx::OutOfRange;

    const auto convert = [&](void* values) {
        if (const cErrCodeKx code = handle.GetValues(start, count, values, stored); Failed(code))
            return code;
        // An undefined single value is converted with a count of 0, so what the temporary holds is
        // not passed on as a value. An aggregate passes its full count.
        const bool hasValues = handle.IsAggregate() || handle.IsDefined(1);
        return entity_.GetStructure().ConvertValues(buffer, type, values, stored, hasValues ? count : 0,
                                                    handle.GetAttribute()->enumeration());
    };
    return OrOutOfMemory([&] { return WithTemporary(stored, count, convert); });
}

cErrCodeKx ToInstInKx::SetValues(int32_t index, int32_t start, int32_t count, const void* buffer, DataTypeCode type)
{
    ToChaHandleKx* handle = GetChannel(index);
    if (!handle)
        return cErrCodeKx::NoChannel;
    if (!handle->HasChannel())
        return cErrCodeKx::WrongDataType;
    // The sum is formed in 64 bits: a start of 2147483647 with a count of 2 gives 2147483648 and
    // is refused, where 32 bits would overflow. For a single value, start 2 with count 1 gives 2,
    // above the limit of 1.
    const int64_t limit = handle->IsAggregate() ? std::numeric_limits<int32_t>::max() : 1;
    if (start < 1 || count < 0 || int64_t{start} - 1 + count > limit)
        return cErrCodeKx::OutOfRange;
    // The new positions stay, undefined, when the values are refused.
    if (const int32_t last = start - 1 + count; last > handle->GetSize())
        handle->SetSize(last);
    // The attribute counts as modified only once the write has succeeded.
    const cErrCodeKx code = OrOutOfMemory([&] { return Write(index, *handle, start, count, buffer, type); });
    if (!Failed(code))
        SetModified(index, true);
    return code;
}

cErrCodeKx ToInstInKx::Write(int32_t index, ToChaHandleKx& handle, int32_t start, int32_t count, const void* buffer,
                             DataTypeCode type)
{
    const DataTypeCode stored = handle.GetDataType();
    if (stored == DataTypeCode::Reference) {
        // Only when the caller names the type Reference may the buffer be read as record pointers,
        // so only then are the targets checked here.
        if (type == stored && !AcceptsTargets(index, std::span(static_cast<ToInstKx* const*>(buffer), count)))
            return cErrCodeKx::InvalidObject;
        return handle.SetValues(start, count, buffer, type);
    }
    IEnumKx* enumeration = handle.GetAttribute()->enumeration();
    // Texts of an enumeration take the way through ConvertValues even when the types agree,
    // because only that call is given the enumeration.
    if (type == stored && !(enumeration && stored == DataTypeCode::String))
        return handle.SetValues(start, count, buffer, type);
    return WithTemporary(stored, count, [&](void* values) {
        // The whole batch is converted before the handle sees any of it, so a failed conversion
        // writes none of the values.
        const cErrCodeKx code = entity_.GetStructure().ConvertValues(values, stored, buffer, type, count, enumeration);
        return Failed(code) ? code : handle.SetValues(start, count, values, stored);
    });
}

bool ToInstInKx::AcceptsTargets(int32_t index, std::span<ToInstKx* const> references) const
{
    // Remembers the entity accepted last, so a run of references to one entity asks once: targets
    // of entities A, A, B, A ask three times. Null references pass, and so does an empty list.
    const ToEntityKx* accepted = nullptr;
    for (const ToInstKx* reference : references) {
        if (!reference || &reference->GetEntity() == accepted)
            continue;
        if (!entity_.AcceptsReferenceTarget(index, &reference->GetEntity()))
            return false;
        accepted = &reference->GetEntity();
    }
    return true;
}

cErrCodeKx ToInstInKx::ScanMinMax(int32_t index, int32_t first, int32_t last, double* min, double* max) const
{
    // Tested before the channel is looked up, so an empty range succeeds even for an attribute
    // without one.
    if (first > last)
        return cErrCodeKx::Ok;
    const ToChaHandleKx* handle = FindChannel(index);
    if (!handle)
        return cErrCodeKx::ValueUndefined;
    return VisitDataType<ToInstKx*>(handle->GetDataType(), [&]<class T>(std::type_identity<T>) {
        if constexpr (std::is_pointer_v<T>)
            return cErrCodeKx::WrongValueType;
        else
            return ScanMinMaxOf<T>(*handle, first, last, *min, *max);
    });
}

bool ToInstInKx::IsModified(int32_t index) const
{
    return index >= 1 && index <= slots_.size() && slots_.IsModified(index - 1);
}

void ToInstInKx::SetModified(int32_t index, bool modified)
{
    // Does nothing when the flag already has the value. Clearing it for an attribute beyond the
    // slots therefore allocates nothing.
    if (modified != IsModified(index)) {
        HandleAt(index);
        slots_.SetModified(index - 1, modified);
    }
}

void ToInstInKx::RemoveReferencesTo(std::span<ToInstKx* const> sorted)
{
    for (ToChaHandleKx& handle : slots_.handles())
        handle.RemoveReferencesTo(sorted);
}

int32_t AttributePlaces::IndexOf(const ToAttributeKx* attribute)
{
    // The table is built on the first call and never refreshed, so an AttributePlaces must not
    // outlive the next change to the entity's attributes.
    if (!std::exchange(read_, true)) {
        places_.reserve(entity_.attributes().size());
        for (int32_t index = 1; index <= entity_.AttributeCount(); ++index)
            places_.emplace_back(entity_.GetAttributeByIndex(index), index);
        // Pairs sort by address first, which the binary search below relies on.
        std::ranges::sort(places_);
    }
    const auto found =
        std::ranges::lower_bound(places_, attribute, {}, &std::pair<const ToAttributeKx*, int32_t>::first);
    return found != places_.end() && found->first == attribute ? found->second : 0;
}

void ToInstInKx::FollowAttributes(AttributePlaces& places)
{
    const std::span<ToChaHandleKx> handles = slots_.handles();
    // Compares addresses, so a redefined attribute still counts as in place. A handle without an
    // attribute has nothing to move and counts as well.
    const auto isInPlace = [&](const ToChaHandleKx& handle) {
        const ToAttributeKx* attribute = handle.GetAttribute();
        return !attribute ||
               attribute == entity_.GetAttributeByIndex(static_cast<int32_t>(&handle - handles.data()) + 1);
    };
    // When nothing has moved, `places` is not asked and need not read the entity.
    if (!std::ranges::all_of(handles, isInPlace)) {
        ValueSlots moved(entity_.AttributeCount());
        // With attributes A, B, C and B removed, the channel of C goes from offset 2 to index 2,
        // which is offset 1. That of B gets index 0 and goes away with the old slots. The modified
        // flag travels with its channel.
        for (int32_t offset = 0; offset < slots_.size(); ++offset) {
            if (const int32_t index = places.IndexOf(slots_.handle(offset).GetAttribute())) {
                moved.handle(index - 1) = std::move(slots_.handle(offset));
                moved.SetModified(index - 1, slots_.IsModified(offset));
            }
        }
        slots_ = std::move(moved);
    }
    // Asks for the handles again, because `handles` was taken before the slots may have been
    // replaced.
    for (ToChaHandleKx& handle : slots_.handles())
        if (!handle.SuitsAttribute())
            Reshape(handle);
}

void ToInstInKx::Reshape(ToChaHandleKx& handle)
{
    // The old channel is moved aside and a new one made for the same attribute. If that fails, the
    // handle stays without the old values.
    const ToChaHandleKx old = std::exchange(handle, {});
    if (Failed(handle.CreateChannel(*old.GetAttribute(), recordId_)) || !handle.HasChannel())
        return;
    const DataTypeCode type = handle.GetDataType();
    for (int32_t position = old.GetLastDefined(); position >= 1; --position) {
        if (!old.IsDefined(position))
            continue;
        // The result is ignored on purpose of the loop: a value that does not convert is skipped
        // and the others are still carried over.
        WithTemporary(type, 1, [&](void* value) {
            const cErrCodeKx code = Read(old, position, 1, value, type);
            return Failed(code) ? code : handle.SetValues(position, 1, value, type);
        });
    }
}

} // namespace Kestrix
