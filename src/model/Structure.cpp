#include "model/Structure.h"

#include "instances/ValueConverter.h"

#include <algorithm>
#include <set>

namespace Kestrix {

std::unique_ptr<ToStructureKx> CreateStructure(const IStepFormat* stepFormat)
{
    try {
        return std::make_unique<ToStructureKx>(stepFormat);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

ToStructureKx::ToStructureKx(const IStepFormat* stepFormat)
    : stepFormat_(stepFormat), versionText_(settings().versionText)
{}

ToStructureKx::~ToStructureKx()
{
    for (const auto& entity : entities_)
        entity->FreeInstanceRecords();
}

void ToStructureKx::SetSchemaName(WideView name)
{
    schemaName_ = name;
}

bool ToStructureKx::NamesEqual(WideView a, WideView b) const
{
    return caseSensitive_ ? a == b : ov::qkt::EqualsNoCase(a, b);
}

ToEntityKx* ToStructureKx::GetEntityByIndex(int32_t index) const
{
    return index >= 1 && index <= EntityCount() ? entities_[index - 1].get() : nullptr;
}

ToEntityKx* ToStructureKx::FindEntityByName(WideView name) const
{
    return entityIndex_.Find(name, caseSensitive_);
}

ToEntityKx* ToStructureKx::FindEntityById(int32_t id) const
{
    const auto found = std::ranges::find(entities_, id, &ToEntityKx::GetId);
    return found == entities_.end() ? nullptr : found->get();
}

int32_t ToStructureKx::IndexOfEntity(const ToEntityKx* entity) const
{
    const auto found = std::ranges::find(entities_, entity, &std::unique_ptr<ToEntityKx>::get);
    return found == entities_.end() ? 0 : static_cast<int32_t>(found - entities_.begin()) + 1;
}

ToEntityKx* ToStructureKx::CreateEntity(WideView name, int32_t id)
{
    if (name.empty() || HasEntity(name))
        return nullptr;
    ToEntityKx* entity = entities_.emplace_back(std::make_unique<ToEntityKx>(name, *this)).get();
    entity->SetId(id);
    entityIndex_.Insert(name, entity);
    return entity;
}

ToEntityKx* ToStructureKx::CreateSubEntity(WideView name, ToEntityKx& supertype, int32_t id)
{
    ToEntityKx* entity = CreateEntity(name, id);
    if (entity) {
        supertype.AddSubtype(*entity);
        entity->AddSupertype(supertype);
    }
    return entity;
}

ToEntityKx* ToStructureKx::CreateDerivedEntity(WideView name, ToEntityKx& base, int32_t id)
{
    ToEntityKx* entity = CreateSubEntity(name, base, id);
    if (entity)
        entity->InheritAttributes(base, base.AttributeCount());
    return entity;
}

cErrCodeKx ToStructureKx::RemoveEntity(ToEntityKx* entity)
{
    const int32_t index = IndexOfEntity(entity);
    if (index == 0)
        return cErrCodeKx::EntityNotFound;
    if (!entity->instances().empty())
        return cErrCodeKx::EntityHasInstances;

    entity->DiscardPendingInstances();
    nameMaps_.ForgetEntity(*entity);
    for (const auto& other : entities_)
        other->Unlink(*entity);
    entityIndex_.Erase(entity->GetInternalName(), entity);
    entities_.erase(entities_.begin() + (index - 1));
    if (entities_.empty())
        ClearDefinedTypes();
    return cErrCodeKx::Ok;
}

cErrCodeKx ToStructureKx::DeleteEntityByName(WideView name)
{
    return RemoveEntity(FindEntityByName(name));
}

void ToStructureKx::ReindexEntity(ToEntityKx& entity)
{
    entityIndex_.Reindex(entity.GetInternalName(), &entity);
    nameMaps_.ClearNameMapCache();
}

// A selection sort: its swaps decide the order of ties, which shows in written files. The set finds each minimum.
void ToStructureKx::SortEntities(EntityOrder order)
{
    if (order != EntityOrder::ByName && order != EntityOrder::ById)
        return;

    const auto comesFirst = [&](size_t a, size_t b) {
        const ToEntityKx& left = *entities_[a];
        const ToEntityKx& right = *entities_[b];
        const std::weak_ordering byKey = order == EntityOrder::ByName
                                             ? left.GetInternalName() <=> right.GetInternalName()
                                             : std::weak_order(left.GetId(), right.GetId());
        return std::is_eq(byKey) ? a < b : std::is_lt(byKey);
    };
    std::set<size_t, decltype(comesFirst)> unsorted(comesFirst);
    for (size_t position = 0; position < entities_.size(); ++position)
        unsorted.insert(position);

    for (size_t position = 0; position < entities_.size(); ++position) {
        const size_t smallest = unsorted.extract(unsorted.begin()).value();
        if (smallest == position)
            continue;
        unsorted.erase(position);
        std::swap(entities_[position], entities_[smallest]);
        unsorted.insert(smallest);
    }
}

cErrCodeKx ToStructureKx::ConvertValues(void* destination, DataTypeCode destinationType, const void* source,
                                        DataTypeCode sourceType, int32_t count, IEnumKx* enumeration)
{
    return GetValueConverter().ConvertValues(destination, destinationType, source, sourceType, count, enumeration);
}

cErrCodeKx ToStructureKx::ConvertAttributeValues(void* destination, DataTypeCode destinationType, const void* source,
                                                 DataTypeCode sourceType, int32_t count, const ToEntityKx* entity,
                                                 int32_t attribute)
{
    const ToAttributeKx* found = entity ? entity->GetAttributeByIndex(attribute) : nullptr;
    return ConvertValues(destination, destinationType, source, sourceType, count,
                         found ? found->enumeration() : nullptr);
}

cErrCodeKx ConvertValuesOnce(void* destination, DataTypeCode destinationType, const void* source,
                             DataTypeCode sourceType, int32_t count, WideView format)
{
    ToValueConverterKx converter;
    converter.SetTypeFormat(format, destinationType);
    return converter.ConvertValues(destination, destinationType, source, sourceType, count);
}

} // namespace Kestrix
