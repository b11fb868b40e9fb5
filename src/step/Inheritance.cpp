#include "step/Inheritance.h"

#include "model/Structure.h"
#include "step/Allowance.h"

#include <unordered_map>
#include <utility>

namespace Kestrix::step {
namespace {

/// Each supertype's attributes make the entity's list anew, so each costs the places of the whole list. Answers false,
/// and stops, where that would pass the allowance.
bool InheritFromSupertypes(ToEntityKx& entity, SchemaAllowance& allowance)
{
    for (int32_t index = entity.SupertypeCount(); index >= 1; --index) {
        ToEntityKx& supertype = *entity.GetDirectSupertype(index);
        if (!allowance.Take(PlacesOf(supertype) + entity.AttributeCount()))
            return false;
        entity.InheritAttributes(supertype, supertype.AttributeCount());
    }
    return true;
}

} // namespace

InheritanceLevels ComputeInheritanceLevels(ToStructureKx& store, SchemaAllowance& allowance)
{
    // An entity's list of subtypes will not do: it also holds those that do not name it as their supertype.
    std::unordered_map<const ToEntityKx*, std::vector<ToEntityKx*>> heirs;
    std::unordered_map<const ToEntityKx*, int32_t> awaitedSupertypes;
    std::vector<ToEntityKx*> level;
    for (const auto& entity : store.entities()) {
        for (const ToEntityKx* supertype : entity->supertypes()) {
            heirs[supertype].push_back(entity.get());
            ++awaitedSupertypes[entity.get()];
        }
        if (entity->supertypes().empty())
            level.push_back(entity.get());
    }

    // The order comes first and the attributes after it: each level may copy those of all above it, so a chain
    // that is too deep would cost the square of its length before it failed.
    std::vector<ToEntityKx*> heirsInOrder;
    int32_t highest = 1;
    for (; highest < kMaxInheritanceLevel; ++highest) {
        for (const ToEntityKx* supertype : std::exchange(level, {})) {
            for (ToEntityKx* heir : heirs[supertype]) {
                if (--awaitedSupertypes[heir] > 0)
                    continue;
                awaitedSupertypes.erase(heir);
                heirsInOrder.push_back(heir);
                level.push_back(heir);
            }
        }
        if (level.empty())
            break;
    }
    if (!awaitedSupertypes.empty())
        return {highest, InheritanceOutcome::Unordered};
    for (ToEntityKx* heir : heirsInOrder) {
        if (!InheritFromSupertypes(*heir, allowance))
            return {highest, InheritanceOutcome::PastAllowance};
    }
    return {highest, InheritanceOutcome::Complete};
}

int32_t CollectSubtypes(ToEntityKx& entity)
{
    const std::vector<ToEntityKx*> descendants = entity.Descendants();
    for (ToEntityKx* descendant : descendants)
        descendant->InheritAttributes(entity, entity.AttributeCount());
    return static_cast<int32_t>(descendants.size());
}

} // namespace Kestrix::step
