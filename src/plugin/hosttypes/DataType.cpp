/*
 * Maps data type codes to their names and back, using one table for all lookups. FindRow searches
 * a chosen column and falls back to the Unknown row, so an unlisted code or name gives that row's
 * values instead of an error.
 */
#include "plugin/hosttypes/DataType.h"

#include <algorithm>

namespace Kestrix {
namespace {

// One row per type; a column left out means that the type has no name of that kind.
struct TypeNames {
    DataTypeCode type;
    WideView dtName;
    /// A second name that is read as this type, but never written.
    WideView dtAlias = {};
    WideView attribute = {};
    WideView sequence = {};
};

// Row order matters, since the first match wins. DT_UNKNOWN stands in two rows and reads as
// Unknown; a Reference is written with that name but read only from DT_ID.
constexpr TypeNames kNames[] = {
    {DataTypeCode::Unknown, u"DT_UNKNOWN"},
    {DataTypeCode::Byte, u"DT_BYTE", u"DT_BYTESTR", u"byte_attribute", u"byte_sequence"},
    {DataTypeCode::Short, u"DT_SHORT", u"DT_BOOLEAN", u"short_attribute", u"short_sequence"},
    {DataTypeCode::Long, u"DT_LONG", u"", u"long_attribute", u"long_sequence"},
    {DataTypeCode::LongLong, u"DT_LONGLONG"},
    {DataTypeCode::Float, u"DT_FLOAT", u"DT_COMPLEX", u"float_attribute", u"float_sequence"},
    {DataTypeCode::Double, u"DT_DOUBLE", u"DT_DCOMPLEX", u"double_attribute", u"double_sequence"},
    {DataTypeCode::Time, u"DT_DATE", u"", u"time_attribute", u"time_sequence"},
    {DataTypeCode::String, u"DT_STRING", u"", u"string_attribute", u"string_sequence"},
    {DataTypeCode::Reference, u"DT_UNKNOWN", u"DT_ID"},
    {DataTypeCode::Blob, u"DT_BLOB"},
};

/// The first row with this value in the column. The row of `Unknown` leads, so it also takes the empty name.
template <class Value>
const TypeNames& FindRow(Value TypeNames::*column, Value value)
{
    const TypeNames* row = std::ranges::find(kNames, value, column);
    return row != std::end(kNames) ? *row : kNames[0];
}

} // namespace

WideView DataTypeName(DataTypeCode type)
{
    return FindRow(&TypeNames::type, type).dtName;
}

DataTypeCode DataTypeFromDtName(WideView name)
{
    const DataTypeCode type = FindRow(&TypeNames::dtName, name).type;
    // Aliases are tried only after the main names fail: DT_BOOLEAN is found here and gives Short.
    return type != DataTypeCode::Unknown ? type : FindRow(&TypeNames::dtAlias, name).type;
}

WideView AttributeEntityNameFromType(DataTypeCode type)
{
    return FindRow(&TypeNames::type, type).attribute;
}

DataTypeCode AttributeTypeFromElementName(WideView name)
{
    return FindRow(&TypeNames::attribute, name).type;
}

// Maps the integer types without a sequence of their own to one that has it; other types pass
// through unchanged.
DataTypeCode SequenceStorageType(DataTypeCode type)
{
    switch (type) {
    case DataTypeCode::LongLong:
    case DataTypeCode::ULongLong:
    case DataTypeCode::ULong:
    case DataTypeCode::UShort:
        return DataTypeCode::Double;
    case DataTypeCode::SByte:
        return DataTypeCode::Short;
    default:
        return type;
    }
}

WideView SequenceNameFromType(DataTypeCode type)
{
    // The storage type is looked up, not the type itself: LongLong gives double_sequence and SByte
    // gives short_sequence. Blob has no sequence name, so its result is empty.
    return FindRow(&TypeNames::type, SequenceStorageType(type)).sequence;
}

} // namespace Kestrix
