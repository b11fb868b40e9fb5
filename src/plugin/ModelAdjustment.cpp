#include "plugin/Adjustment.h"

#include <utility>
#include <vector>

namespace PLUGIN {
namespace {

struct Derived {
    WideView alias;
    WideView baseName;
};

struct RelationEnd {
    IEntityKx& entity;
    Derived relation;
};

bool IsUnusedBaseElement(ToStructureKx& store, const StringBase& baseName)
{
    return store.FindEntity(baseName) && !FindFirstSubtype(store, baseName);
}

/// With a name, an id and the given attributes.
IEntityKx& AddElement(ToStructureKx& store, const StringBase& name, const StringBase& baseName,
                      std::initializer_list<Derived> attributes)
{
    IEntityKx& element = *store.CreateEntity(name, baseName, DeriveMode::FromBaseModel);
    element.DeriveAttribute(u"Name", u"name");
    element.DeriveAttribute(u"Id", u"id");
    for (const Derived& attribute : attributes)
        element.DeriveAttribute(attribute.alias, attribute.baseName);
    return element;
}

void Relate(const RelationEnd& from, const RelationEnd& to)
{
    IAttributeKx* forward = from.entity.CreateRelationTo(from.relation.alias, from.relation.baseName, &to.entity);
    forward->SetInverse(to.entity.CreateRelationTo(to.relation.alias, to.relation.baseName, &from.entity));
}

/// An element passes its id on to its subtypes, and only one right below the base model can derive it. An element
/// below that holds an id of its own gives it up for the inherited one, which takes the name of the first such id, so
/// that the values that the host gives it under that name are the element's id.
void AddMissingIds(ToStructureKx& store)
{
    for (const auto& entity : store.entities()) {
        const IEntityKx* base = entity->GetBaseEntity();
        if (!base || base != entity->GetSupertype() || entity->HasAttribute(u"id"))
            continue;
        std::vector<ToEntityKx*> owners = entity->Descendants();
        std::erase_if(owners, [](const ToEntityKx* heir) { return !heir->HasAttribute(u"id"); });
        const StringBase name =
            owners.empty() ? StringBase(u"Id") : owners.front()->FindStoredAttribute(u"id")->GetMappedName();
        const ReplacingAttributes replacing(std::move(owners));
        entity->DeriveAttribute(name, u"id");
    }
}

bool AddEnvironment(ToStructureKx& store)
{
    ToEntityKx* test = FindFirstSubtype(store, u"aotest");
    if (!test || test->HasAttribute(u"environment") || !IsUnusedBaseElement(store, u"aoenvironment"))
        return false;
    IEntityKx& environment =
        AddElement(store, u"Environment__", u"aoenvironment", {{u"BaseModelVersion", u"base_model_version"}});
    Relate({environment, {u"Tests", u"tests"}}, {*test, {u"Environment__", u"environment"}});
    return true;
}

bool AddUnitsAndQuantities(ToStructureKx& store)
{
    ToEntityKx* channel = FindFirstSubtype(store, u"aomeasurementquantity");
    if (!channel || channel->HasAttribute(u"unit") || channel->HasAttribute(u"quantity"))
        return false;
    for (const char16_t* baseName : {u"aounit", u"aophysicaldimension", u"aoquantity"})
        if (!IsUnusedBaseElement(store, baseName))
            return false;

    IEntityKx& unit = AddElement(store, u"Unit__", u"aounit", {{u"Factor", u"factor"}, {u"Offset", u"offset"}});
    IEntityKx& dimension = AddElement(store, u"PhysicalDimension__", u"aophysicaldimension",
                                      {{u"Length", u"length_exp"},
                                       {u"Mass", u"mass_exp"},
                                       {u"Time", u"time_exp"},
                                       {u"Current", u"current_exp"},
                                       {u"Temperature", u"temperature_exp"},
                                       {u"MolarAmount", u"molar_amount_exp"},
                                       {u"LuminousIntensity", u"luminous_intensity_exp"}});
    IEntityKx& quantity = AddElement(store, u"Quantity__", u"aoquantity", {});

    constexpr Derived kChannels{u"MeasurementQuantities", u"measurement_quantities"};
    Relate({unit, kChannels}, {*channel, {u"Unit__", u"unit"}});
    Relate({unit, {u"PhysicalDimension", u"phys_dimension"}}, {dimension, {u"Units", u"units"}});
    Relate({quantity, kChannels}, {*channel, {u"Quantity__", u"quantity"}});
    return true;
}

} // namespace

ToEntityKx* FindFirstSubtype(ToStructureKx& store, const StringBase& baseName)
{
    const ToEntityKx* base = AsStored(store.FindEntity(baseName));
    return base ? base->GetDirectSubtype(1) : nullptr;
}

void adjustModelToBase(ToStructureKx& store, DriverOptions& options)
{
    if (options.format != FileFormat::Atfx && options.format != FileFormat::Atf)
        return;
    AddMissingIds(store);
    if (!options.adjustModel)
        return;
    const bool environmentAdded = AddEnvironment(store);
    const bool unitsAdded = AddUnitsAndQuantities(store);
    if ((environmentAdded || unitsAdded) && !options.adjustDataGiven)
        options.adjustData = true;
}

} // namespace PLUGIN
