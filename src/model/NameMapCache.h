#pragma once

#include "plugin/hosttypes/ErrCode.h"
#include "plugin/hosttypes/Interface.h"
#include "qkt/TextCompare.h"

#include <optional>
#include <unordered_set>

namespace Kestrix {

class ToEntityKx;
class ToInstKx;
class ToStructureKx;

enum class NameDirection : uint32_t { AliasToName = 0, NameToAlias = 1 };

/// Translates between internal names and aliases, which a store keeps as instances of "name_map" and "attribute_map".
///
/// Names match in any case, and one that is not mapped translates to itself. The maps are read on first use, and the
/// operations here keep them current. **Whoever changes such instances directly calls `ClearNameMapCache`.**
class ToNameMapCacheKx {
public:
    explicit ToNameMapCacheKx(ToStructureKx& store) : store_(store) {}

    /// Names that were handed out stay valid.
    void ClearNameMapCache();
    ToEntityKx* GetNameMapEntity();

    /// The answer is `name` itself, or a text that lives as long as the cache.
    const StringBase& LookupEntityName(const StringBase& name, NameDirection direction);
    const StringBase& LookupAttributeName(const ToEntityKx& entity, const StringBase& name, NameDirection direction);
    StringBase LookupEntityNameCopy(WideView name, NameDirection direction);
    StringBase LookupAttributeNameCopy(const ToEntityKx& entity, WideView name, NameDirection direction);
    bool HasAttributeAlias(const ToEntityKx& entity, WideView name);

    /// The first instance that spells the entity's internal name exactly.
    ToInstKx* FindNameMapInstance(const ToEntityKx& entity);

    // What these make belongs to the model, so it does not count as modified. Without "name_map" they answer null or
    // `InvalidInstance`.
    ToInstKx* FindOrCreateNameMapInstance(const ToEntityKx& entity);
    ToInstKx* CreateNameMapInstance(const ToEntityKx& entity, WideView alias);
    ToInstKx* CreateNameMapInstanceDefault(const ToEntityKx& entity);
    cErrCodeKx AddEntityAlias(const ToEntityKx& entity, WideView alias);
    cErrCodeKx CreateAttributeMapInstance(const ToEntityKx& entity, WideView alias, WideView attributeName);

    /// Deletes the aliases of an entity that is about to go, so that a later one of its name does not inherit them.
    void ForgetEntity(const ToEntityKx& entity);

private:
    struct NameMap {
        ov::qkt::NoCaseMap<const StringBase*> aliases;
        ov::qkt::NoCaseMap<const StringBase*> names;

        const StringBase* Find(WideView text, NameDirection direction) const;
    };
    /// By its id, since anyone may delete the instance.
    struct MappedEntity {
        int32_t instanceId = 0;
        std::optional<NameMap> attributes;
    };

    bool ReadNewInstances();
    void ReadPair(NameMap& map, const ToInstKx& instance, WideView nameAttribute);
    MappedEntity* FindMappedEntity(const ToEntityKx& entity);
    const NameMap& GetAttributeNameMap(const ToEntityKx& entity);

    ToStructureKx& store_;
    ToEntityKx* nameMapEntity_ = nullptr;
    size_t instancesRead_ = 0;
    NameMap entityNames_;
    ov::qkt::OrdinalMap<MappedEntity> mappedEntities_;
    /// Never shrinks: the host holds references into it.
    std::unordered_set<StringBase, ov::qkt::OrdinalHash, ov::qkt::OrdinalEqual> pool_;
};

/// The name under which an entity's "name_map" instance is found.
const StringBase& DefaultAlias(const ToEntityKx& entity);

} // namespace Kestrix
