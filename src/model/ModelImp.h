#pragma once

#include "plugin/hosttypes/EnumInterface.h"
#include "plugin/hosttypes/ErrCode.h"
#include "plugin/hosttypes/ModelInterface.h"
#include "qkt/TextCompare.h"

#include <span>
#include <unordered_map>
#include <vector>

namespace Kestrix {

class ToEntityKx;
class ToIEnumImpKx;
class ToNameMapCacheKx;
class ToStructureKx;

/// The side of a `ToStructureKx` that the host sees; it owns the enumerations and the namespace views.
/// `Release` never destroys it.
class ToIModelImpKx : public IModelKx {
public:
    QueryResult QueryInterface(const InterfaceId& id, void** object) override;
    uint32_t AddRef() final;
    uint32_t Release() final;

    int32_t GetEntityCount() final;
    IEntityKx* GetEntityAt(int32_t position) final;
    IEntityKx* GetEntity(const StringBase& name) final;
    IEntityKx* FindEntity(const StringBase& name) final;
    IEntityKx* CreateEntity(const StringBase& name, const StringBase& baseName, DeriveMode mode) final;
    IEntityKx* CreateEntityFromBase(const StringBase& name, IEntityKx* base, DeriveMode mode) final;
    void DeleteEntity(const StringBase& name) final;
    int32_t GetEnumCount() final;
    IEnumKx* GetEnumAt(int32_t position) final;
    IEnumKx* GetEnum(const StringBase& name) final;
    IEnumKx* CreateEnum(const StringBase& name) final;
    void DeleteEnum(const StringBase& name) final;
    void SetBaseModel(const StringBase& space, const StringBase& version) final;
    StringBase GetAttributeName(const StringBase& entityName, const StringBase& alias) final;
    StringBase GetAttributeAlias(const StringBase& entityName, const StringBase& internalName) final;
    void AddNamespace(const StringBase& prefix, const StringBase& uri) final;
    IModelNamespaceKx* CreateNamespace(const StringBase& prefix, const StringBase& uri) final;
    IModelNamespaceKx* GetNamespaceByPrefix(const StringBase& prefix) final;
    IModelNamespaceKx* GetNamespaceByUri(const StringBase& uri) final;
    IModelNamespaceKx* FindNamespaceByPrefix(const StringBase& prefix) final;
    IModelNamespaceKx* FindNamespaceByUri(const StringBase& uri) final;
    int32_t GetNamespaceCount() final;
    IModelNamespaceKx* GetNamespaceAt(int32_t position) final;

    ToIModelImpKx();
    virtual ~ToIModelImpKx();

    // What the interface is built on. Names are internal names; indexes count from 1; null means none or refused.
    virtual int32_t EntityCount() const = 0;
    virtual ToEntityKx* GetEntityByIndex(int32_t index) const = 0;
    virtual ToEntityKx* FindEntityByName(WideView name) const = 0;
    /// A subtype with copies of all the base's attributes.
    virtual ToEntityKx* CreateDerivedEntity(WideView name, ToEntityKx& base, int32_t id) = 0;
    /// A subtype without attributes.
    virtual ToEntityKx* CreateSubEntity(WideView name, ToEntityKx& supertype, int32_t id) = 0;
    virtual ToStructureKx& GetStructure() = 0;
    virtual ToNameMapCacheKx& GetNameMapCache() = 0;
    virtual cErrCodeKx DeleteEntityByName(WideView name) = 0;

    void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }
    void CheckWritable() const;

    /// The entity itself when it is one of this model's, else the one that reports the same name, or null.
    ToEntityKx* FindCounterpart(IEntityKx& entity);
    IEnumKx* FindEnum(WideView name) const;
    IEnumKx* CreateEnumIn(const StringBase& name, IModelNamespaceKx* space);
    IEntityKx* CreateEntityIn(const StringBase& name, const StringBase& baseName, DeriveMode mode,
                              IModelNamespaceKx* space);

protected:
    // A failed read takes back what it added with these. The lists of survivors are sorted by address.
    int32_t NamespaceCount() const { return static_cast<int32_t>(namespaces_.size()); }
    std::vector<const IEnumKx*> SortedEnumerations() const;
    void KeepEnumerations(std::span<const IEnumKx* const> sorted);
    void KeepNamespaces(int32_t count);

private:
    uint32_t references_ = 1;
    bool readOnly_ = false;
    std::vector<IntrusivePtr<IModelNamespaceKx>> namespaces_;
    ov::qkt::OrdinalMap<IModelNamespaceKx*> namespacesByPrefix_;
    ov::qkt::OrdinalMap<IModelNamespaceKx*> namespacesByUri_;
    /// Sorted by name up to `sortedEnumerations_`; the newer ones are merged in when positions count.
    mutable std::vector<IntrusivePtr<ToIEnumImpKx>> enumerations_;
    mutable size_t sortedEnumerations_ = 0;
    /// By their names, which they hold.
    std::unordered_map<WideView, ToIEnumImpKx*> enumerationsByName_;

    void SortEnumerations() const;
    void IndexNamespace(IModelNamespaceKx& space);
};

} // namespace Kestrix
