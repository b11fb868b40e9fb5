/*
 * Translates between ATF type names and type codes through a single table. Each lookup, in either
 * direction, goes through `RowWith`, which takes the first row that matches and falls back to the
 * first row of all. That row holds `Unknown` in all three code columns, so an unlisted name gives
 * `Unknown` and a lookup never fails.
 */
#include "atf/TypeNames.h"

#include "model/Attribute.h"

#include <algorithm>

namespace Kestrix::atf {
namespace {

using enum DataTypeCode;

struct TypeName {
    std::string_view name;
    DataTypeCode declared = Unknown;
    DataTypeCode listed = Unknown;
    DataTypeCode component = Unknown;
};

/// A type is written under the first name that it has, and under the very first when it has none.
constexpr TypeName kTypeNames[] = {
    {"DT_UNKNOWN"},
    {"DT_BYTE", Byte, Byte},
    {"DT_SHORT", Short, Short, Short},
    {"DT_LONG", Long, Long, Long},
    {"DT_LONGLONG", LongLong, LongLong},
    {"DT_FLOAT", Float, Float},
    {"DT_DOUBLE", Double, Double},
    {"DT_DATE", Time, Time},
    {"DT_STRING", String, String},
    {kBooleanType, Short, Short},
    {"DT_BYTESTR", Byte, Byte},
    {"DT_BLOB", Byte, Byte},
    {kEnumerationType, String},
    {"DT_EXTERNALREFERENCE", String},
    {"DT_COMPLEX", Float},
    {"DT_DCOMPLEX", Double},
    {"IEEEFLOAT4", Unknown, Unknown, Float},
    {"IEEEFLOAT8", Unknown, Unknown, Double},
    {"BIT"},
};

// The column may be the name or one of the codes. Searching `listed` for `Byte` stops at DT_BYTE,
// before DT_BYTESTR and DT_BLOB, so moving rows changes what is written.
template <class T>
const TypeName& RowWith(T TypeName::*column, T value)
{
    const TypeName* row = std::ranges::find(kTypeNames, value, column);
    return row != std::end(kTypeNames) ? *row : kTypeNames[0];
}

} // namespace

bool IsTypeName(std::string_view word)
{
    // The fallback row has a name of its own, so the result must be compared again: `FOO` gets the
    // row DT_UNKNOWN and is refused.
    return RowWith(&TypeName::name, word).name == word;
}

DataTypeCode DeclaredType(std::string_view typeName)
{
    return RowWith(&TypeName::name, typeName).declared;
}

DataTypeCode ListedType(std::string_view typeName)
{
    return RowWith(&TypeName::name, typeName).listed;
}

DataTypeCode ComponentType(std::string_view typeName)
{
    return RowWith(&TypeName::name, typeName).component;
}

std::string_view AtfTypeName(const ToAttributeKx& attribute)
{
    if (attribute.type() == Short && !attribute.Is(LogicalKind::None))
        return kBooleanType;
    // `ULongLong` has no row, so it is written as DT_LONGLONG.
    return RowWith(&TypeName::listed, attribute.type() == ULongLong ? LongLong : attribute.type()).name;
}

std::string_view ComponentTypeName(DataTypeCode type)
{
    return RowWith(&TypeName::component, type).name;
}

} // namespace Kestrix::atf
