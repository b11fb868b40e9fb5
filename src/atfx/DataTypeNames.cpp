/*
 * Translates between data types, their names in the document, the store's value codes and the
 * binary file types, using constant tables. Most functions pick a key column, take the first row
 * that matches and answer with another column. Where nothing matches, many fall back to the first
 * row of `kFamilies`, so unknown input becomes Unknown or an empty name instead of an error.
 * Because the first match wins, the order of rows is part of the behaviour.
 */
#include "atfx/DataTypeNames.h"

#include "plugin/hosttypes/AttributeInterface.h"
#include "plugin/logging/Log.h"
#include "qkt/TextCompare.h"

#include <algorithm>

namespace ATFX {
namespace {

using ov::qkt::EqualsNoCase;
using ov::util::file::bin::BinType;
using Code = DataTypeCode;
using enum DataType;

/// A scalar type and its sequence. Of the rows with one code, the first is the one that the code stands for.
struct Family {
    DataType scalar;
    // Unknown where the type has no sequence, as for blobs.
    DataType sequence;
    WideView scalarName;
    WideView sequenceName;
    // Several rows may share a code, so going from type to code and back can lose the type.
    Code code;
    WideView valuesName;
    // An empty cell means that the type has no such name; rowNamed does not match it.
    WideView typespec;
};

// The Unknown row must stay first, because orUnknown answers with it. Short must stay before
// Boolean, Float before Complex, Double before DComplex, Byte before ByteStr and Blob, and String
// before ExternalReference and Enum; otherwise a plain code would be answered with the special
// type.
constexpr Family kFamilies[] = {
    {Unknown, Unknown, u"DT_UNKNOWN", u"DS_UNKNOWN", Code::Unknown, u"", u""},
    {String, StringSequence, u"DT_STRING", u"DS_STRING", Code::String, u"A_UTF8STRING", u"dt_string"},
    {Short, ShortSequence, u"DT_SHORT", u"DS_SHORT", Code::Short, u"A_INT16", u"dt_short"},
    {Float, FloatSequence, u"DT_FLOAT", u"DS_FLOAT", Code::Float, u"A_FLOAT32", u"ieeefloat4"},
    {Boolean, BooleanSequence, u"DT_BOOLEAN", u"DS_BOOLEAN", Code::Short, u"A_BOOLEAN", u"dt_boolean"},
    {Byte, ByteSequence, u"DT_BYTE", u"DS_BYTE", Code::Byte, u"A_INT8", u"dt_byte"},
    {Long, LongSequence, u"DT_LONG", u"DS_LONG", Code::Long, u"A_INT32", u"dt_long"},
    {Double, DoubleSequence, u"DT_DOUBLE", u"DS_DOUBLE", Code::Double, u"A_FLOAT64", u"ieeefloat8"},
    {LongLong, LongLongSequence, u"DT_LONGLONG", u"DS_LONGLONG", Code::LongLong, u"A_INT64", u"dt_longlong"},
    {Id, IdSequence, u"DT_ID", u"DS_ID", Code::Unknown, u"", u""},
    {Date, DateSequence, u"DT_DATE", u"DS_DATE", Code::Time, u"A_TIMESTRING", u""},
    {ByteStr, ByteStrSequence, u"DT_BYTESTR", u"DS_BYTESTR", Code::Byte, u"A_BYTEFIELD", u"dt_bytestr"},
    {Blob, Unknown, u"DT_BLOB", u"DS_BLOB", Code::Byte, u"A_BLOB", u"dt_blob"},
    {Complex, ComplexSequence, u"DT_COMPLEX", u"DS_COMPLEX", Code::Float, u"A_COMPLEX32", u""},
    {DComplex, DComplexSequence, u"DT_DCOMPLEX", u"DS_DCOMPLEX", Code::Double, u"A_COMPLEX64", u""},
    {ExternalReference, ExternalReferenceSequence, u"DT_EXTERNALREFERENCE", u"DS_EXTERNALREFERENCE", Code::String,
     u"A_EXTERNALREFERENCE", u""},
    {Enum, EnumSequence, u"DT_ENUM", u"DS_ENUM", Code::String, u"A_ENUM", u""},
};

template <class T>
struct Named {
    WideView name;
    T value;
};

// Searched before `kFamilies`, so A_ENUM is read as Long here although it has a row there.
// Unsigned types up to 32 bits go to the next wider signed type: 65535 does not fit into Short,
// but does into Long. For A_UINT64 there is none wider than LongLong.
constexpr Named<DataType> kInvalidValuesTypes[] = {
    {u"A_ASCIISTRING", String}, {u"A_UINT8", Short},     {u"A_UINT16", Long},
    {u"A_UINT32", LongLong},    {u"A_UINT64", LongLong}, {u"A_ENUM", Long},
};

// The second member of Typespec is `littleEndian`, so big endian is false.
constexpr bool kBigEndian = false;

/// Those that `kFamilies` lacks, because they are only read.
constexpr Named<Typespec> kOtherTypespecs[] = {
    {u"dt_short_beo", {Code::Short, kBigEndian}},
    {u"dt_long_beo", {Code::Long, kBigEndian}},
    {u"dt_longlong_beo", {Code::LongLong, kBigEndian}},
    {u"ieeefloat4_beo", {Code::Float, kBigEndian}},
    {u"ieeefloat8_beo", {Code::Double, kBigEndian}},
    {u"dt_bytestr_beo", {Code::Byte, kBigEndian}},
    {u"dt_sbyte", {Code::SByte}},
    {u"dt_sbyte_flags_beo", {Code::SByte, kBigEndian}},
    {u"dt_ushort", {Code::UShort}},
    {u"dt_ushort_beo", {Code::UShort, kBigEndian}},
    {u"dt_ulong", {Code::ULong}},
    {u"dt_ulong_beo", {Code::ULong, kBigEndian}},
};

// Byte has two rows. The first is the one written, while both names are read.
constexpr Named<Code> kInstanceAttributes[] = {
    {u"inst_attr_uint8", Code::Byte},     {u"inst_attr_int8", Code::Byte},          {u"inst_attr_int16", Code::Short},
    {u"inst_attr_int32", Code::Long},     {u"inst_attr_int64", Code::LongLong},     {u"inst_attr_float32", Code::Float},
    {u"inst_attr_float64", Code::Double}, {u"inst_attr_asciistring", Code::String}, {u"inst_attr_time", Code::Time},
};

struct BinaryForm {
    Code code;
    BinType type;
};

// Each code and each binary type occurs once, so a lookup in either direction has one answer.
constexpr BinaryForm kBinaryForms[] = {
    {Code::Byte, BinType::UInt8},       {Code::Short, BinType::Int16},   {Code::Long, BinType::Int32},
    {Code::LongLong, BinType::Int64},   {Code::Float, BinType::Float32}, {Code::Double, BinType::Float64},
    {Code::Time, BinType::Time},        {Code::String, BinType::String}, {Code::Blob, BinType::Blob},
    {Code::ULongLong, BinType::UInt64}, {Code::ULong, BinType::UInt32},  {Code::UShort, BinType::UInt16},
    {Code::SByte, BinType::Int8},
};

// Compares exactly, and gives the first row whose column equals the key, or null.
template <class Row, size_t N, class Key>
const Row* rowWith(const Row (&table)[N], Key Row::*column, Key key)
{
    const Row* row = std::ranges::find(table, key, column);
    return row == std::end(table) ? nullptr : row;
}

template <class Row, size_t N>
const Row* rowNamed(const Row (&table)[N], WideView Row::*column, WideView name)
{
    const Row* row = std::ranges::find_if(table, [&](const Row& each) { return EqualsNoCase(each.*column, name); });
    // Without the test for an empty name, "" would match the first empty cell, such as the
    // typespec of the Unknown row.
    return name.empty() || row == std::end(table) ? nullptr : row;
}

/// Null for a number that is no type.
const Family* familyOf(DataType type)
{
    // A sequence type is not in the scalar column, so it is found by the second search:
    // LongSequence leads to the row of Long.
    const Family* family = rowWith(kFamilies, &Family::scalar, type);
    return family ? family : rowWith(kFamilies, &Family::sequence, type);
}

const Family& orUnknown(const Family* family)
{
    return family ? *family : kFamilies[0];
}

} // namespace

WideView dataTypeName(DataType type)
{
    const Family* family = familyOf(type);
    if (!family)
        return u"";
    return family->scalar == type ? family->scalarName : family->sequenceName;
}

DataType dataTypeFromName(WideView name)
{
    if (const Family* family = rowNamed(kFamilies, &Family::scalarName, name))
        return family->scalar;
    // The first row's sequence is Unknown as well, so a name in neither column gives Unknown. So
    // does "DS_BLOB", whose row has no sequence.
    return orUnknown(rowNamed(kFamilies, &Family::sequenceName, name)).sequence;
}

StringBase dataTypeScalarName(WideView name)
{
    // "DS_LONG" gives "DT_LONG" and "DS_EXTERNALREFERENCE" gives "DT_STRING", while "DT_LONG" is
    // not in this column and is returned as it came.
    const Family* family = rowNamed(kFamilies, &Family::sequenceName, name);
    if (!family)
        return name;
    return family->scalar == ExternalReference ? dataTypeName(String) : family->scalarName;
}

bool isSequenceDataType(DataType type)
{
    // ByteStr is its own scalar type and has to be named separately. The test of familyOf keeps
    // out numbers that are no type: their scalar type is Unknown, which differs from them and
    // would make them look like sequences.
    return type == ByteStr || (familyOf(type) && scalarDataType(type) != type);
}

bool isComplexDataType(DataType type)
{
    return scalarDataType(type) == Complex || scalarDataType(type) == DComplex;
}

DataType scalarDataType(DataType type)
{
    return orUnknown(familyOf(type)).scalar;
}

DataTypeCode valueCodeFromDataType(DataType type)
{
    // Boolean gives Short, Complex gives Float and Id gives Unknown, so the code alone does not
    // tell the type.
    return orUnknown(familyOf(type)).code;
}

DataType dataTypeFromValueCode(DataTypeCode code, bool sequence)
{
    // Codes without a row, such as ULong, give Unknown.
    const Family& family = orUnknown(rowWith(kFamilies, &Family::code, code));
    return sequence ? family.sequence : family.scalar;
}

DataType attributeDataType(IAttributeKx& attribute)
{
    const bool sequence = !attribute.IsSingleValued();
    // Has to come before the code is looked at, since no code leads to Enum: its row shares String
    // with an earlier one.
    if (attribute.GetEnumeration())
        return sequence ? EnumSequence : Enum;
    return dataTypeFromValueCode(attribute.GetDataType(), sequence);
}

WideView valuesElementName(DataType type)
{
    // A type and its sequence share the name: Long and LongSequence both give "A_INT32".
    return orUnknown(familyOf(type)).valuesName;
}

DataType valuesTypeFromName(WideView name, ILog& log)
{
    if (const auto* invalid = rowNamed(kInvalidValuesTypes, &Named<DataType>::name, name)) {
        log.Error() << "The values type '" << name << "' given in the file is invalid!\n";
        return invalid->value;
    }
    if (const Family* family = rowNamed(kFamilies, &Family::valuesName, name))
        return family->scalar;

    // What is left may be an old "DT_" or "DS_" name. "DS_LONG" is logged and gives LongSequence,
    // whereas "A_INT32" gives the scalar Long. A text that is no name at all gives Unknown, does
    // not equal "DT_UNKNOWN" and is returned without an entry in the log.
    const DataType type = dataTypeFromName(name);
    if (EqualsNoCase(name, dataTypeName(type))) {
        log.Error() << "The values type '" << name
                    << "' was used in an early phase of the XML ATF specification! It has been changed to the "
                       "harmonized datatypes! Please check 'The Element <INSTANCE_DATA>' in chapter 6 for the correct "
                       "writing!\n";
    }
    return type;
}

WideView typespecName(DataType type)
{
    // Searches the scalar column alone, so a sequence type gives "", as does a type without a
    // typespec such as Date.
    return orUnknown(rowWith(kFamilies, &Family::scalar, type)).typespec;
}

Typespec typespecFromName(WideView name, ILog& log)
{
    // Some typespecs differ from a data type's name only by case; in capitals the data type is meant.
    const DataType type = dataTypeFromName(name);
    // "dt_long" matches its typespec and passes. "DT_LONG" matches it too, but equals the data
    // type's name exactly, so it falls through to the error below and still yields the code Long.
    if (const Family* family = rowNamed(kFamilies, &Family::typespec, name); family && name != dataTypeName(type))
        return {family->code};
    if (const auto* other = rowNamed(kOtherTypespecs, &Named<Typespec>::name, name))
        return other->value;

    log.Error() << "'" << name << "' is no valid typespec_enum"
                << (type == Unknown ? "!\n" : " but a datatype_enum which shouldn't be used here!\n");
    // Reading goes on with the data type's code in little endian, or with Unknown if the name was
    // no data type either.
    return {valueCodeFromDataType(type)};
}

WideView instAttrName(DataTypeCode code)
{
    const auto* row = rowWith(kInstanceAttributes, &Named<Code>::value, code);
    return row ? row->name : u"";
}

DataTypeCode instAttrTypeFromName(WideView name)
{
    const auto* row = rowWith(kInstanceAttributes, &Named<Code>::name, name);
    return row ? row->value : Code::Unknown;
}

DataTypeCode binTypeToValueCode(BinType type)
{
    const BinaryForm* form = rowWith(kBinaryForms, &BinaryForm::type, type);
    // Blob is in the table for the other direction, so it must be refused here by name.
    if (!form || type == BinType::Blob)
        throw cErrCodeKx::WrongDataType;
    return form->code;
}

std::optional<BinType> valueCodeToBinType(DataTypeCode code)
{
    // These two give an empty result, which callers can replace by a default; other codes without
    // a row throw.
    if (code == Code::Unknown || code == Code::Reference)
        return std::nullopt;
    const BinaryForm* form = rowWith(kBinaryForms, &BinaryForm::code, code);
    if (!form)
        throw cErrCodeKx::WrongDataType;
    return form->type;
}

} // namespace ATFX
