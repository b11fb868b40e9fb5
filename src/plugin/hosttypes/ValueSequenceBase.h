#pragma once

#include "plugin/hosttypes/DataType.h"

#include <span>

namespace Kestrix {

class IPluginInstanceKx;
class ValueSequence;
class ValueSequenceBuffer;

/// What `ValueSequence` and `ValueSequenceBuffer` share: the fields, in the host's layout, and every way to read them.
///
/// A sequence is empty, owns a buffer of the host allocator, borrows one, or is locked while the buffer from
/// `GetBuffer` is being filled. A locked sequence reads as empty and ignores setters. Indexes count from 0.
/// Failures are thrown as bare `cErrCodeKx` and leave the sequence as it was.
class ValueSequenceBase {
public:
    DataTypeCode GetType() const { return IsLocked() ? DataTypeCode::Unknown : type_; }
    int32_t GetCount() const { return IsLocked() ? 0 : count_; }
    void* GetData() const { return IsLocked() ? nullptr : data_; }
    bool IsLocked() const { return (flags_ & kLocked) != 0; }
    bool IsBorrowed() const { return (flags_ & kBorrowed) != 0; }

    /// All elements, unconverted; `WrongValueType` if there are some of another type.
    template <ElementType T>
    std::span<const T> Elements() const
    {
        if (GetCount() <= 0 || !data_)
            return {};
        if (type_ != kDataTypeOf<T>)
            throw cErrCodeKx::WrongValueType;
        return {static_cast<const T*>(data_), static_cast<size_t>(count_)};
    }

    /// Does not check the index; `WrongDataType` for a type without an element layout.
    void* ElementPointer(int32_t index) const;
    /// Null for an index outside the sequence.
    void* ElementPointerChecked(int32_t index) const;

    /// Any number, by `ConvertNumber`. Throws `OutOfRange`, `MissingObject` without data, or `WrongValueType`.
    template <class Number>
    Number GetNumber(int32_t index = 0) const;
    uint8_t GetByte(int32_t index = 0) const { return GetNumber<uint8_t>(index); }
    int16_t GetShort(int32_t index = 0) const { return GetNumber<int16_t>(index); }
    int32_t GetLong(int32_t index = 0) const { return GetNumber<int32_t>(index); }
    int64_t GetLongLong(int32_t index = 0) const { return GetNumber<int64_t>(index); }
    float GetFloat(int32_t index = 0) const { return GetNumber<float>(index); }
    double GetDouble(int32_t index = 0) const { return GetNumber<double>(index); }
    uint64_t GetULongLong(int32_t index = 0) const { return GetNumber<uint64_t>(index); }
    uint32_t GetULong(int32_t index = 0) const { return GetNumber<uint32_t>(index); }
    uint16_t GetUShort(int32_t index = 0) const { return GetNumber<uint16_t>(index); }
    int8_t GetSByte(int32_t index = 0) const { return GetNumber<int8_t>(index); }

    // These do not convert. They throw `WrongValueType`, `OutOfRange`, or `ValueUndefined` without data.
    StringBase GetString(int32_t index = 0) const { return Exact<StringBase>(index); }
    ToTimeKx GetTime(int32_t index = 0) const { return Exact<ToTimeKx>(index); }
    template <class Target = IPluginInstanceKx>
    Target* GetReference(int32_t index = 0) const
    {
        return Exact<Target*>(index);
    }

    /// Copies up to `count` elements. Throws `Failed` while locked or into itself, `OutOfRange` for a start beyond
    /// the end.
    void SubSequence(int32_t start, int32_t count, ValueSequence& out) const;
    void SubSequence(int32_t start, int32_t count, ValueSequenceBuffer& out) const;

    /// Strings compare ordinally, and references must be handles.
    friend bool operator==(const ValueSequenceBase& a, const ValueSequenceBase& b);
    /// Of one `fpClass`, and within an epsilon of `a`.
    static bool FloatEqual(float a, float b);
    static bool DoubleEqual(double a, double b);
    /// The same id in entities of the same name.
    static bool ReferenceEqual(const IPluginInstanceKx* a, const IPluginInstanceKx* b);

    /// The ranges may overlap. `WrongDataType` for a type without an element layout.
    static void CopyElements(DataTypeCode type, void* destination, const void* source, int32_t count);

    /// Ends the filling and keeps at most `count` elements.
    void ReleaseBuffer(int32_t count);
    /// Keeps at most `count` elements and answers how many are left; `Failed` while locked.
    int32_t Truncate(int32_t count);
    /// Replaces elements that exist. Throws `Failed` while locked, `OutOfRange` or `WrongValueType`.
    void WriteRange(int32_t start, DataTypeCode type, const void* data, int32_t count);
    /// Goes on showing the buffer, but leaves freeing it to the caller. False while locked or borrowed.
    bool Detach();

protected:
    static constexpr uint32_t kLocked = 1;
    static constexpr uint32_t kBorrowed = 2;

    ValueSequenceBase() = default;
    ValueSequenceBase(const ValueSequenceBase&) = delete;
    ValueSequenceBase& operator=(const ValueSequenceBase&) = delete;
    ~ValueSequenceBase() { Drop(); }

    /// Empties the sequence and keeps the lock.
    void Drop() noexcept;
    /// Takes the buffer in place of its own; false while locked.
    bool Hold(DataTypeCode type, int32_t count, void* data, bool borrowed);
    void* LockNewBuffer(DataTypeCode type, int32_t count);
    /// Without data or memory for the copy, the sequence ends empty and without a type.
    void CopyToNewBuffer(DataTypeCode type, const void* data, int32_t count);
    void SwapFields(ValueSequenceBase& other) noexcept;
    void ReleaseHandles();
    void RequireUnlocked() const;

    void* data_ = nullptr;
    uint32_t flags_ = 0;
    DataTypeCode type_ = DataTypeCode::Unknown;
    int32_t count_ = 0;

private:
    bool Contains(int32_t index) const { return index >= 0 && index < GetCount(); }
    const void* ExactElement(DataTypeCode type, int32_t index) const;
    template <class T>
    const T& Exact(int32_t index) const
    {
        return *static_cast<const T*>(ExactElement(kDataTypeOf<T>, index));
    }
    template <class Sequence>
    void CopyRangeTo(int32_t start, int32_t count, Sequence& out) const;
};

/// The operations that come down to the `SetValues` and `Clear` of `Sequence`.
template <class Sequence>
class ValueSequenceSetters : public ValueSequenceBase {
public:
    template <ElementType T>
    void SetValue(const T& value)
    {
        self().SetValues(kDataTypeOf<T>, &value, 1);
    }
    void SetByte(uint8_t value) { SetValue(value); }
    void SetShort(int16_t value) { SetValue(value); }
    void SetLong(int32_t value) { SetValue(value); }
    void SetLongLong(int64_t value) { SetValue(value); }
    void SetFloat(float value) { SetValue(value); }
    void SetDouble(double value) { SetValue(value); }
    void SetTime(const ToTimeKx& value) { SetValue(value); }
    void SetString(const StringBase& value) { SetValue(value); }
    void SetString(const char* ansi) { SetValue(StringBase(ansi)); }
    /// Adds no reference.
    void SetReference(void* value) { SetValue(value); }
    void SetULongLong(uint64_t value) { SetValue(value); }
    void SetULong(uint32_t value) { SetValue(value); }
    void SetUShort(uint16_t value) { SetValue(value); }
    void SetSByte(int8_t value) { SetValue(value); }

    void ClearUnlocked()
    {
        if (!IsLocked())
            self().Clear();
    }

    /// Releases each handle of a reference sequence, then `ClearUnlocked`.
    void ReleaseReferences()
    {
        ReleaseHandles();
        ClearUnlocked();
    }

    /// Ends the filling and discards the buffer.
    void FreeBuffer()
    {
        if (!IsLocked())
            return;
        self().Clear();
        flags_ &= ~kLocked;
    }

protected:
    /// Copy assignment. A source without elements hands over its type, whatever that is.
    Sequence& Assign(const ValueSequenceBase& other)
    {
        if (&other == this || IsLocked())
            return self();
        self().SetValues(other.GetType(), other.GetData(), other.GetCount());
        if (!HasElementLayout(other.GetType())) {
            self().Clear();
            type_ = other.GetType();
        }
        return self();
    }

private:
    Sequence& self() { return static_cast<Sequence&>(*this); }
};

} // namespace Kestrix
