#pragma once

#include "plugin/hosttypes/ErrCode.h"
#include "plugin/hosttypes/Interface.h"
#include "plugin/hosttypes/Time.h"

#include <concepts>
#include <limits>
#include <type_traits>

namespace Kestrix {

enum class DataTypeCode : uint32_t {
    Unknown = 0,
    Byte,
    Short,
    Long,
    LongLong,
    Float,
    Double,
    Time,
    String,
    Reference,
    Blob,
    ULongLong,
    ULong,
    UShort,
    SByte,
};

/// The code of an element type. References are pointers: to handles at the boundary, to records inside the store.
template <class T>
inline constexpr DataTypeCode kDataTypeOf = std::is_same_v<T, uint8_t>      ? DataTypeCode::Byte
                                            : std::is_same_v<T, int16_t>    ? DataTypeCode::Short
                                            : std::is_same_v<T, int32_t>    ? DataTypeCode::Long
                                            : std::is_same_v<T, int64_t>    ? DataTypeCode::LongLong
                                            : std::is_same_v<T, float>      ? DataTypeCode::Float
                                            : std::is_same_v<T, double>     ? DataTypeCode::Double
                                            : std::is_same_v<T, ToTimeKx>   ? DataTypeCode::Time
                                            : std::is_same_v<T, StringBase> ? DataTypeCode::String
                                            : std::is_pointer_v<T>          ? DataTypeCode::Reference
                                            : std::is_same_v<T, uint64_t>   ? DataTypeCode::ULongLong
                                            : std::is_same_v<T, uint32_t>   ? DataTypeCode::ULong
                                            : std::is_same_v<T, uint16_t>   ? DataTypeCode::UShort
                                            : std::is_same_v<T, int8_t>     ? DataTypeCode::SByte
                                                                            : DataTypeCode::Unknown;

template <class T>
concept ElementType = (kDataTypeOf<T> != DataTypeCode::Unknown);

constexpr bool IsNumberType(DataTypeCode type)
{
    return (type >= DataTypeCode::Byte && type <= DataTypeCode::Double) ||
           (type >= DataTypeCode::ULongLong && type <= DataTypeCode::SByte);
}

/// False for `Unknown`, `Blob` and codes that do not exist.
constexpr bool HasElementLayout(DataTypeCode type)
{
    return type >= DataTypeCode::Byte && type <= DataTypeCode::SByte && type != DataTypeCode::Blob;
}

/// Calls `visit(std::type_identity<T>{})` for the number type of the code; throws `WrongDataType` for any other code.
///
///     VisitNumberType(type, [&]<class T>(std::type_identity<T>) { return Sum(static_cast<const T*>(data), n); });
template <class Visitor>
constexpr decltype(auto) VisitNumberType(DataTypeCode type, Visitor&& visit)
{
    switch (type) {
    case DataTypeCode::Byte:
        return visit(std::type_identity<uint8_t>{});
    case DataTypeCode::Short:
        return visit(std::type_identity<int16_t>{});
    case DataTypeCode::Long:
        return visit(std::type_identity<int32_t>{});
    case DataTypeCode::LongLong:
        return visit(std::type_identity<int64_t>{});
    case DataTypeCode::Float:
        return visit(std::type_identity<float>{});
    case DataTypeCode::Double:
        return visit(std::type_identity<double>{});
    case DataTypeCode::ULongLong:
        return visit(std::type_identity<uint64_t>{});
    case DataTypeCode::ULong:
        return visit(std::type_identity<uint32_t>{});
    case DataTypeCode::UShort:
        return visit(std::type_identity<uint16_t>{});
    case DataTypeCode::SByte:
        return visit(std::type_identity<int8_t>{});
    default:
        throw cErrCodeKx::WrongDataType;
    }
}

/// As `VisitNumberType`, for every type with an element layout. References are visited as `Pointer`.
template <class Pointer = void*, class Visitor>
constexpr decltype(auto) VisitDataType(DataTypeCode type, Visitor&& visit)
{
    switch (type) {
    case DataTypeCode::Time:
        return visit(std::type_identity<ToTimeKx>{});
    case DataTypeCode::String:
        return visit(std::type_identity<StringBase>{});
    case DataTypeCode::Reference:
        return visit(std::type_identity<Pointer>{});
    default:
        return VisitNumberType(type, visit);
    }
}

/// A cast that is defined for every input. Integers wrap. A real is cut toward zero and held to the range of an
/// integer target, and NaN gives 0; a double too large for a float gives an infinity.
template <class To, class From>
constexpr To ConvertNumber(From from)
{
    if constexpr (std::floating_point<From> && std::integral<To>) {
        using Limits = std::numeric_limits<To>;
        if (__builtin_isnan(from))
            return 0;
        if (from <= static_cast<From>(Limits::min()))
            return Limits::min();
        if (from >= static_cast<From>(Limits::max()))
            return Limits::max();
    }
    return static_cast<To>(from);
}

/// In bytes; 0 for a type without an element layout.
constexpr uint32_t DataTypeElementSize(DataTypeCode type)
{
    const auto size = []<class T>(std::type_identity<T>) -> uint32_t { return sizeof(T); };
    return HasElementLayout(type) ? VisitDataType(type, size) : 0;
}

// Names compare ordinally. One that is not known gives `Unknown`; a type that has no name gives the empty text.

/// Such as "DT_LONG"; "DT_UNKNOWN" for the types that ASAM ODS lacks.
WideView DataTypeName(DataTypeCode type);
DataTypeCode DataTypeFromDtName(WideView name);

/// Such as "long_attribute".
WideView AttributeEntityNameFromType(DataTypeCode type);
DataTypeCode AttributeTypeFromElementName(WideView name);

/// The type that holds these values where only the classic sequence types exist.
DataTypeCode SequenceStorageType(DataTypeCode type);
/// The name of that storage type, such as "long_sequence".
WideView SequenceNameFromType(DataTypeCode type);

} // namespace Kestrix
