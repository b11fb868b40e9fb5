/*
 * Turns the names of entities and attributes into the escaped names that a save writes. The
 * constructor reads the name map instances once into lookup tables, and the other methods answer
 * from these. Entity names are worked out at the first request and kept, while attribute names are
 * worked out anew at each call, from the entity's first name map.
 */
#include "atf/OutputNames.h"

#include "atf/Spelling.h"
#include "instances/Instance.h"
#include "model/BaseNames.h"
#include "model/Structure.h"

namespace Kestrix::atf {
namespace {

using Aliases = ov::qkt::NoCaseMap<StringBase>;

std::optional<StringBase> LastAlias(const ToInstKx& map)
{
    // Positions count from 1, so the count of the values is also the position of the last one.
    return map.Value<StringBase>(names::kAliasNames, map.GetValueCount(names::kAliasNames));
}

const StringBase& AliasOf(const StringBase& name, const Aliases& aliases)
{
    const auto found = aliases.find(name);
    return found != aliases.end() ? found->second : name;
}

Aliases AttributeAliases(const ToInstKx* nameMap)
{
    Aliases aliases;
    const int32_t count = nameMap ? nameMap->GetValueCount(names::kAttributeMapping) : 0;
    for (int32_t position = 1; position <= count; ++position) {
        const ToInstKx* map = nameMap->Value<ToInstKx*>(names::kAttributeMapping, position).value_or(nullptr);
        // A later map for the same attribute overwrites an earlier one here, whereas the
        // constructor keeps the first alias of an entity.
        if (const std::optional<StringBase> alias = map ? LastAlias(*map) : std::nullopt)
            aliases[map->Value<StringBase>(names::kAttributeName).value_or(u"")] = *alias;
    }
    return aliases;
}

} // namespace

OutputNames::OutputNames(const ToStructureKx& model)
{
    if (const ToEntityKx* entity = model.FindEntityByName(names::kNameMap))
        nameMaps_ = entity->GetInstances();
    for (ToInstKx* map : nameMaps_) {
        const StringBase name = map->Value<StringBase>(names::kEntityName).value_or(u"");
        // The first map of a name wins. The alias may come from a later map: if the first one has
        // none and the second has one, the second supplies the alias while the first remains the
        // entity's map.
        firstMaps_.try_emplace(name, map);
        if (const std::optional<StringBase> alias = LastAlias(*map))
            entityAliases_.try_emplace(name, *alias);
    }
}

const std::string& OutputNames::AtfOutputEntityName(const ToEntityKx& entity)
{
    std::string& name = entityNames_[&entity];
    // An empty text marks a name not yet worked out. If the escaping throws, the entry stays empty
    // and the next call tries again.
    if (name.empty())
        name = EscapeAtfName(AliasOf(entity.GetInternalName(), entityAliases_));
    return name;
}

std::vector<std::string> OutputNames::AtfOutputAttributeNames(const ToEntityKx& entity) const
{
    const Aliases aliases = AttributeAliases(FindNameMapByEntityName(entity));
    std::vector<std::string> written;
    for (const auto& attribute : entity.attributes()) {
        const StringBase& recorded = attribute->GetBaseName();
        // A recorded base name goes before any alias.
        written.push_back(EscapeAtfName(recorded.empty() ? AliasOf(attribute->name(), aliases) : recorded));
    }
    return written;
}

ToInstKx* OutputNames::FindNameMapByEntityName(const ToEntityKx& entity) const
{
    const auto found = firstMaps_.find(entity.GetInternalName());
    return found != firstMaps_.end() ? found->second : nullptr;
}

int32_t OutputNames::GetLevelOfClones(const ToEntityKx& entity) const
{
    const ToInstKx* map = FindNameMapByEntityName(entity);
    return map ? map->Value<int32_t>(u"level_of_clones").value_or(0) : 0;
}

ToEntityKx* OutputNames::FindNameMapByApplEntityName(const ToEntityKx& entity) const
{
    for (const ToInstKx* map : nameMaps_) {
        // An unset name matches no entity, since an empty optional equals no value.
        if (map->Value<StringBase>(u"appl_entity_name") == entity.GetInternalName())
            return map->GetModel().FindEntityByName(map->Value<StringBase>(names::kEntityName).value_or(u""));
    }
    return nullptr;
}

} // namespace Kestrix::atf
