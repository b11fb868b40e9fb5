/*
 * Lists the enumerations of the base model with their items and answers them as one span, which
 * `CreateEnumerations` in BaseModelBuilder.cpp copies into a store. Each item carries its number
 * explicitly, so the order of the rows does not decide the values.
 */
#include "model/BaseModelTable.h"

namespace Kestrix::base {
namespace {

// The numbers are not contiguous: 14 is followed by 30. An item's position therefore cannot stand
// in for its value.
constexpr EnumerationItem kDataTypes[] = {
    {u"DT_UNKNOWN", 0},  {u"DT_STRING", 1},   {u"DT_SHORT", 2},     {u"DT_FLOAT", 3},
    {u"DT_BOOLEAN", 4},  {u"DT_BYTE", 5},     {u"DT_LONG", 6},      {u"DT_DOUBLE", 7},
    {u"DT_LONGLONG", 8}, {u"DT_ID", 9},       {u"DT_DATE", 10},     {u"DT_BYTESTR", 11},
    {u"DT_BLOB", 12},    {u"DT_COMPLEX", 13}, {u"DT_DCOMPLEX", 14}, {u"DT_ENUM", 30},
};

constexpr EnumerationItem kInterpolations[] = {
    {u"no_interpolation", 0},
    {u"linear_interpolation", 1},
    {u"application_specific", 2},
};

constexpr EnumerationItem kSequenceRepresentations[] = {
    {u"explicit", 0},
    {u"implicit_constant", 1},
    {u"implicit_linear", 2},
    {u"implicit_saw", 3},
    {u"raw_linear", 4},
    {u"raw_polynomial", 5},
    {u"formula", 6},
    {u"external_component", 7},
    {u"raw_linear_external", 8},
    {u"raw_polynomial_external", 9},
    {u"raw_linear_calibrated", 10},
    {u"raw_linear_calibrated_external", 11},
};

constexpr EnumerationItem kQuantityClasses[] = {
    {u"measured", 0},
    {u"state", 1},
};

// These numbers are independent of those in `datatype`: `dt_long` is 3 here, while `DT_LONG` is 6
// there.
constexpr EnumerationItem kTypeSpecifications[] = {
    {u"dt_boolean", 0},
    {u"dt_byte", 1},
    {u"dt_short", 2},
    {u"dt_long", 3},
    {u"dt_longlong", 4},
    {u"ieeefloat4", 5},
    {u"ieeefloat8", 6},
    {u"dt_short_beo", 7},
    {u"dt_long_beo", 8},
    {u"dt_longlong_beo", 9},
    {u"ieeefloat4_beo", 10},
    {u"ieeefloat8_beo", 11},
    {u"dt_string", 12},
    {u"dt_bytestream", 13},
    {u"dt_blob", 14},
    {u"dt_boolean_flags_beo", 15},
    {u"dt_byte_flags_beo", 16},
    {u"dt_string_flags_beo", 17},
    {u"dt_bytestr_beo", 18},
    {u"dt_sbyte", 19},
    {u"dt_sbyte_flags_beo", 20},
    {u"dt_ushort", 21},
    {u"dt_ushort_beo", 22},
    {u"dt_ulong", 23},
    {u"dt_ulong_beo", 24},
};

constexpr EnumerationItem kBinaryEncodings[] = {
    {u"raw", 0},
    {u"base64", 1},
};

constexpr EnumerationItem kBinaryLocations[] = {
    {u"external", 0},
    {u"internal", 1},
};

// `Choice` rows refer to these names as text, so both must change together. `seq_rep_enum` exists
// from version 17 on, like the attribute `sequence_representation` that uses it; the others have
// no limits.
constexpr Enumeration kEnumerations[] = {
    {u"datatype", kDataTypes},
    {u"interpolation_enum", kInterpolations},
    {u"seq_rep_enum", kSequenceRepresentations, {.first = 17}},
    {u"quantity_class_enum", kQuantityClasses},
    {u"typespec_enum", kTypeSpecifications},
    {u"aetavbinaryobjectencoding", kBinaryEncodings},
    {u"aetavbinaryobjectlocation", kBinaryLocations},
};

} // namespace

// The span views a constant array of static storage, so it stays valid for the whole run.
std::span<const Enumeration> Enumerations()
{
    return kEnumerations;
}

} // namespace Kestrix::base
