/*
 * Fills a store with the base model, either from the built-in tables or from an EXPRESS schema
 * file, and keeps a list of base names and ids for lookups. The built-in path makes enumerations,
 * then entities, then attributes, since attributes find the other two by name; pairs of relations
 * are linked last. The schema path reads the file, rolls the store back on failure, and otherwise
 * adds the root, categories and namespace. Both end in `CloseBaseModel`, which has to run before
 * application entities are added.
 */
#include "model/BaseModelBuilder.h"

#include "model/BaseModelTable.h"
#include "model/EnumImp.h"
#include "model/NameMapCache.h"
#include "model/Structure.h"
#include "platform/FileSystem.h"
#include "plugin/hosttypes/DataModelUri.h"
#include "plugin/hosttypes/Status.h"
#include "qkt/Format.h"
#include "qkt/TextCompare.h"

#include <algorithm>
#include <new>

namespace Kestrix {
namespace {

constexpr int32_t kDefaultVersion = 19;
// These limits bound only the schema name, while the tables are filtered by the version as given.
// Version 29 is named `ASAM23` and 12 `ASAM15`, but rows are tested against 29 and 12. The name
// lasts until `CloseBaseModel` sets its own.
constexpr int32_t kOldestSchema = 15;
constexpr int32_t kNewestSchema = 23;
constexpr WideView kApplicationSchema = u"Application_Model";
constexpr WideView kApplicationRoot = u"asam_appl_entity";
constexpr int32_t kApplicationRootId = 1;
/// Two of them are blank.
constexpr size_t kBuiltElementCount = 76;

// Reuses a namespace that already has this URI, so a store does not end up with two of them.
IModelNamespaceKx* ProvideBaseNamespace(ToStructureKx& store)
{
    IModelNamespaceKx* existing = store.FindNamespaceByUri(kHostDataModelUri);
    return existing ? existing : store.CreateNamespace(u"", kHostDataModelUri);
}

void CreateEnumerations(ToStructureKx& store, IModelNamespaceKx* space, int32_t version)
{
    for (const base::Enumeration& row : base::Enumerations()) {
        // An enumeration that the store already has is kept as it is, and no items are added to
        // it.
        if (!row.versions.Contains(version) || store.FindEnum(row.name))
            continue;
        IEnumKx* enumeration = store.CreateEnumIn(row.name, space);
        for (const base::EnumerationItem& item : row.items)
            enumeration->AddItemWithValue(item.name, item.value);
    }
}

// The order of the tests matters. A `Choice` row also has the type `String` and no target, so
// without the first test it would become a plain string. `Value(u"rank", Long)` falls to the
// second, a `Relation` to the third, and one with `Or` to the last.
cErrCodeKx CreateBareAttribute(ToEntityKx& entity, const base::Attribute& row)
{
    const ToStructureKx& store = entity.GetStructure();
    if (!row.enumeration.empty())
        return entity.AddEnumAttribute(row.name, store.FindEnum(row.enumeration), row.shape);
    if (row.target.empty())
        return entity.AddAttributeOfType(row.name, row.type, row.shape);
    if (row.secondTarget.empty())
        return entity.AddReferenceAttribute(row.name, store.FindEntityByName(row.target), row.shape);
    ToEntityKx* const targets[] = {store.FindEntityByName(row.target), store.FindEntityByName(row.secondTarget)};
    return entity.CreateMultiTargetReferenceAttribute(row.name, targets, row.shape);
}

void CreateAttributes(ToEntityKx& entity, std::span<const base::Attribute> rows, int32_t version)
{
    for (const base::Attribute& row : rows) {
        // A row that makes no attribute must be skipped whole, because the code below takes the
        // last attribute of the entity to be the new one.
        if (!row.versions.Contains(version) || Failed(CreateBareAttribute(entity, row)))
            continue;
        ToAttributeKx& attribute = *entity.attributes().back();
        attribute.Set(row.aggregateKind);
        attribute.Set(row.presence);
        attribute.Set(row.relationKind);
        attribute.Set(row.inheritance);
        attribute.SetMarkerFlag(row.marker);
        // Only the name of the partner is handed over, as its entity may not have that attribute
        // yet.
        if (!row.partner.empty())
            entity.SetInverseAttribute(row.name, row.partner);
    }
}

// Works in two passes. The first makes the entities, the second their own attributes, whose
// targets may stand further down in the table.
void CreateEntities(ToStructureKx& store, int32_t version)
{
    for (const base::Entity& row : base::Entities()) {
        // Supertypes have to come before their subtypes in the table: a supertype that is not
        // found makes the entity a root.
        ToEntityKx* supertype = store.FindEntityByName(row.supertype);
        ToEntityKx& entity = supertype ? *store.CreateDerivedEntity(row.name, *supertype, row.id)
                                       : *store.CreateEntity(row.name, row.id);
        entity.SetAbstract(row.kind == base::Kind::Abstract);
        if (row.category != EntityCategory::None)
            entity.SetCategory(row.category);
        // These are added at once, so that a subtype made by a later row derives from an entity
        // that already has them.
        CreateAttributes(entity, row.passedOn, version);
    }
    for (const base::Entity& row : base::Entities())
        CreateAttributes(*store.FindEntityByName(row.name), row.attributes, version);
}

/// A schema file cannot say which role an entity plays.
void AssignCategories(ToStructureKx& store)
{
    for (const base::Entity& row : base::Entities()) {
        ToEntityKx* entity = store.FindEntityByName(row.name);
        // The schema may lack an element of the table. A row without a category is passed over
        // too, which leaves what an ancestor's row has set.
        if (!entity || row.category == EntityCategory::None)
            continue;
        entity->SetCategory(row.category);
        // This overwrites the whole subtree. A subtype with a category of its own gets it back
        // only because its row comes later.
        for (ToEntityKx* descendant : entity->Descendants())
            descendant->SetCategory(row.category);
    }
}

/// Its namespace and its schema name tell the base model from all that is created afterwards.
void CloseBaseModel(ToStructureKx& store, IModelNamespaceKx* space)
{
    for (const auto& entity : store.entities())
        entity->SetNamespace(space);
    store.SetSchemaName(kApplicationSchema);
    store.GetNameMapCache().ClearNameMapCache();
}

} // namespace

ToBaseModelBuilderKx::ToBaseModelBuilderKx(int32_t version) : version_(version != 0 ? version : kDefaultVersion) {}

ToBaseModelBuilderKx::ToBaseModelBuilderKx(ToStructureKx& store) : store_(&store) {}

ToBaseModelBuilderKx::ToBaseModelBuilderKx(ToStructureKx& store, WideView schemaPath, ov::util::parse::ParseLog* log)
    : store_(&store)
{
    // Taken before the read, so that the rollback removes what the read added and nothing older.
    const ToStructureKx::ModelMark before = store.Mark();
    schemaResult_ = ReadSchema(schemaPath, log);
    // Only a name that nothing has is no schema at all; a link that leads nowhere is something there.
    schemaIsThere_ = schemaResult_ == cErrCodeKx::CannotOpenFile &&
                     ov::platform::StatusOf(schemaPath, ov::platform::Links::Keep).has_value();
    if (Failed(schemaResult_)) {
        // Half a schema would keep the built-in base model out.
        store.RollBack(before);
        return;
    }
    // The list of base ids comes from the file here, and only names that begin with "ao" enter it.
    for (const auto& entity : store.entities()) {
        if (IsAoElement(*entity))
            elements_.push_back({entity->GetInternalName(), entity->GetId()});
    }
    ProvideApplicationRoot();
    applicationRoot_->SetAbstract(true);
    AssignCategories(store);

    IModelNamespaceKx* space = ProvideBaseNamespace(store);
    // `CloseBaseModel` moves entities only, so the enumerations of the file are put into the base
    // namespace here.
    for (int32_t position = 0; position < store.GetEnumCount(); ++position)
        Query<ToIEnumImpKx>(*store.GetEnumAt(position))->SetNamespace(space);
    CloseBaseModel(store, space);
    // Set last, so it stays false when the constructor returns early.
    schemaWasRead_ = true;
}

int32_t ToBaseModelBuilderKx::BuildAsamBaseModel(ToStructureKx* store)
{
    // Refuses before `store_` changes, so a builder that already has a store keeps it.
    if (!store || store->EntityCount() != 0)
        return 0;
    // Needed before `ProvideApplicationRoot`, which finds and creates through `store_`.
    store_ = store;
    store->GetNameMapCache().ClearNameMapCache();
    IModelNamespaceKx* space = ProvideBaseNamespace(*store);
    store->SetSchemaName(ov::Format(u"ASAM%d", std::clamp(version_, kOldestSchema, kNewestSchema)));

    CreateEnumerations(*store, space, version_);
    CreateEntities(*store, version_);
    ProvideApplicationRoot();
    // Up to version 16 this stops short: external components name a partner that local columns do not have yet.
    store->LinkInverseAttributes();
    CloseBaseModel(*store, space);
    ListBuiltElements();
    return kBuilt;
}

/// A schema that the store refuses, such as one that declares an enumeration twice, throws out of the read.
cErrCodeKx ToBaseModelBuilderKx::ReadSchema(WideView schemaPath, ov::util::parse::ParseLog* log)
{
    // This runs inside a constructor. The codes and exceptions caught here become a result, so
    // that the caller still gets to its rollback.
    try {
        return store_->ReadExpressFile(schemaPath, log);
    } catch (cErrCodeKx code) {
        return code;
    } catch (const ToIntMsgKx& status) {
        return status.GetCode();
    } catch (const std::bad_alloc&) {
        return cErrCodeKx::OutOfMemory;
    }
}

// Keeps a root that the tables or the schema file have declared, and otherwise makes one with id
// 1.
void ToBaseModelBuilderKx::ProvideApplicationRoot()
{
    applicationRoot_ = FindEntity(kApplicationRoot);
    if (!applicationRoot_)
        applicationRoot_ = store_->CreateEntity(kApplicationRoot, kApplicationRootId);
}

// Reserved ids go in first, so they win when a name or id occurs twice, as both lookups take the
// first match. The final resize pads with blank entries, but it would also cut off rows beyond 76,
// so `kBuiltElementCount` has to grow with the tables.
void ToBaseModelBuilderKx::ListBuiltElements()
{
    elements_.clear();
    for (const base::ReservedId& row : base::ReservedIds())
        elements_.push_back({row.name, row.id});
    for (const base::Entity& row : base::Entities())
        elements_.push_back({row.name, row.id});
    elements_.resize(kBuiltElementCount);
}

int32_t ToBaseModelBuilderKx::FindBaseId(WideView name) const
{
    const auto found = std::ranges::find_if(elements_, [&](const Element& element) { return element.name == name; });
    return found != elements_.end() ? found->id : 0;
}

StringBase ToBaseModelBuilderKx::FindBaseName(int32_t id) const
{
    const auto found = std::ranges::find(elements_, id, &Element::id);
    return found != elements_.end() ? found->name : StringBase();
}

StringBase ToBaseModelBuilderKx::GetEntityName(int32_t index) const
{
    const ToEntityKx* entity = store_ ? store_->GetEntityByIndex(index) : nullptr;
    return entity ? entity->GetInternalName() : StringBase();
}

// Looks at the name alone, not at supertypes. "AoTest" matches, "asam_appl_entity" does not, and a
// name shorter than the prefix simply compares unequal.
bool ToBaseModelBuilderKx::IsAoElement(const ToEntityKx& entity)
{
    constexpr WideView kPrefix = u"ao";
    return ov::qkt::EqualsNoCase(entity.GetInternalName().view().substr(0, kPrefix.size()), kPrefix);
}

ToEntityKx* ToBaseModelBuilderKx::FindEntity(WideView name) const
{
    return store_ ? store_->FindEntityByName(name) : nullptr;
}

} // namespace Kestrix
