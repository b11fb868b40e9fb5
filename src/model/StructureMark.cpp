/*
 * Takes a snapshot of the structure and can later return to it. Mark notes which entities exist as
 * a sorted list of raw pointers, which own nothing and serve for comparison. RollBack drops what
 * is missing from that list, then cuts the enumerations, namespaces and defined types back and
 * restores the schema name.
 */
#include "model/Structure.h"

#include <algorithm>

namespace Kestrix {

ToStructureKx::ModelMark ToStructureKx::Mark() const
{
    ModelMark mark{.entities = {},
                   .enumerations = SortedEnumerations(),
                   .namespaces = NamespaceCount(),
                   .definedTypes = DefinedTypeCount(),
                   .schemaName = schemaName_};
    mark.entities.reserve(entities_.size());
    for (const auto& entity : entities_)
        mark.entities.push_back(entity.get());
    std::ranges::sort(mark.entities);
    return mark;
}

void ToStructureKx::RollBack(const ModelMark& mark)
{
    const auto isLater = [&](const std::unique_ptr<ToEntityKx>& entity) {
        // An entity that has gained instances stays, even when the mark does not know it.
        return !std::ranges::binary_search(mark.entities, entity.get()) && entity->instances().empty();
    };
    std::vector<const ToEntityKx*> later;
    for (const auto& entity : entities_) {
        if (isLater(entity)) {
            later.push_back(entity.get());
            entityIndex_.Erase(entity->GetInternalName(), entity.get());
        }
    }
    std::ranges::sort(later);
    if (!later.empty()) {
        // This must come before erase_if, which destroys the later entities.
        for (const auto& entity : entities_)
            entity->UnlinkAll(later);
        std::erase_if(entities_, isLater);
        ForgetPositions();
        nameMaps_.ClearNameMapCache();
    }
    KeepEnumerations(mark.enumerations);
    KeepNamespaces(mark.namespaces);
    KeepDefinedTypes(mark.definedTypes);
    schemaName_ = mark.schemaName;
}

} // namespace Kestrix
