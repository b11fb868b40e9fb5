#pragma once

#include "instances/Referrers.h"
#include "instances/ValueStore.h"
#include "model/AttributeProperty.h"
#include "model/FlagWord.h"
#include "plugin/hosttypes/DataType.h"
#include "plugin/hosttypes/ErrCode.h"
#include "plugin/hosttypes/Time.h"

#include <optional>

namespace Kestrix {

class ToAttributeKx;
class ToEntityKx;
class ToStructureKx;

/// One instance of an entity, which makes and owns it. A pointer to it is the value of a reference.
///
/// Attributes are addressed by internal name, or by index in the `...At` forms; indexes and value positions count
/// from 1. An absent attribute answers `AttributeNotFound`, a bad index `BadAttributeIndex`, or 0 where the answer is
/// no code. Buffers hold `count` elements of `type`, and values are converted on their way. Only what changes or
/// hands out a channel makes one, so asking about an attribute without values costs no memory.
class ToInstKx : public FlagWord {
public:
    /// Takes the entity's next id; `RegisterInstance` puts the record into the list.
    explicit ToInstKx(ToEntityKx& entity);

    ToEntityKx& GetEntity() const { return values_.entity(); }
    ToStructureKx& GetModel() const;
    /// The record's own number, not its attribute "id".
    int32_t GetId() const { return values_.recordId(); }
    bool IsOfEntity(const ToEntityKx* entity) const { return &GetEntity() == entity; }
    bool IsKindOf(ToEntityKx* entity) const;
    uint64_t GetUserData() const { return userData_; }
    void SetUserData(uint64_t data) { userData_ = data; }
    /// The flag by which a `SelectionMode` chooses.
    const uint32_t* GetSelectionFlagAddress() const { return &selected_; }
    void SetSelectionFlag(bool selected);

    int32_t FindAttribute(WideView name) const;
    bool HasAttribute(WideView name, DataTypeCode type, bool aggregate) const;
    int32_t GetAttributeCount() const;
    ToAttributeKx* GetAttribute(int32_t index) const;
    StringBase GetAttributeName(int32_t index) const;
    DataTypeCode GetDataTypeAt(int32_t index) const;
    DataTypeCode GetDataType(WideView name) const;
    /// Such as "I32" or "Text".
    WideView GetDataTypeNameAt(int32_t index) const;
    WideView GetDataTypeName(WideView name) const;

    /// The position of the last defined value.
    int32_t GetValueCountAt(int32_t index) const;
    int32_t GetValueCount(WideView name) const;
    /// The number of positions, defined or not.
    int32_t GetLengthAt(int32_t index) const;
    int32_t GetLength(WideView name) const;
    /// The length again, except that an absent name answers the number of `AttributeNotFound`.
    int32_t GetSizeAt(int32_t index) const { return GetLengthAt(index); }
    int32_t GetSize(WideView name) const;
    cErrCodeKx SetChannelLengthAt(int32_t index, int32_t length);
    cErrCodeKx SetChannelLength(WideView name, int32_t length);
    /// Makes room for `count` values of a sequence that is about to be filled piece by piece; the length stays.
    cErrCodeKx ReserveAt(int32_t index, int32_t count);
    cErrCodeKx InsertInChannelAt(int32_t index, int32_t position, int32_t count);
    cErrCodeKx InsertInChannel(WideView name, int32_t position, int32_t count);
    /// A count of -1 deletes to the end.
    cErrCodeKx DeleteInChannelAt(int32_t index, int32_t position, int32_t count);
    cErrCodeKx DeleteInChannel(WideView name, int32_t position, int32_t count);

    /// An undefined position of a sequence gives its stored value, or null for a reference. An undefined single
    /// value leaves the buffer as it is.
    cErrCodeKx GetValuesAt(int32_t index, int32_t start, int32_t count, void* buffer, DataTypeCode type) const;
    cErrCodeKx GetValues(WideView name, int32_t start, int32_t count, void* buffer, DataTypeCode type) const;
    /// A sequence grows as needed and never shrinks. A reference must suit the attribute's targets.
    cErrCodeKx SetValuesAt(int32_t index, int32_t start, int32_t count, const void* buffer, DataTypeCode type);
    cErrCodeKx SetValues(WideView name, int32_t start, int32_t count, const void* buffer, DataTypeCode type);
    cErrCodeKx GetDoubleAt(double* value, int32_t position, int32_t index) const;
    cErrCodeKx GetDouble(double* value, int32_t position, WideView name) const;
    cErrCodeKx FillAt(int32_t index, int32_t count, const void* value, DataTypeCode type);
    /// Stores one value at the first free position.
    cErrCodeKx AddValueAt(int32_t index, const void* value, DataTypeCode type);
    cErrCodeKx AddValue(WideView name, const void* value, DataTypeCode type);
    cErrCodeKx FindFreePosition(int32_t index, int32_t* position) const;
    cErrCodeKx RemoveReference(const ToInstKx* target, int32_t index);

    /// The value at a position as a `T` (any element type; `ToInstKx*` for a reference), or nothing when it is
    /// undefined or does not convert.
    template <class T>
    std::optional<T> ValueAt(int32_t index, int32_t position = 1) const
    {
        T value{};
        if (!IsDefinedAt(index, position) || Failed(GetValuesAt(index, position, 1, &value, kStoredTypeOf<T>)))
            return std::nullopt;
        return value;
    }
    template <class T>
    std::optional<T> Value(WideView name, int32_t position = 1) const
    {
        return ValueAt<T>(FindAttribute(name), position);
    }

    bool IsDefinedAt(int32_t index, int32_t position) const;
    bool IsDefined(WideView name, int32_t position) const;
    void SetUndefinedAt(int32_t index, int32_t position);
    void SetUndefined(WideView name, int32_t position);
    void SetUndefinedAfterAt(int32_t index, int32_t position);
    void SetUndefinedAfter(WideView name, int32_t position);
    void SetDefinedAt(int32_t index, int32_t position);
    void SetDefinedFromAt(int32_t index, int32_t position);
    int32_t GetDefinedCountAt(int32_t index) const;
    int32_t GetDefinedCount(WideView name) const;

    /// 0.0 without values or with an undefined one; the store's undefined double for an absent name.
    double GetMinimum(WideView name) const;
    double GetMaximum(WideView name) const;
    /// Both are the store's undefined double when the range holds no position.
    cErrCodeKx GetMinMax(WideView name, int32_t first, int32_t last, double* min, double* max) const;

    bool HasChannelAt(int32_t index) const;
    /// Makes the channel on first use. The handle is good until the entity's attributes change.
    ToChaHandleKx* GetChannelAt(int32_t index);
    ToChaHandleKx* GetChannel(WideView name);
    cErrCodeKx ReleaseChannelAt(int32_t index);
    cErrCodeKx ReleaseChannel(WideView name);
    int32_t IndexOfChannel(const ToChaHandleKx* handle) const;

    struct AttributeInfo {
        DataTypeCode type;
        ValueKind kind;
        int32_t index;
        ToChaHandleKx* handle;
    };
    std::optional<AttributeInfo> GetAttributeInfo(WideView name);

    /// The record's own flag, or that of any attribute written since.
    bool IsModified() const;
    void SetModified();
    void ClearModified();
    bool GetModifiedFlag() const { return modified_; }
    void MarkModified() { modified_ = true; }
    void UnmarkModified() { modified_ = false; }
    bool IsAttributeModified(WideView name) const;
    void SetAttributeModified(WideView name);
    void ClearAttributeModified(WideView name);

    // The typed forms: `SetLongValue`, `SetLongValues`, `AddLongValue`, `GetLongValues`, and so on for every type.
#define KX_TYPED_VALUES(Name, T)                                                                                       \
    cErrCodeKx Set##Name##Value(WideView name, T const& value, int32_t start = 1, int32_t /*count*/ = 1)               \
    {                                                                                                                  \
        return SetValues(name, start, 1, &value, kStoredTypeOf<T>);                                                    \
    }                                                                                                                  \
    cErrCodeKx Set##Name##Values(WideView name, T const* values, int32_t start, int32_t count)                         \
    {                                                                                                                  \
        return SetValues(name, start, count, values, kStoredTypeOf<T>);                                                \
    }                                                                                                                  \
    cErrCodeKx Add##Name##Value(WideView name, T const& value)                                                         \
    {                                                                                                                  \
        return AddValue(name, &value, kStoredTypeOf<T>);                                                               \
    }                                                                                                                  \
    cErrCodeKx Get##Name##Values(WideView name, T* values, int32_t start, int32_t count) const                         \
    {                                                                                                                  \
        return GetValues(name, start, count, values, kStoredTypeOf<T>);                                                \
    }
    KX_TYPED_VALUES(Byte, uint8_t)
    KX_TYPED_VALUES(Short, int16_t)
    KX_TYPED_VALUES(Long, int32_t)
    KX_TYPED_VALUES(LongLong, int64_t)
    KX_TYPED_VALUES(ULongLong, uint64_t)
    KX_TYPED_VALUES(Float, float)
    KX_TYPED_VALUES(Double, double)
    KX_TYPED_VALUES(String, StringBase)
    KX_TYPED_VALUES(Time, ToTimeKx)
    KX_TYPED_VALUES(Reference, ToInstKx*)
#undef KX_TYPED_VALUES

private:
    friend class InstanceList;
    friend class ToChaHandleKx;
    friend class ToStructureKx;

    bool IsAttributeIndex(int32_t index) const;
    /// Calls `action(handle)`, making the channel if need be.
    template <class Action>
    cErrCodeKx WithChannel(int32_t index, Action action);

    bool modified_ = false;
    /// In the entity's list; 0 while pending.
    int32_t index_ = 0;
    uint32_t selected_ = 0;
    uint64_t userData_ = 0;
    ToInstInKx values_;
    Referrers referrers_;
};

/// The channel's own read; a type that no channel has reads nothing and answers `Ok`.
cErrCodeKx ReadChannelValues(const ToChaHandleKx& handle, DataTypeCode type, int32_t start, int32_t count,
                             void* buffer);

} // namespace Kestrix
