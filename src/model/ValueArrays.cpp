/*
 * Compares two arrays element by element, with the equality of the element type that both type
 * codes name.
 */
#include "model/ValueArrays.h"

#include <algorithm>

namespace Kestrix {

bool ValuesEqual(const void* a, DataTypeCode typeA, const void* b, DataTypeCode typeB, int32_t count)
{
    if (typeA != typeB)
        return false;
    // Neither pointer is read here, so both may be null.
    if (count < 1 || !IsStoredType(typeA))
        return true;
    return VisitDataType<ToInstKx*>(typeA, [&]<class T>(std::type_identity<T>) {
        const T* const first = static_cast<const T*>(a);
        return std::equal(first, first + count, static_cast<const T*>(b));
    });
}

} // namespace Kestrix
