/*
 * Finds the instances that references mean. A reference by name is answered at once, if need be
 * with a new instance, while those by id are held until ResolvePendingReferences. BeginInstance
 * must come before the calls that concern an instance. The references of the current instance are
 * kept by attribute, so that a later assignment can still replace them, and join the common queue
 * when the instance ends.
 */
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
    // The lower instance id wins: of 7 and 5 it is 5, whichever was known first. A null known
    // gives the other.
    return known && known->GetId() < other.GetId() ? known : &other;
}

} // namespace

void ReferenceTable::NameIndex::Add(ToInstKx& instance)
{
    // An instance without a name is not entered, so no search by name finds it.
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
    // The exchange leaves the map empty for the next instance. The references are queued in
    // ascending order of their attributes.
    for (const auto& [attribute, references] : std::exchange(pendingOfCurrent_, {})) {
        for (const PendingReference& reference : references)
            pending_.push_back({reference, current_, attribute});
    }
    // Searches pass over the current instance, so it is entered now that its name is final. An
    // entity not searched yet has no index; its first search reads all its instances. Entering one
    // twice changes nothing.
    if (const auto index = names_.find(&current_->GetEntity()); index != names_.end())
        index->second.Add(*current_);
    current_ = nullptr;
}

void ReferenceTable::SetId(int64_t id)
{
    // Ids are kept apart by entity, so two entities may use the same number.
    ids_[&current_->GetEntity()][id] = current_;
}

void ReferenceTable::SetPending(int32_t attribute, std::vector<PendingReference> references)
{
    // Assigning an attribute again without references by id must also drop those of the earlier
    // assignment, or they would overwrite the new value at the end.
    if (references.empty())
        pendingOfCurrent_.erase(attribute);
    else
        pendingOfCurrent_[attribute] = std::move(references);
}

const std::vector<const ToEntityKx*>& ReferenceTable::Reach(const ToEntityKx* target)
{
    // Worked out once for each target and kept, so the base entities must be filled before the
    // first question; a base entity asked about earlier would stay without its derived elements.
    auto [reach, isNew] = reach_.try_emplace(target);
    if (isNew) {
        reach->second.push_back(target);
        // A base entity has no instances of the file. It is the target of an attribute that took its type from a base
        // attribute, or of one that names a base element, and then means the elements derived from it.
        if (baseEntities_.contains(target)) {
            for (const ToEntityKx* entity : target->Descendants()) {
                if (!baseEntities_.contains(entity))
                    reach->second.push_back(entity);
            }
        }
    }
    return reach->second;
}

ToInstKx* ReferenceTable::FindByName(const ToEntityKx& entity, const StringBase& name)
{
    NameIndex& index = names_[&entity];
    // Reads only the instances added since the last search: with 100 seen and 103 present, three.
    // This relies on new ones being appended and none being deleted.
    for (const auto& instance : entity.instances().subspan(index.instancesSeen)) {
        if (instance.get() != current_)
            index.Add(*instance);
    }
    index.instancesSeen = entity.instances().size();

    const auto entry = index.byName.find(name);
    ToInstKx* found = entry != index.byName.end() ? entry->second : nullptr;
    // The current instance is compared by its name of this moment, as it is not in the index. If
    // both match, the one with the lower id is taken.
    const bool isCurrent = current_->IsOfEntity(&entity) && current_->Value<StringBase>(names::kName) == name;
    return isCurrent ? Earlier(found, *current_) : found;
}

ToInstKx* ReferenceTable::FindOrCreateByName(int32_t attribute, ToEntityKx& target, const StringBase& name)
{
    // The first entity in reach with a match decides, even if a later one holds an instance with a
    // lower id.
    for (const ToEntityKx* entity : Reach(&target)) {
        if (ToInstKx* found = FindByName(*entity, name))
            return found;
    }
    // An instance of a base entity would have no element to be saved as.
    if (ToInstKx* created = baseEntities_.contains(&target) ? nullptr : target.CreateInstance()) {
        // The next search for this name finds the new instance, as it lies beyond those already
        // seen.
        created->SetStringValue(names::kName, name);
        return created;
    }
    LogFailure("\n*** Attribute instance not found. ***", *current_, attribute,
               ov::Format("\"%s\"", name.view()).view());
    // The rest of the file's text follows.
    log_.Trace("\n");
    return nullptr;
}

ToInstKx* ReferenceTable::FindById(const ToEntityKx* target, int64_t id)
{
    for (const ToEntityKx* entity : Reach(target)) {
        if (ToInstKx* found = FindIn(ids_, entity, id))
            return found;
    }
    // Reached only when no entity in reach has the id; the number is then tried as a place.
    return FindByPlace(*target, id);
}

ToInstKx* ReferenceTable::FindByPlace(const ToEntityKx& target, int64_t place) const
{
    const ToAttributeKx* id = target.FindStoredAttribute(names::kId);
    const auto instances = target.instances();
    // Where ids are numbers, an unknown one must stay unfound and not be taken for a place. Of
    // three instances, place 3 gives the last, at index 2, and place 4 gives null.
    if (!id || IsNumberType(id->type()) || baseEntities_.contains(&target) || place < 1 ||
        place > std::ssize(instances))
        return nullptr;
    return instances[static_cast<size_t>(place - 1)].get();
}

void ReferenceTable::LogFailure(std::string_view failure, const ToInstKx& instance, int32_t attribute,
                                std::string_view what)
{
    log_.Error(failure);
    log_.Trace(ov::Format("\n%s.%s = %s", instance.GetEntity().GetInternalName().view(),
                          instance.GetAttributeName(attribute).view(), what));
}

bool ReferenceTable::Resolve(const Pending& reference)
{
    ToInstKx& instance = *reference.instance;
    ToInstKx* const found = FindById(reference.target, reference.id);
    // Formats the target's index in the model and the id, and does so only when a failure is
    // logged.
    const auto target = [&] {
        return ov::Format("%d %I64d", instance.GetModel().IndexOfEntity(reference.target), reference.id);
    };
    if (!found) {
        LogFailure("\n*** Attribute instance not found. ***", instance, reference.attribute, target().view());
        return false;
    }
    // Such as an instance of an element below the named base entity that the attribute cannot hold.
    constexpr DataTypeCode kType = DataTypeCode::Reference;
    // The type is checked first, so that nothing is written to an attribute that does not hold
    // references.
    if (instance.GetDataTypeAt(reference.attribute) != kType ||
        Failed(instance.SetValuesAt(reference.attribute, reference.position, 1, &found, kType))) {
        LogFailure("\n*** Reference attribute could not be set. ***", instance, reference.attribute, target().view());
        return false;
    }
    return true;
}

int32_t ReferenceTable::ResolvePendingReferences()
{
    // Queues the references of the last instance, which no further BeginInstance would do.
    EndInstance();
    int32_t resolved = 0;
    // Each one set counts as 1: of five with one not found, the answer is 4. The queue is emptied,
    // so a second call gives 0.
    for (const Pending& reference : std::exchange(pending_, {}))
        resolved += Resolve(reference);
    return resolved;
}

} // namespace Kestrix::atf
