#pragma once

#include "instances/Channel.h"

#include <memory>

namespace Kestrix {

class ToAttributeKx;

/// Owns the channel of one attribute of one instance, and is the only way to it. Nothing is converted here: a value
/// of another type than the attribute's answers `WrongDataType`, as does any value while there is no channel, which
/// an attribute of no stored type never gets. Running out of memory answers `OutOfMemory`.
class ToChaHandleKx {
public:
    /// Binds the handle to the attribute of a record, and gives it a new, empty channel.
    cErrCodeKx CreateChannel(ToAttributeKx& attribute, int32_t recordId);
    void ReleaseChannel();
    bool HasChannel() const { return channel_ != nullptr; }
    /// Whether the channel is still of the kind that its attribute, which may have been redefined, asks for.
    bool SuitsAttribute() const;

    ToAttributeKx* GetAttribute() const { return attribute_; }
    StringBase GetAttributeName() const;
    DataTypeCode GetDataType() const;
    bool IsAggregate() const { return channel_ && channel_->IsSequence(); }

    int32_t GetSize() const { return channel_ ? Channel().GetSize() : 0; }
    cErrCodeKx SetSize(int32_t size);
    cErrCodeKx Reserve(int32_t count);
    /// The new positions that lie within the old length keep their values.
    cErrCodeKx InsertValues(int32_t position, int32_t count);
    /// A count of -1 deletes to the end.
    cErrCodeKx DeleteValues(int32_t position, int32_t count);
    /// For a sequence of shorts, doubles or strings.
    cErrCodeKx Fill(const void* value, DataTypeCode type, int32_t count);

    bool IsDefined(int32_t position) const { return channel_ && Channel().IsDefined(position); }
    int32_t GetDefinedCount() const { return channel_ ? Channel().GetDefinedCount() : 0; }
    int32_t GetLastDefined() const { return channel_ ? Channel().GetLastDefined() : 0; }
    void SetDefined(int32_t position);
    void SetUndefined(int32_t position);
    void SetDefinedFrom(int32_t position);
    void SetUndefinedAfter(int32_t position);

    /// References are stored whatever their entity.
    cErrCodeKx SetValues(int32_t start, int32_t count, const void* values, DataTypeCode type);
    cErrCodeKx GetValues(int32_t start, int32_t count, void* values, DataTypeCode type) const;

    template <ElementType T>
    cErrCodeKx SetValue(int32_t position, const T& value)
    {
        return SetValues(position, 1, &value, kStoredTypeOf<T>);
    }
    cErrCodeKx SetStringValue(int32_t position, const StringBase& value) { return SetValue(position, value); }
    cErrCodeKx SetTimeValue(int32_t position, const ToTimeKx& value) { return SetValue(position, value); }
    /// `OutOfRange` or `ValueUndefined` leave the value as it is.
    template <ElementType T>
    cErrCodeKx GetValue(int32_t position, T* value) const
    {
        return Holds(kStoredTypeOf<T>) ? As<T>().GetValue(position, value) : cErrCodeKx::WrongDataType;
    }

    /// Takes the records, sorted by address, out of a list of references. The list may close up only when it is next
    /// used, so that many deletions in a row cost no more than one.
    void RemoveReferencesTo(std::span<ToInstKx* const> sorted);

private:
    bool Holds(DataTypeCode type) const { return channel_ && channel_->GetDataType() == type; }
    /// The channel, with what deletions left for later done.
    ToChaBaseKx& Channel() const
    {
        if (channel_->unsettled_) {
            channel_->unsettled_ = false;
            channel_->Settle();
        }
        return *channel_;
    }
    template <class T>
    ToChaAbsKx<T>& As() const
    {
        return static_cast<ToChaAbsKx<T>&>(Channel());
    }

    // Every attribute of every record has a handle, so it holds no more than these two.
    std::unique_ptr<ToChaBaseKx> channel_;
    ToAttributeKx* attribute_ = nullptr;
};

} // namespace Kestrix
