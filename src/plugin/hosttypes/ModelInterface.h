#pragma once

#include "plugin/hosttypes/Interface.h"

namespace Kestrix {

class IEntityKx;
class IEnumKx;
class IModelNamespaceKx;

enum class DeriveMode : uint32_t {
    /// From an element of the base model; of its attributes only "instance_attributes" is taken over.
    FromBaseModel = 0,
    /// From any entity, inheriting all its attributes.
    Inherit = 1,
};

/// An application model: entities, enumerations (in the ordinal order of their names) and namespaces.
class IModelKx : public IUnknown {
public:
    /// Shared with `IAttributeKx`; hosts rely on that.
    static constexpr InterfaceId kId{0x43580CD3, 0xEFFF, 0x43BA, {0xBB, 0x8F, 0xD0, 0xB6, 0xB2, 0x68, 0x74, 0xDA}};

    virtual int32_t GetEntityCount() = 0;
    virtual IEntityKx* GetEntityAt(int32_t position) = 0;
    virtual IEntityKx* GetEntity(const StringBase& name) = 0;
    virtual IEntityKx* FindEntity(const StringBase& name) = 0;
    virtual IEntityKx* CreateEntity(const StringBase& name, const StringBase& baseName, DeriveMode mode) = 0;
    /// Null for a null base.
    virtual IEntityKx* CreateEntityFromBase(const StringBase& name, IEntityKx* base, DeriveMode mode) = 0;
    virtual void DeleteEntity(const StringBase& name) = 0;

    virtual int32_t GetEnumCount() = 0;
    virtual IEnumKx* GetEnumAt(int32_t position) = 0;
    virtual IEnumKx* GetEnum(const StringBase& name) = 0;
    virtual IEnumKx* CreateEnum(const StringBase& name) = 0;
    virtual void DeleteEnum(const StringBase& name) = 0;

    /// Fills an empty model with a base model: "ASAM" and a version number, the host's data-model URI, or "EXP" and
    /// the path of an EXPRESS schema.
    virtual void SetBaseModel(const StringBase& space, const StringBase& version) = 0;

    virtual StringBase GetAttributeName(const StringBase& entityName, const StringBase& alias) = 0;
    virtual StringBase GetAttributeAlias(const StringBase& entityName, const StringBase& internalName) = 0;

    /// `AddNamespace` throws for a URI that is taken, `CreateNamespace` answers null.
    virtual void AddNamespace(const StringBase& prefix, const StringBase& uri) = 0;
    virtual IModelNamespaceKx* CreateNamespace(const StringBase& prefix, const StringBase& uri) = 0;
    virtual IModelNamespaceKx* GetNamespaceByPrefix(const StringBase& prefix) = 0;
    virtual IModelNamespaceKx* GetNamespaceByUri(const StringBase& uri) = 0;
    virtual IModelNamespaceKx* FindNamespaceByPrefix(const StringBase& prefix) = 0;
    virtual IModelNamespaceKx* FindNamespaceByUri(const StringBase& uri) = 0;
    virtual int32_t GetNamespaceCount() = 0;
    virtual IModelNamespaceKx* GetNamespaceAt(int32_t position) = 0;

protected:
    ~IModelKx() = default;
};

/// A model seen through one namespace: names gain its prefix, and only its members are counted.
class IModelNamespaceKx : public IModelKx {
public:
    static constexpr InterfaceId kId{0x3436000B, 0x9060, 0x4625, {0x89, 0x0D, 0xCF, 0x20, 0xBA, 0xC5, 0x2C, 0x70}};

    virtual StringBase GetPrefix() = 0;
    virtual StringBase GetUri() = 0;
    virtual IModelKx* GetModel() = 0;

protected:
    ~IModelNamespaceKx() = default;
};

/// What a host's model object may also answer to `QueryInterface`. Without it, ATFX files are not validated.
class IPluginFolderKx : public IUnknown {
public:
    static constexpr InterfaceId kId{0x918663F1, 0x4C71, 0x4495, {0x8C, 0x9A, 0x56, 0xFC, 0x48, 0x29, 0x58, 0x07}};

    /// The folder of the host's plugin files, with its final separator.
    virtual StringBase GetPluginFolder() = 0;

protected:
    ~IPluginFolderKx() = default;
};

} // namespace Kestrix
