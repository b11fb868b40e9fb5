#include "atf/ReferenceTable.h"

#include "atf/ReadLog.h"
#include "instances/Instance.h"
#include "model/BaseNames.h"
#include "model/Structure.h"
#include "qkt/Format.h"

namespace Kestrix::atf {
namespace {

template <class Ids>
ToInstKx* FindIn(const Ids& ids, const ToEntityKx* entity, int64_t id)
{
    const auto ofEntity = ids.find(entity);
    if (ofEntity == ids.end())
        return nullptr;
    const auto found = ofEntity->second.find(id);
    return found != ofEntity->second.end() ? found->second : nullptr;
}

ToInstKx* Earlier(ToInstKx* known, ToInstKx& other)
{
    return known && known->GetId() < other.GetId() ? known : &other;
}

} // namespace

void ReferenceTable::NameIndex::Add(ToInstKx& instance)
{
    if (std::optional<StringBase> name = instance.Value<StringBase>(names::kName)) {
        ToInstKx*& first = byName[std::move(*name)];
        first = Earlier(first, instance);
    }
}

void ReferenceTable::BeginInstance(ToInstKx& instance)
{
    EndInstance();
    current_ = &instance;
}

void ReferenceTable::EndInstance()
{
    if (!current_)
        return;
    for (const auto& [attribute, references] : std::exchange(pendingOfCurrent_, {})) {
        for (const PendingReference& reference : references)
            pending_.push_back({reference, current_, attribute});
    }
    if (const auto index = names_.find(&current_->GetEntity()); index != names_.end())
        index->second.Add(*current_);
    current_ = nullptr;
}

void ReferenceTable::SetId(int64_t id)
{
    ids_[&current_->GetEntity()][id] = current_;
}

void ReferenceTable::SetPending(int32_t attribute, std::vector<PendingReference> references)
{
    if (references.empty())
        pendingOfCurrent_.erase(attribute);
    else
        pendingOfCurrent_[attribute] = std::move(references);
}

ToInstKx* ReferenceTable::FindByName(ToEntityKx& entity, const StringBase& name)
{
    NameIndex& index = names_[&entity];
    for (const auto& instance : entity.instances().subspan(index.instancesSeen)) {
        if (instance.get() != current_)
            index.Add(*instance);
    }
    index.instancesSeen = entity.instances().size();

    const auto entry = index.byName.find(name);
    ToInstKx* found = entry != index.byName.end() ? entry->second : nullptr;
    const bool isCurrent = current_->IsOfEntity(&entity) && current_->Value<StringBase>(names::kName) == name;
    return isCurrent ? Earlier(found, *current_) : found;
}

ToInstKx* ReferenceTable::FindOrCreateByName(ToEntityKx& entity, const StringBase& name)
{
    if (ToInstKx* found = FindByName(entity, name))
        return found;
    ToInstKx* created = entity.CreateInstance();
    if (created)
        created->SetStringValue(names::kName, name);
    return created;
}

ToInstKx* ReferenceTable::FindById(const ToEntityKx* target, int64_t id, const BaseEntities& baseEntities)
{
    if (ToInstKx* found = FindIn(ids_, target, id); found || !baseEntities.contains(target))
        return found;

    // An attribute that took its type from a base attribute refers to the base entity itself.
    auto [derived, isNew] = derived_.try_emplace(target);
    if (isNew) {
        for (const ToEntityKx* entity : target->Descendants()) {
            if (!baseEntities.contains(entity))
                derived->second.push_back(entity);
        }
    }
    for (const ToEntityKx* entity : derived->second) {
        if (ToInstKx* found = FindIn(ids_, entity, id))
            return found;
    }
    return nullptr;
}

bool ReferenceTable::Resolve(const Pending& reference, ReadLog& log, const BaseEntities& baseEntities)
{
    ToInstKx& instance = *reference.instance;
    ToInstKx* const found = FindById(reference.target, reference.id, baseEntities);
    if (!found) {
        log.Error("\n*** Attribute instance not found. ***");
        log.Trace(ov::Format("\n%s.%s = %d %I64d", instance.GetEntity().GetInternalName().view(),
                             instance.GetAttributeName(reference.attribute).view(),
                             instance.GetModel().IndexOfEntity(reference.target), reference.id));
        return false;
    }
    constexpr DataTypeCode kType = DataTypeCode::Reference;
    if (instance.GetDataTypeAt(reference.attribute) != kType ||
        Failed(instance.SetValuesAt(reference.attribute, reference.position, 1, &found, kType))) {
        log.Error("\n*** Reference attribute could not be set. ***");
        return false;
    }
    return true;
}

int32_t ReferenceTable::ResolvePendingReferences(ReadLog& log, const BaseEntities& baseEntities)
{
    EndInstance();
    int32_t resolved = 0;
    for (const Pending& reference : std::exchange(pending_, {}))
        resolved += Resolve(reference, log, baseEntities);
    return resolved;
}

} // namespace Kestrix::atf
