#pragma once

#include "plugin/hosttypes/AttributeInterface.h"

namespace Kestrix {

class IModelKx;
class IModelNamespaceKx;

/// The role that the base model gives an entity; subtypes inherit it.
enum class EntityCategory : uint32_t {
    None = 0,
    InstanceAttribute = 1,
    ValueSequence = 2,
    LocalColumn = 3,
    SubMatrix = 4,
    MeasurementQuantity = 5,
    Measurement = 6,
    NameMap = 7,
    BinaryObject = 8,
    SubTest = 10,
    Test = 11,
};

/// An application element or an element of the base model.
///
/// A new attribute is passed on to every subtype. Elements of the base model take none (`InvalidObject`). A maximum
/// of `kMany` means no upper bound.
class IEntityKx : public IUnknown {
public:
    static constexpr InterfaceId kId{0x8117551D, 0xA630, 0x4679, {0xA8, 0x5F, 0x01, 0x70, 0x14, 0xE1, 0x63, 0xA5}};

    virtual StringBase GetName() = 0;
    virtual int32_t GetAttributeCount() = 0;
    virtual IAttributeKx* GetAttribute(uint32_t position) = 0;
    virtual IAttributeKx* GetAttributeByName(const StringBase& name) = 0;
    virtual IAttributeKx* GetAttributeByInternalName(const StringBase& name) = 0;
    virtual IAttributeKx* FindAttributeByName(const StringBase& name) = 0;
    virtual IAttributeKx* FindAttributeByInternalName(const StringBase& name) = 0;

    // An attribute or relation of the base element, under an alias; its internal name is the base element's.
    virtual IAttributeKx* DeriveAttribute(const StringBase& alias, const StringBase& baseName) = 0;
    virtual IAttributeKx* DeriveAttributeFrom(const StringBase& alias, IAttributeKx* base) = 0;
    virtual IAttributeKx* CreateRelationTo(const StringBase& alias, const StringBase& baseName, IEntityKx* target) = 0;
    virtual IAttributeKx* CreateRelation(const StringBase& alias, const StringBase& baseName,
                                         const StringBase& targetName) = 0;

    // Attributes of the application's own.
    virtual IAttributeKx* CreateReferenceAttribute(const StringBase& name, const StringBase& targetName, int64_t min,
                                                   int64_t max, RelationKind kind) = 0;
    virtual IAttributeKx* CreateReferenceAttributeTo(const StringBase& name, IEntityKx* target, int64_t min,
                                                     int64_t max, RelationKind kind) = 0;
    virtual IAttributeKx* CreateEnumAttribute(const StringBase& name, IEnumKx* enumeration, int64_t min,
                                              int64_t max) = 0;
    virtual IAttributeKx* CreateAttribute(const StringBase& name, DataTypeCode type, int64_t min, int64_t max) = 0;
    virtual void RemoveAttribute(const StringBase& internalName) = 0;

    virtual int32_t GetSubtypeCount() = 0;
    virtual IEntityKx* GetSubtype(uint32_t position) = 0;
    /// The last supertype, or null.
    virtual IEntityKx* GetSupertype() = 0;
    /// The nearest element of the base model, starting with this entity; null when there is none.
    virtual IEntityKx* GetBaseEntity() = 0;
    virtual IModelKx* GetModel() = 0;

    /// "abstract", and for reading "<oldname/>", the internal name.
    virtual StringBase GetProperty(const StringBase& name) = 0;
    virtual void SetProperty(const StringBase& name, const StringBase& value) = 0;
    virtual StringBase AttributeAliasToName(const StringBase& alias) = 0;
    virtual StringBase AttributeNameToAlias(const StringBase& internalName) = 0;
    virtual EntityCategory GetCategory() = 0;
    virtual IModelNamespaceKx* GetNamespace() = 0;

    // Only an attribute of cardinality (1, 1) takes a default.
    virtual IAttributeKx* DeriveAttributeWithDefault(const StringBase& alias, const StringBase& baseName,
                                                     const ValueSequence* value) = 0;
    virtual IAttributeKx* DeriveAttributeFromWithDefault(const StringBase& alias, IAttributeKx* base,
                                                         const ValueSequence* value) = 0;
    virtual IAttributeKx* CreateEnumAttributeWithDefault(const StringBase& name, IEnumKx* enumeration, int64_t min,
                                                         int64_t max, const ValueSequence* value) = 0;
    virtual IAttributeKx* CreateAttributeWithDefault(const StringBase& name, DataTypeCode type, int64_t min,
                                                     int64_t max, const ValueSequence* value) = 0;

    virtual bool IsKindOf(IEntityKx* other) = 0;
    /// The name without a copy. It stays valid as long as the entity does.
    virtual const StringBase& GetMappedName() = 0;
    virtual void Reserved36() = 0;
    virtual uint32_t Reserved37() = 0;
    /// Counts from 1; 0 for an attribute of another entity.
    virtual int32_t IndexOfAttribute(IAttributeKx* attribute) = 0;
    virtual uint32_t Reserved39() = 0;
    virtual uint32_t Reserved40() = 0;
    virtual uint32_t Reserved41() = 0;

protected:
    ~IEntityKx() = default;
};

} // namespace Kestrix
