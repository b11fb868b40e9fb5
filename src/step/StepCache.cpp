#include "step/StepCache.h"

#include "instances/Instance.h"
#include "model/Entity.h"
#include "model/Structure.h"

#include <algorithm>
#include <vector>

namespace Kestrix::step {
namespace {

/// 0 when the target's entity has no attribute that is the inverse of this one. One that names the attribute's own
/// entity goes before one that names a supertype.
int32_t FindInverse(const ToAttributeKx& attribute, const ToEntityKx& target)
{
    int32_t ofSupertype = 0;
    for (int32_t index = 1; index <= target.AttributeCount(); ++index) {
        const ToAttributeKx& candidate = *target.GetAttributeByIndex(index);
        if (!candidate.Is(InverseRole::Inverse) || candidate.GetInverseName() != attribute.name())
            continue;
        const ToEntityKx* named = candidate.GetReferenceTargetByIndex(1);
        if (named == &attribute.owner())
            return index;
        if (ofSupertype == 0 && attribute.owner().DescendsFrom(named))
            ofSupertype = index;
    }
    return ofSupertype;
}

/// An instance to enter into an inverse list of another.
struct InverseLink {
    ToInstKx* target;
    int32_t inverse;
    ToInstKx* holder;
};

/// False where the reference cannot be set. `links` gets its inverse, if the target's entity has one.
bool Link(const StepCache::Reference& reference, ToInstKx* target, std::vector<InverseLink>& links)
{
    ToInstKx* holder = reference.holder;
    ToChaHandleKx* channel = holder->GetChannelAt(reference.attribute);
    if (!channel || Failed(channel->SetValue(reference.position, target)))
        return false;
    if (const int32_t inverse = FindInverse(*channel->GetAttribute(), target->GetEntity()))
        links.push_back({target, inverse, holder});
    return true;
}

/// The references of one record follow each other, and the records come in the order of the file, which is the
/// order of the instances of each entity; the entities are ordered by the store.
void SortByStoreOrder(std::vector<InverseLink>& links, const ToStructureKx& store)
{
    std::unordered_map<const ToEntityKx*, size_t> places;
    for (const auto& entity : store.entities())
        places.emplace(entity.get(), places.size());
    std::ranges::stable_sort(links, {}, [&](const InverseLink& link) { return places[&link.holder->GetEntity()]; });
}

} // namespace

void StepCache::AddReference(const Reference& reference)
{
    if (reference.number != 0)
        references_.push_back(reference);
}

size_t StepCache::ResolveStepReferences(const ToStructureKx& store) const
{
    size_t unresolved = 0;
    std::vector<InverseLink> links;
    for (const Reference& reference : references_) {
        const auto found = instances_.find(reference.number);
        unresolved += found == instances_.end() || !Link(reference, found->second, links);
    }
    SortByStoreOrder(links, store);
    for (const auto& [target, inverse, holder] : links)
        target->AddValueAt(inverse, &holder, DataTypeCode::Reference);
    return unresolved;
}

} // namespace Kestrix::step
