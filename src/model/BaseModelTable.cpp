#include "model/BaseModelTable.h"

#include "model/BaseElementAttributes.h"

namespace Kestrix::base {
namespace {

using enum Kind;
using Category = EntityCategory;

constexpr Attribute kNameMap[] = {
    Value(u"entity_name", String),
    Value(u"alias_names", String).List(1),
    Value(u"base_element_name", String),
    Relation(u"attribute_mapping", u"attribute_map").Set().Child(),
};

constexpr Attribute kAttributeMap[] = {
    Value(u"attribute_name", String),
    Value(u"alias_names", String).List(1),
    Value(u"attribute_type", String),
    Relation(u"unit_instance", u"aounit").Optional(),
    Relation(u"quantity_instance", u"aoquantity").Optional(),
};

constexpr Attribute kInstanceAttribute[] = {
    Value(u"name", String),
};

constexpr Attribute kBaseEntity[] = {
    Value(u"name", String),
    Value(u"id", Long).Until(22),
    Value(u"id", LongLong).Since(23),
    Value(u"version", String).Optional(),
    Value(u"description", String).Optional(),
    Value(u"version_date", Time).Optional(),
    Value(u"mime_type", String).Optional(),
    Value(u"external_references", String).Set(),
    Relation(u"instance_attributes", u"instance_attribute").Set().Child(),
    Value(u"objecttype", Long).AtMostOne().Until(22),
    Value(u"objecttype", LongLong).AtMostOne().Since(23),
};

constexpr Attribute kValueSequence[] = {
    Value(u"id", Long).Until(15),
};

constexpr Attribute kAcl[] = {
    Relation(u"users", u"aousergroup").AtMostOne(),
    Value(u"appl_element_name", String).AtMostOne(),
    Value(u"rights", Short).AtMostOne(),
};

constexpr Attribute kInstanceAcl[] = {
    Value(u"instance_id", Long).AtMostOne(),
};

constexpr Attribute kAttributeAcl[] = {
    Value(u"attribute_name", String).AtMostOne(),
};

constexpr Attribute kAclTemplate[] = {
    Value(u"instance_id", Long).AtMostOne(),
    Value(u"ref_appl_elem_name", String).AtMostOne(),
};

constexpr Attribute kSecurityLevel[] = {
    Value(u"appl_element_name", String).AtMostOne(),
    Value(u"level", Long).AtMostOne(),
};

constexpr Attribute kInitialRights[] = {
    Value(u"appl_element_name", String).AtMostOne(),
    Value(u"attribute_name", String).AtMostOne(),
};

template <DataTypeCode type>
constexpr Attribute kAttributeValues[1] = {Value(u"values", type).List(1)};

template <DataTypeCode type>
constexpr Attribute kSequenceValues[1] = {Value(u"values", type).List().Marked()};

constexpr Entity kEntities[] = {
    {u"name_map", 993, u"", Concrete, kNameMap, Category::NameMap},
    {u"attribute_map", 994, u"", Concrete, kAttributeMap, Category::NameMap},
    {u"instance_attribute", 950, u"", Concrete, {}, Category::InstanceAttribute, kInstanceAttribute},
    {u"byte_attribute", 951, u"instance_attribute", Concrete, kAttributeValues<Byte>},
    {u"short_attribute", 952, u"instance_attribute", Concrete, kAttributeValues<Short>},
    {u"long_attribute", 953, u"instance_attribute", Concrete, kAttributeValues<Long>},
    {u"float_attribute", 954, u"instance_attribute", Concrete, kAttributeValues<Float>},
    {u"double_attribute", 955, u"instance_attribute", Concrete, kAttributeValues<Double>},
    {u"string_attribute", 956, u"instance_attribute", Concrete, kAttributeValues<String>},
    {u"time_attribute", 957, u"instance_attribute", Concrete, kAttributeValues<Time>},
    {u"asam_base_entity", 100, u"", Abstract, {}, {}, kBaseEntity},
    {u"aotestabstract", 101, u"asam_base_entity", Abstract, kAoTestAbstract},
    {u"aotest", 36, u"aotestabstract", Abstract, kAoTest, Category::Test},
    {u"aosubtest", 2, u"aotestabstract", Abstract, kAoSubTest, Category::SubTest},
    {u"aomeasurement", 3, u"asam_base_entity", Abstract, kAoMeasurement, Category::Measurement},
    {u"aomeasurementquantity", 4, u"asam_base_entity", Abstract, kAoMeasurementQuantity, Category::MeasurementQuantity},
    {u"aosubmatrix", 38, u"asam_base_entity", Abstract, kAoSubMatrix, Category::SubMatrix},
    {u"aolocalcolumn", 39, u"asam_base_entity", Abstract, kAoLocalColumn, Category::LocalColumn},
    {u"value_sequence", 900, u"", Abstract, {}, Category::ValueSequence, kValueSequence},
    {u"numeric_sequence", 280, u"value_sequence", Abstract},
    {u"textual_sequence", 290, u"value_sequence", Abstract},
    {u"byte_sequence", 210, u"numeric_sequence", Concrete, kSequenceValues<Byte>},
    {u"short_sequence", 220, u"numeric_sequence", Concrete, kSequenceValues<Short>},
    {u"long_sequence", 230, u"numeric_sequence", Concrete, kSequenceValues<Long>},
    {u"float_sequence", 240, u"numeric_sequence", Concrete, kSequenceValues<Float>},
    {u"double_sequence", 250, u"numeric_sequence", Concrete, kSequenceValues<Double>},
    {u"complex_sequence", 901, u"numeric_sequence", Concrete, kSequenceValues<Float>},
    {u"dcomplex_sequence", 902, u"numeric_sequence", Concrete, kSequenceValues<Double>},
    {u"time_sequence", 270, u"numeric_sequence", Concrete, kSequenceValues<Time>},
    {u"string_sequence", 260, u"textual_sequence", Concrete, kSequenceValues<String>},
    {u"aounitundertestabstract", 102, u"asam_base_entity", Abstract, {}, {}, kAoUnitUnderTestAbstract},
    {u"aounitundertest", 21, u"aounitundertestabstract", Abstract, kAoUnitUnderTest},
    {u"aounitundertestpart", 22, u"aounitundertestabstract", Abstract, kAoUnitUnderTestPart},
    {u"aotestequipmentabstract", 103, u"asam_base_entity", Abstract, {}, {}, kAoTestEquipmentAbstract},
    {u"aotestequipment", 23, u"aotestequipmentabstract", Abstract, kAoTestEquipment},
    {u"aotestequipmentpart", 24, u"aotestequipmentabstract", Abstract, kAoTestEquipmentPart},
    {u"aotestdevice", 37, u"aotestequipmentpart", Abstract},
    {u"aotestsequenceabstract", 104, u"asam_base_entity", Abstract, {}, {}, kAoTestSequenceAbstract},
    {u"aotestsequence", 25, u"aotestsequenceabstract", Abstract, kAoTestSequence},
    {u"aotestsequencepart", 26, u"aotestsequenceabstract", Abstract, kAoTestSequencePart},
    {u"aoquantity", 11, u"asam_base_entity", Abstract, kAoQuantity},
    {u"aounit", 13, u"asam_base_entity", Abstract, kAoUnit},
    {u"aophysicaldimension", 15, u"asam_base_entity", Abstract, kAoPhysicalDimension},
    {u"aoquantitygroup", 12, u"asam_base_entity", Abstract, kAoQuantityGroup},
    {u"aounitgroup", 14, u"asam_base_entity", Abstract, kAoUnitGroup},
    {u"aoany", 0, u"asam_base_entity", Abstract, kAoAny},
    {u"aouser", 34, u"asam_base_entity", Abstract, kAoUser},
    {u"aousergroup", 35, u"asam_base_entity", Abstract, kAoUserGroup},
    {u"ACL", 301, u"", Concrete, {}, {}, kAcl},
    {u"ACLI", 302, u"ACL", Concrete, kInstanceAcl},
    {u"ACLA", 303, u"ACL", Concrete, kAttributeAcl},
    {u"ACLTemplate", 304, u"ACL", Concrete, kAclTemplate},
    {u"SecurityLevel", 305, u"", Concrete, kSecurityLevel},
    {u"InitialRightsAt", 306, u"", Concrete, kInitialRights},
    {u"aoenvironment", 1, u"asam_base_entity", Abstract, kAoEnvironment},
    {u"aoparameter", 44, u"asam_base_entity", Abstract, kAoParameter},
    {u"aoparameterset", 45, u"asam_base_entity", Abstract, kAoParameterSet},
    {u"aolog", 43, u"asam_base_entity", Concrete, kAoLog},
    {u"aoexternalcomponent", 40, u"asam_base_entity", Concrete, kAoExternalComponent},
    {u"aonamemap", 46, u"asam_base_entity", Concrete, kAoNameMap},
    {u"aoattributemap", 47, u"asam_base_entity", Concrete, kAoAttributeMap},
    {u"aotavbinaryobject", 920, u"asam_base_entity", Concrete, kAoBinaryObject, Category::BinaryObject},
};

constexpr ReservedId kReservedIds[] = {
    {u"", 991},
    {u"environment", 992},
    {u"aoenvironment", 995},
    {u"real_and_unit_attribute", 958},
    {u"value_with_unit", 959},
    {u"complex_attribute", 903},
    {u"dcomplex_attribute", 904},
    {u"bytestr_sequence", 905},
    {u"blob_sequence", 906},
    {u"longlong_sequence", 907},
    {u"aoquery", 48},
    {u"aomodelmapper", 41},
};

} // namespace

std::span<const Entity> Entities()
{
    return kEntities;
}

std::span<const ReservedId> ReservedIds()
{
    return kReservedIds;
}

} // namespace Kestrix::base
