#pragma once

#include "plugin/hosttypes/DataType.h"
#include "plugin/hosttypes/Interface.h"

namespace Kestrix {

class IEntityKx;
class IEnumKx;
class ValueSequence;

/// The maximum of a cardinality that has no upper bound.
inline constexpr int64_t kMany = -1;

enum class RelationKind : uint32_t {
    /// Only stored; reported as `Info`.
    Unspecified = 0,
    /// A relation of the hierarchy, from a parent to its children.
    Child = 1,
    Info = 2,
};

enum class Inheritance : uint32_t {
    Own = 0,
    /// A copy of a supertype's attribute.
    Inherited = 1,
    /// Takes the place of the supertype's or base element's attribute of the same name.
    Redeclared = 2,
    /// Only stored; reported as `Own`. Copied from a base element and not yet claimed by the application.
    Unclaimed = 4,
};

/// An attribute or relation of an entity.
class IAttributeKx : public IUnknown {
public:
    static constexpr InterfaceId kId{0x43580CD3, 0xEFFF, 0x43BA, {0xBB, 0x8F, 0xD0, 0xB6, 0xB2, 0x68, 0x74, 0xDA}};

    virtual StringBase GetName() = 0;
    virtual StringBase GetInternalName() = 0;
    virtual DataTypeCode GetDataType() = 0;
    virtual void GetCardinality(int64_t* min, int64_t* max) = 0;
    virtual bool IsOptional() = 0;
    virtual bool IsSingleValued() = 0;
    /// The base element's attribute that this one redeclares, or null.
    virtual IAttributeKx* GetBaseAttribute() = 0;
    virtual IEnumKx* GetEnumeration() = 0;

    /// Both throw `WrongDataType` unless this is a reference. `kind` may be null.
    virtual IEntityKx* GetReferenceTarget(RelationKind* kind) = 0;
    virtual IAttributeKx* GetInverseAttribute() = 0;
    /// Makes the two attributes each other's inverse; by name, also for the copies in every subtype.
    virtual void SetInverseByName(const StringBase& entityName, const StringBase& attributeName) = 0;
    virtual void SetInverse(IAttributeKx* partner) = 0;

    virtual IEntityKx* GetEntity() = 0;
    /// "complex", "baseName" or "atfx_obligatory"; any other name throws `NotSupported`.
    virtual StringBase GetProperty(const StringBase& name) = 0;
    virtual void SetProperty(const StringBase& name, const StringBase& value) = 0;
    virtual void SetMarker() = 0;
    virtual bool GetMarker() = 0;
    virtual bool HasDefaultValue() = 0;
    virtual const ValueSequence* GetDefaultValue() = 0;

    /// The names without a copy. They stay valid as long as the attribute does.
    virtual const StringBase& GetMappedName() = 0;
    virtual const StringBase& GetInternalNameRef() = 0;
    virtual const Inheritance* GetInheritance() = 0;

protected:
    ~IAttributeKx() = default;
};

} // namespace Kestrix
