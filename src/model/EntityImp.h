/*
 * Declares the part of an entity that the host calls through `IEntityKx`, kept apart from
 * `ToEntityKx`, whose operations count from 1 and return codes. The class holds no model data,
 * only a reference count, and reaches everything else through `self`. Its overrides are final, so
 * the derived entity cannot change what the host sees.
 */
#pragma once

#include "plugin/hosttypes/EntityInterface.h"

namespace Kestrix {

// Declared only, because the entity's header includes this one; code that needs the full class,
// such as `self`, has to be in a source file.
class ToEntityKx;

/// The side of a `ToEntityKx` that the host sees. `Release` never destroys it: its store owns it.
class ToIEntityImpKx : public IEntityKx {
public:
    QueryResult QueryInterface(const InterfaceId& id, void** object) final;
    uint32_t AddRef() final;
    // Answers the remaining count, but a host that reaches 0 has not ended the entity's life.
    uint32_t Release() final;

    StringBase GetName() final;
    int32_t GetAttributeCount() final;
    // Positions count from 0; one that is out of range throws `AttributeNotFound`.
    IAttributeKx* GetAttribute(uint32_t position) final;
    // This and the next throw when there is no such attribute, while the `Find` functions answer
    // null for the same names.
    IAttributeKx* GetAttributeByName(const StringBase& name) final;
    IAttributeKx* GetAttributeByInternalName(const StringBase& name) final;
    // Tries the name as an alias first and then as an internal name.
    IAttributeKx* FindAttributeByName(const StringBase& name) final;
    IAttributeKx* FindAttributeByInternalName(const StringBase& name) final;
    IAttributeKx* DeriveAttribute(const StringBase& alias, const StringBase& baseName) final;
    IAttributeKx* DeriveAttributeFrom(const StringBase& alias, IAttributeKx* base) final;
    IAttributeKx* CreateRelationTo(const StringBase& alias, const StringBase& baseName, IEntityKx* target) final;
    IAttributeKx* CreateRelation(const StringBase& alias, const StringBase& baseName,
                                 const StringBase& targetName) final;
    IAttributeKx* CreateReferenceAttribute(const StringBase& name, const StringBase& targetName, int64_t min,
                                           int64_t max, RelationKind kind) final;
    IAttributeKx* CreateReferenceAttributeTo(const StringBase& name, IEntityKx* target, int64_t min, int64_t max,
                                             RelationKind kind) final;
    IAttributeKx* CreateEnumAttribute(const StringBase& name, IEnumKx* enumeration, int64_t min, int64_t max) final;
    IAttributeKx* CreateAttribute(const StringBase& name, DataTypeCode type, int64_t min, int64_t max) final;
    // Throws if the store is not writable or the attribute does not exist.
    void RemoveAttribute(const StringBase& internalName) final;
    int32_t GetSubtypeCount() final;
    // Counts from 0 and throws `EntityNotFound` past the end, so the host should stop at
    // `GetSubtypeCount`.
    IEntityKx* GetSubtype(uint32_t position) final;
    IEntityKx* GetSupertype() final;
    // Can be the entity itself, or null if the whole chain belongs to the store's own schema.
    IEntityKx* GetBaseEntity() final;
    IModelKx* GetModel() final;
    // Knows two names and throws `MissingObject` for any other.
    StringBase GetProperty(const StringBase& name) final;
    void SetProperty(const StringBase& name, const StringBase& value) final;
    StringBase AttributeAliasToName(const StringBase& alias) final;
    StringBase AttributeNameToAlias(const StringBase& internalName) final;
    EntityCategory GetCategory() final;
    IModelNamespaceKx* GetNamespace() final;
    IAttributeKx* DeriveAttributeWithDefault(const StringBase& alias, const StringBase& baseName,
                                             const ValueSequence* value) final;
    IAttributeKx* DeriveAttributeFromWithDefault(const StringBase& alias, IAttributeKx* base,
                                                 const ValueSequence* value) final;
    IAttributeKx* CreateEnumAttributeWithDefault(const StringBase& name, IEnumKx* enumeration, int64_t min, int64_t max,
                                                 const ValueSequence* value) final;
    IAttributeKx* CreateAttributeWithDefault(const StringBase& name, DataTypeCode type, int64_t min, int64_t max,
                                             const ValueSequence* value) final;
    bool IsKindOf(IEntityKx* other) final;
    // Answers a reference where `GetName` answers a value of its own.
    const StringBase& GetMappedName() final;
    // Throws `NotSupported`, unlike the other reserved functions, which answer 0.
    void Reserved36() final;
    uint32_t Reserved37() final { return 0; }
    // Answers an index from 1, or 0 if the attribute is not one of this entity's.
    int32_t IndexOfAttribute(IAttributeKx* attribute) final;
    uint32_t Reserved39() final { return 0; }
    uint32_t Reserved40() final { return 0; }
    uint32_t Reserved41() final { return 0; }

protected:
    ToIEntityImpKx() = default;
    // Protected and not virtual, so the entity cannot be deleted through a pointer to this class.
    ~ToIEntityImpKx() = default;

private:
    // The entity that this object is part of, not a separate one.
    ToEntityKx& self();

    // Starts at 1, so the first `AddRef` answers 2. A plain integer, which threads must not change
    // at the same time.
    uint32_t references_ = 1;
};

} // namespace Kestrix
