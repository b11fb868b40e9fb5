/*
 * Stands between callers and the channel: it checks types and ranges, turns a lack of memory into
 * a code, and picks the typed channel for values passed as untyped pointers. Nearly all access
 * goes through `Channel`, which first settles what an earlier removal of references put off; the
 * removal itself goes round it. Without a channel, sizes are 0, flag changes do nothing and values
 * are refused.
 */
#include "instances/ChannelHandle.h"

#include "instances/Instance.h"
#include "instances/OutOfMemory.h"
#include "model/Attribute.h"

namespace Kestrix {
namespace {

constexpr int32_t kMaxSize = std::numeric_limits<int32_t>::max();
constexpr int32_t kToTheEnd = -1;

} // namespace

void ToChaHandleKx::ReleaseChannel()
{
    channel_.reset();
    attribute_ = nullptr;
}

bool ToChaHandleKx::SuitsAttribute() const
{
    // A handle without a channel suits whatever its attribute has become. The null test also
    // guards `attribute_`, which is set whenever there is a channel.
    return !channel_ || (Holds(attribute_->type()) && IsAggregate() == attribute_->IsAggregate());
}

StringBase ToChaHandleKx::GetAttributeName() const
{
    return attribute_ ? attribute_->name() : StringBase();
}

DataTypeCode ToChaHandleKx::GetDataType() const
{
    // The channel's own type comes first, because the attribute may have been redefined since the
    // channel was made.
    if (channel_)
        return channel_->GetDataType();
    return attribute_ ? attribute_->type() : DataTypeCode::Unknown;
}

cErrCodeKx ToChaHandleKx::SetSize(int32_t size)
{
    if (size < 0)
        return cErrCodeKx::OutOfRange;
    return channel_ ? Channel().SetSize(size) : cErrCodeKx::Ok;
}

cErrCodeKx ToChaHandleKx::Reserve(int32_t count)
{
    return OrOutOfMemory([&] {
        if (channel_ && count > 0)
            Channel().Reserve(count);
        return cErrCodeKx::Ok;
    });
}

cErrCodeKx ToChaHandleKx::InsertValues(int32_t position, int32_t count)
{
    // A position one past the end appends: with 5 values, 6 is accepted and 7 is not. The count is
    // compared with the room left, since adding it to the size first could overflow.
    if (position < 1 || position - 1 > GetSize() || count < 0 || count > kMaxSize - GetSize())
        return cErrCodeKx::OutOfRange;
    return OrOutOfMemory([&] {
        if (channel_ && count > 0)
            Channel().Insert(position, count);
        return cErrCodeKx::Ok;
    });
}

cErrCodeKx ToChaHandleKx::DeleteValues(int32_t position, int32_t count)
{
    if (count < kToTheEnd)
        return cErrCodeKx::OutOfRange;
    // This answers `Ok` whatever the position. It also covers a missing channel, whose size is 0,
    // so the code below can use the channel without a test.
    if (count == 0 || GetSize() == 0)
        return cErrCodeKx::Ok;
    if (position < 1 || position > GetSize())
        return cErrCodeKx::OutOfRange;
    // With 10 values and position 8 the rest is 3, so a count of 5 and a count of -1 both delete
    // 3.
    const int32_t rest = GetSize() - position + 1;
    Channel().Delete(position, count == kToTheEnd ? rest : std::min(count, rest));
    return cErrCodeKx::Ok;
}

cErrCodeKx ToChaHandleKx::Fill(const void* value, DataTypeCode type, int32_t count)
{
    // The type must match exactly, because the visitor below casts both the channel and the value
    // to it unchecked.
    if (!Holds(type) || (type != DataTypeCode::Short && type != DataTypeCode::Double && type != DataTypeCode::String))
        return cErrCodeKx::WrongDataType;
    return VisitDataType<ToInstKx*>(type, [&]<class T>(std::type_identity<T>) {
        return OrOutOfMemory([&] { return As<T>().Fill(*static_cast<const T*>(value), count); });
    });
}

void ToChaHandleKx::SetDefined(int32_t position)
{
    if (channel_)
        Channel().SetDefined(position, true);
}

void ToChaHandleKx::SetUndefined(int32_t position)
{
    if (channel_)
        Channel().SetDefined(position, false);
}

void ToChaHandleKx::SetDefinedFrom(int32_t position)
{
    if (channel_)
        Channel().SetDefinedFrom(position, true);
}

void ToChaHandleKx::SetUndefinedAfter(int32_t position)
{
    // Comparing with the size first keeps `position + 1` from overflowing. A position of 0 makes
    // all values undefined.
    if (channel_ && position < GetSize())
        Channel().SetDefinedFrom(position + 1, false);
}

cErrCodeKx ToChaHandleKx::SetValues(int32_t start, int32_t count, const void* values, DataTypeCode type)
{
    if (!Holds(type))
        return cErrCodeKx::WrongDataType;
    return OrOutOfMemory([&] {
        // Each target learns who refers to it before the reference is stored. If memory runs out
        // between the two, a target may list a referrer too many, but no reference is stored
        // without its entry. Null references are skipped, and a negative count gives an empty
        // span.
        if (type == DataTypeCode::Reference) {
            for (ToInstKx* target : std::span(static_cast<ToInstKx* const*>(values), std::max(count, 0)))
                if (target)
                    target->referrers_.Add({&attribute_->owner(), channel_->recordId_});
        }
        return VisitDataType<ToInstKx*>(type, [&]<class T>(std::type_identity<T>) {
            return As<T>().SetValues(start, count, static_cast<const T*>(values));
        });
    });
}

cErrCodeKx ToChaHandleKx::GetValues(int32_t start, int32_t count, void* values, DataTypeCode type) const
{
    if (!Holds(type))
        return cErrCodeKx::WrongDataType;
    return VisitDataType<ToInstKx*>(type, [&]<class T>(std::type_identity<T>) {
        return OrOutOfMemory([&] { return As<T>().GetValues(start, count, static_cast<T*>(values)); });
    });
}

void ToChaHandleKx::RemoveReferencesTo(std::span<ToInstKx* const> sorted)
{
    if (Holds(DataTypeCode::Reference)) {
        // Not through `As`, which would settle what an earlier deletion left.
        static_cast<ToChaAbsKx<ToInstKx*>&>(*channel_).Purge(sorted);
        // The next call that goes through `Channel` clears this flag and settles. Further removals
        // before then only purge again.
        channel_->unsettled_ = true;
    }
}

} // namespace Kestrix
