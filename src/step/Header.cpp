/*
 * Builds the header entities from one table of attributes and uses the same table to recognise
 * them again in a store that holds them as ordinary entities. An attribute added to the table is
 * therefore both created for new header entities and accepted when they are reclaimed. The
 * functions at the end supply the schema name and time text for a file's header.
 */
#include "step/Header.h"

#include "model/BaseNames.h"
#include "model/Structure.h"
#include "platform/Clock.h"

#include <algorithm>

namespace Kestrix::step {
namespace {

struct HeaderAttribute {
    WideView entity;
    WideView name;
    AttributeShape shape = AttributeShape::Mandatory();
};

constexpr auto kList = AttributeShape::Sequence(1);

// The rows of one entity stand in the order in which its attributes are added. A header record's
// parameters are matched by position, so reordering rows would put values into the wrong
// attributes.
constexpr HeaderAttribute kHeaderAttributes[] = {
    {kFileDescription, u"description", kList},
    {kFileDescription, u"implementation_level"},
    {kFileName, u"name"},
    {kFileName, u"time_stamp"},
    {kFileName, u"author", kList},
    {kFileName, u"organization", kList},
    {kFileName, u"preprocessor_version"},
    {kFileName, u"originating_system"},
    {kFileName, u"authorisation"},
    {kFileSchema, kSchemaIdentifiers, kList},
};

bool IsHeaderAttributeOf(WideView entity, const ToAttributeKx& attribute)
{
    if (attribute.name().view() == names::kInstanceAttributes)
        return true;
    return std::ranges::any_of(kHeaderAttributes, [&](const HeaderAttribute& known) {
        return ov::qkt::EqualsNoCase(known.entity, entity) && ov::qkt::EqualsNoCase(known.name, attribute.name());
    });
}

/// Directly below the base model, as the copy puts an entity that has no supertype.
bool IsHeaderShaped(ToEntityKx& entity)
{
    ToEntityKx* supertype = entity.GetLastSupertype();
    return entity.SubtypeCount() == 0 && entity.SupertypeCount() <= 1 &&
           (!supertype || supertype->GetBaseEntity() == supertype) &&
           std::ranges::all_of(entity.attributes(), [&](const auto& attribute) {
               return IsHeaderAttributeOf(entity.GetInternalName(), *attribute);
           });
}

} // namespace

void ReclaimHeaderEntities(ToStructureKx& store, std::span<const StringBase> named)
{
    const auto isNamed = [&](WideView name) {
        return std::ranges::any_of(named, [&](const StringBase& each) { return ov::qkt::EqualsNoCase(each, name); });
    };
    for (const WideView name : {kFileDescription, kFileName, kFileSchema}) {
        ToEntityKx* entity = isNamed(name) ? store.FindEntityByName(name) : nullptr;
        if (!entity || entity->GetSchemaName().view() != store.GetSchemaName().view() || !IsHeaderShaped(*entity))
            continue;
        // The link is held at both ends, so both are cut. IsHeaderShaped has already made sure
        // that there is at most one supertype.
        if (ToEntityKx* supertype = entity->GetLastSupertype()) {
            entity->RemoveSupertype(*supertype);
            supertype->RemoveSubtype(*entity);
            entity->SetCategory(EntityCategory::None);
        }
        entity->SetSchemaName(kHeaderSchema);
    }
}

ToEntityKx& CreateHeaderEntity(ToStructureKx& store, WideView name, int32_t id)
{
    // The store's schema name is switched just around the creation, so that the new entity belongs
    // to the header's schema.
    const StringBase schemaName = store.GetSchemaName();
    store.SetSchemaName(kHeaderSchema);
    ToEntityKx& entity = *store.CreateEntity(name, id);
    store.SetSchemaName(schemaName);
    for (const HeaderAttribute& attribute : kHeaderAttributes) {
        if (ov::qkt::EqualsNoCase(attribute.entity, name))
            entity.AddAttributeOfType(attribute.name, DataTypeCode::String, attribute.shape);
    }
    return entity;
}

StringBase EffectiveSchemaName(const ToStructureKx& store)
{
    return store.GetSchemaName().empty() ? u"vorak_hel1" : store.GetSchemaName();
}

std::string MakeTimeStampText()
{
    // "Sat Dec  5 14:46:20 2026"
    const std::string now = ov::platform::LocalTimeText(ov::platform::CurrentTime());
    // The offsets follow the fixed layout above: month at 4, day at 8, time at 11, year at 20. A
    // day below ten keeps its padding blank, hence the two blanks in "Sat,  5. Dec".
    return now.substr(0, 3) + ", " + now.substr(8, 2) + ". " + now.substr(4, 3) + ' ' + now.substr(20) + " / " +
           now.substr(11, 8);
}

} // namespace Kestrix::step
