#pragma once

#include "plugin/hosttypes/DataType.h"

#include <span>

namespace Kestrix {

class ToInstKx;

template <class T>
inline constexpr DataTypeCode kStoredTypeOf = kDataTypeOf<T>;

/// Whether an attribute of this type can hold values. The narrow unsigned types and `SByte` only convert.
constexpr bool IsStoredType(DataTypeCode type)
{
    return HasElementLayout(type) && type <= DataTypeCode::ULongLong;
}

/// The values of one attribute of one instance. Positions count from 1, and each has a flag that says whether its
/// value is defined. Clearing a flag keeps the value behind it. Running out of memory throws `std::bad_alloc`.
class ToChaBaseKx {
public:
    virtual ~ToChaBaseKx() = default;

    virtual DataTypeCode GetDataType() const = 0;
    virtual bool IsSequence() const = 0;
    virtual int32_t GetSize() const = 0;
    /// New positions are undefined.
    virtual cErrCodeKx SetSize(int32_t size) = 0;
    virtual void Reserve(int32_t count) = 0;

    virtual bool IsDefined(int32_t position) const = 0;
    virtual int32_t GetDefinedCount() const = 0;
    /// 0 when no value is defined.
    virtual int32_t GetLastDefined() const = 0;
    virtual void SetDefined(int32_t position, bool defined) = 0;
    virtual void SetDefinedFrom(int32_t position, bool defined) = 0;

    // The caller has checked the range.
    /// Copies the values from `position` on `count` places up. The gap keeps what it held.
    virtual void Insert(int32_t position, int32_t count) = 0;
    virtual void Delete(int32_t position, int32_t count) = 0;

    /// Finishes what `Purge` left for later. Every other operation expects it done.
    virtual void Settle() {}

private:
    friend class ToChaHandleKx;

    // The handle's, kept here where the channel has room to spare.
    /// The record whose values these are, which a reference names to its target.
    int32_t recordId_ = 0;
    /// Whether `Settle` has work to do.
    bool unsettled_ = false;
};

template <class T>
class ToChaAbsKx : public ToChaBaseKx {
public:
    DataTypeCode GetDataType() const final { return kStoredTypeOf<T>; }

    /// A sequence grows to take them.
    virtual cErrCodeKx SetValues(int32_t start, int32_t count, const T* values) = 0;
    virtual cErrCodeKx GetValues(int32_t start, int32_t count, T* values) const = 0;
    /// Makes the channel `count` defined copies of the value.
    virtual cErrCodeKx Fill(const T& /*value*/, int32_t /*count*/) { return cErrCodeKx::NotAvailable; }
    /// The first value of a sequence; null when it has stored none.
    virtual const T* GetDataPointer() const { return nullptr; }

    cErrCodeKx SetValue(int32_t position, const T& value) { return SetValues(position, 1, &value); }
    cErrCodeKx GetValue(int32_t position, T* value) const
    {
        if (position < 1 || position > GetSize())
            return cErrCodeKx::OutOfRange;
        return IsDefined(position) ? GetValues(position, 1, value) : cErrCodeKx::ValueUndefined;
    }

    /// For references alone: closes up over the defined positions that hold one of the sorted records, and makes
    /// the undefined ones forget it. A sequence may leave the closing up to `Settle`.
    virtual void Purge(std::span<ToInstKx* const> sorted) = 0;
};

} // namespace Kestrix
