#pragma once

#include "model/DefinedTypeTable.h"
#include "model/Entity.h"
#include "model/ModelImp.h"
#include "model/NameIndex.h"
#include "model/NameMapCache.h"
#include "model/PointerArray.h"
#include "model/StoreOptions.h"

#include <cstdio>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

namespace ov::util::parse {
class ParseLog;
}

namespace Kestrix {

class IStepFormat;

enum class EntityOrder : uint32_t { ByName = 0, ById = 1 };

/// The whole content of one data file: the application model and, inside its entities, all instances.
/// Readers fill it, writers walk it, and the driver answers the host from it. One thread at a time.
class ToStructureKx : public ToIModelImpKx, public DefinedTypeTable, public StoreOptions {
public:
    /// Without `stepFormat`, which must outlive the store, the schema and data file operations answer `NotSupported`.
    explicit ToStructureKx(const IStepFormat* stepFormat = nullptr);
    ~ToStructureKx() override;

    // Entities, in the order of their creation.
    std::span<const std::unique_ptr<ToEntityKx>> entities() const { return entities_; }
    int32_t EntityCount() const final { return static_cast<int32_t>(entities_.size()); }
    ToEntityKx* GetEntityByIndex(int32_t index) const final;
    ToEntityKx* FindEntityByName(WideView name) const final;
    ToEntityKx* FindEntityById(int32_t id) const;
    bool HasEntity(WideView name) const { return FindEntityByName(name) != nullptr; }
    int32_t IndexOfEntity(const ToEntityKx* entity) const;

    using ToIModelImpKx::CreateEntity;
    /// Null when the name is empty or taken.
    ToEntityKx* CreateEntity(WideView name, int32_t id);
    ToEntityKx* CreateSubEntity(WideView name, ToEntityKx& supertype, int32_t id) final;
    ToEntityKx* CreateDerivedEntity(WideView name, ToEntityKx& base, int32_t id) final;
    /// Refuses an entity that has instances. Afterwards nothing in the store points to it.
    cErrCodeKx RemoveEntity(ToEntityKx* entity);
    /// Removes those of the entities that `RemoveEntity` would, in their order, with one walk over the store for all
    /// of them, and answers how many went. Entities of other stores and repeats are passed over.
    int32_t RemoveEntities(std::span<ToEntityKx* const> entities);
    cErrCodeKx DeleteEntityByName(WideView name) final;
    void ReindexEntity(ToEntityKx& entity);
    /// Puts the entity after all others, as though it had been created last.
    void MoveEntityToEnd(const ToEntityKx& entity);
    void SortEntities(EntityOrder order);

    /// What the model holds at one moment. `RollBack` removes all that came later, as after a read that failed halfway:
    /// entities, enumerations, namespace views and defined types, and it restores the schema name. An entity that has
    /// instances stays.
    struct ModelMark {
        std::vector<const ToEntityKx*> entities;
        std::vector<const IEnumKx*> enumerations;
        int32_t namespaces = 0;
        int32_t definedTypes = 0;
        StringBase schemaName;
    };
    ModelMark Mark() const;
    void RollBack(const ModelMark& mark);

    /// Points the partner of every inverse attribute back at it.
    cErrCodeKx LinkInverseAttributes();
    /// Makes each level of the test hierarchy the inverse of its parent's "children".
    void LinkTestLevelInverses();

    ToStructureKx& GetStructure() final { return *this; }
    ToNameMapCacheKx& GetNameMapCache() final { return nameMaps_; }
    const StringBase& GetSchemaName() const { return schemaName_; }
    void SetSchemaName(WideView name);
    const StringBase& GetVersionText() const { return versionText_; }

    /// Whether the names of entities and attributes match ordinally.
    bool GetCaseSensitive() const { return caseSensitive_; }
    void SetCaseSensitive(bool sensitive) { caseSensitive_ = sensitive; }
    bool NamesEqual(WideView a, WideView b) const;
    /// Whether counts and selections apply the entities' instance filters.
    bool GetFilterMode() const { return filterMode_; }
    void SetFilterMode(bool filter) { filterMode_ = filter; }

    // All instances at once.
    bool IsModified() const;
    void SetModified();
    void ClearModified();
    cErrCodeKx CollectModifiedInstances(PointerArray& records) const;
    cErrCodeKx DeleteAllInstances();
    /// Deletes records of any entities, in the given order, with one search for the references to all of them.
    cErrCodeKx DeleteRecords(std::span<ToInstKx* const> records);
    /// The records, sorted by address, must still exist.
    cErrCodeKx RemoveReferencesTo(std::span<ToInstKx* const> sorted);
    /// Closes the gaps in every reference list.
    cErrCodeKx RemoveNullReferences();
    /// Appends a line for each record that has user data.
    void DumpMarkedInstances(WideView path) const;
    void SetInstanceCallback(InstanceCallback callback, void* context);
    void NotifyInstanceEvent(ToInstKx& record, InstanceEvent event) const;

    // Conversion by the store's converter; enumeration items convert by name.
    cErrCodeKx ConvertValues(void* destination, DataTypeCode destinationType, const void* source,
                             DataTypeCode sourceType, int32_t count, IEnumKx* enumeration = nullptr);
    cErrCodeKx ConvertAttributeValues(void* destination, DataTypeCode destinationType, const void* source,
                                      DataTypeCode sourceType, int32_t count, const ToEntityKx* entity,
                                      int32_t attribute);

    // EXPRESS schemas and ISO 10303-21 files; one reader serves both. A log path becomes the store's reader log.
    cErrCodeKx ReadExpressFile(WideView path, bool log);
    cErrCodeKx ReadExpressFile(WideView path, ov::util::parse::ParseLog* log);
    cErrCodeKx ReadExpressFileWithLog(WideView path, bool log, WideView logPath);
    cErrCodeKx ReadStepStream(std::FILE* stream, bool log, WideView logPath);
    cErrCodeKx ReadExpressAndStep(WideView basePath, bool log, WideView logPath);
    cErrCodeKx WriteExpressFile(WideView path, uint32_t flags);
    cErrCodeKx WriteStepFile(WideView path, uint32_t flags);
    cErrCodeKx WriteExpressAndStep(WideView basePath, uint32_t flags);

private:
    /// Lets go of what the entity holds of the store, before the entity itself goes.
    void Detach(ToEntityKx& entity);
    /// Takes the entities, sorted by address, out of every link.
    void UnlinkEverywhere(std::span<const ToEntityKx* const> sorted);
    void EntitiesRemoved();
    void ForgetPositions();

    const IStepFormat* stepFormat_;
    StringBase versionText_;
    StringBase schemaName_;
    std::vector<std::unique_ptr<ToEntityKx>> entities_;
    /// The index of each entity, made by the first question after a change of the order other than a creation,
    /// and kept while it holds one for every entity.
    mutable std::unordered_map<const ToEntityKx*, int32_t> positions_;
    bool caseSensitive_ = false;
    bool filterMode_ = false;
    EntityNameIndex entityIndex_;
    ToNameMapCacheKx nameMaps_{*this};
    InstanceCallback instanceCallback_ = nullptr;
    void* instanceCallbackContext_ = nullptr;
};

/// Null when memory runs out.
std::unique_ptr<ToStructureKx> CreateStructure(const IStepFormat* stepFormat = nullptr);

/// Converts without a store: with the converter's own markers, and `format` as that of the destination type.
cErrCodeKx ConvertValuesOnce(void* destination, DataTypeCode destinationType, const void* source,
                             DataTypeCode sourceType, int32_t count, WideView format);

} // namespace Kestrix
