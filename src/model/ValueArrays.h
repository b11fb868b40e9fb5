#pragma once

#include "instances/Channel.h"

namespace Kestrix {

/// The bytes of one element; 0 for a type that is not stored.
constexpr int32_t DataTypeSize(DataTypeCode type)
{
    return IsStoredType(type) ? static_cast<int32_t>(DataTypeElementSize(type)) : 0;
}

/// Arrays of different types are never equal, arrays of a type that is not stored always. NaN equals nothing, and
/// texts ignore case.
bool ValuesEqual(const void* a, DataTypeCode typeA, const void* b, DataTypeCode typeB, int32_t count);

} // namespace Kestrix
