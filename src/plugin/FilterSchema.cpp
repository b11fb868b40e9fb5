#include "plugin/FilterSchema.h"

#include "plugin/Vocabulary.h"

namespace PLUGIN {
namespace {

struct ValueEntity {
    WideView name;
    DataTypeCode type;
};

/// In the order of their ids. Stored filters depend on these types, odd as some are.
constexpr ValueEntity kValueEntities[] = {
    {u"byte_values", DataTypeCode::Long},        {u"short_values", DataTypeCode::Long},
    {u"int32_values", DataTypeCode::Long},       {u"int64_values", DataTypeCode::String},
    {u"float_values", DataTypeCode::Double},     {u"double_values", DataTypeCode::Double},
    {u"string_values", DataTypeCode::String},    {u"time_values", DataTypeCode::Time},
    {u"uint64_values", DataTypeCode::ULongLong},
};

constexpr int32_t kAbstractValuesId = 1000;
constexpr int32_t kFilterElementId = 10;
constexpr int32_t kFilterId = 11;

constexpr auto kMandatory = AttributeShape::Mandatory();
constexpr auto kOptional = AttributeShape::Optional();
constexpr auto kAtLeastOne = AttributeShape::Sequence(1);

ToEntityKx& Created(ToEntityKx* entity)
{
    if (!entity)
        throw cErrCodeKx::OutOfMemory;
    return *entity;
}

ToEntityKx& AddValueEntities(ToStructureKx& store)
{
    ToEntityKx& values = Created(store.CreateEntity(u"abstract_values", kAbstractValuesId));
    int32_t id = 0;
    for (const auto& [name, type] : kValueEntities)
        ThrowIfFailed(
            Created(store.CreateDerivedEntity(name, values, ++id)).AddAttributeOfType(u"values", type, kAtLeastOne));
    return values;
}

ToEntityKx& AddFilterElement(ToStructureKx& store, ToEntityKx& values)
{
    ToEntityKx& element = Created(store.CreateEntity(u"filter_element", kFilterElementId));
    ThrowIfFailed(element.AddAttributeOfType(u"element_type", DataTypeCode::Long, kMandatory));
    ThrowIfFailed(element.AddAttributeOfType(u"case_sensitive", DataTypeCode::Long, kOptional));
    ThrowIfFailed(element.AddAttributeOfType(u"attribute_name", DataTypeCode::String, kOptional));
    ThrowIfFailed(element.AddAttributeOfType(u"operator", DataTypeCode::Long, kOptional));
    ThrowIfFailed(element.AddReferenceAttribute(u"operand", &values, kOptional));
    ThrowIfFailed(element.SetAttributeDefinedType(u"operand", u"filter_values"));
    if (store.GetSchemaName() == kFilterSchemaName)
        for (const WideView wildcard : {u"wildcard_onechar", u"wildcard_nchar", u"wildcard_escape"})
            ThrowIfFailed(element.AddAttributeOfType(wildcard, DataTypeCode::Long, kOptional));
    return element;
}

} // namespace

cErrCodeKx buildFilterSchema(WideView name, ToStructureKx& store)
{
    store.SetSchemaName(name.empty() ? kFilterSchemaName : name);
    try {
        ToEntityKx& element = AddFilterElement(store, AddValueEntities(store));
        ToEntityKx& filter = Created(store.CreateEntity(u"filter", kFilterId));
        ThrowIfFailed(filter.AddAttributeOfType(u"entity_name", DataTypeCode::String, kMandatory));
        return filter.AddReferenceAttribute(u"elements", &element, kAtLeastOne);
    } catch (cErrCodeKx code) {
        return code;
    }
}

} // namespace PLUGIN
