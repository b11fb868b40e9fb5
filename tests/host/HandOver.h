/*
 * Copies data in two passes: the first creates a counterpart for each source instance, the second
 * fills it with values. References depend on that order, since a link may point to an instance
 * that comes later in the list. Both files are addressed with the source's element and attribute
 * pointers.
 */
#pragma once

#include "host/DataFile.h"
#include "host/Sample.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace test {

/// Gives `copy`, which holds the source's model, each instance of the source with all its values, as a host that
/// hands a model over copies its data.
inline void CopyInstances(tavhost::DataFile& source, tavhost::DataFile& copy)
{
    using namespace Kestrix;
    std::vector<std::pair<tavhost::Instance, tavhost::Instance>> made;
    const auto counterpart = [&](const tavhost::Instance& original) {
        // The target must have been paired in the first pass.
        return std::ranges::find_if(made, [&](const auto& pair) { return pair.first->IsEqual(original.get()); })
            ->second.get();
    };
    for (IEntityKx* element : ApplicationElements(source.model()))
        for (const tavhost::Instance& instance : source.Instances(*element))
            made.emplace_back(instance, copy.Create(*element));
    for (const auto& [original, instance] : made) {
        for (IAttributeKx* attribute : AttributesOf(*original->GetEntity())) {
            if (attribute->GetDataType() != DataTypeCode::Reference) {
                copy.SetValues(instance, *attribute, source.Values(original, *attribute));
                continue;
            }
            // Borrowed pointers: the list of pairs keeps the instances alive.
            std::vector<IPluginInstanceKx*> targets;
            for (const tavhost::Instance& target : source.References(original, *attribute))
                targets.push_back(counterpart(target));
            // Without targets the attribute stays as Create left it.
            if (!targets.empty())
                copy.SetValues(instance, *attribute,
                               {DataTypeCode::Reference, static_cast<int32_t>(targets.size()), targets.data()});
        }
    }
}

} // namespace test
