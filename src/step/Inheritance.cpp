#include "step/Inheritance.h"

#include "model/Structure.h"

#include <unordered_map>
#include <utility>

namespace Kestrix::step {
namespace {

void InheritFromSupertypes(ToEntityKx& entity)
{
    for (int32_t index = entity.SupertypeCount(); index >= 1; --index) {
        ToEntityKx& supertype = *entity.GetDirectSupertype(index);
        entity.InheritAttributes(supertype, supertype.AttributeCount());
    }
}

} // namespace

InheritanceLevels ComputeInheritanceLevels(ToStructureKx& store)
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

    int32_t highest = 1;
    for (; highest < kMaxInheritanceLevel; ++highest) {
        for (const ToEntityKx* supertype : std::exchange(level, {})) {
            for (ToEntityKx* heir : heirs[supertype]) {
                if (--awaitedSupertypes[heir] > 0)
                    continue;
                awaitedSupertypes.erase(heir);
                InheritFromSupertypes(*heir);
                level.push_back(heir);
            }
        }
        if (level.empty())
            break;
    }
    return {highest, awaitedSupertypes.empty()};
}

int32_t CollectSubtypes(ToEntityKx& entity)
{
    const std::vector<ToEntityKx*> descendants = entity.Descendants();
    for (ToEntityKx* descendant : descendants)
        descendant->InheritAttributes(entity, entity.AttributeCount());
    return static_cast<int32_t>(descendants.size());
}

} // namespace Kestrix::step
