/*
 * Gives an attribute its host interface as a base class. The definition itself lies in the derived
 * ToAttributeKx, which the methods reach through self(); this class keeps only what the interface
 * needs besides, such as the text properties.
 */
#pragma once

#include "plugin/hosttypes/AttributeInterface.h"

#include <optional>

namespace Kestrix {

class ToAttributeKx;

/// The side of a `ToAttributeKx` that the host sees. `Release` never destroys it: its entity owns it.
class ToIAttributeImp : public IAttributeKx {
public:
    QueryResult QueryInterface(const InterfaceId& id, void** object) final;
    uint32_t AddRef() final;
    uint32_t Release() final;

    StringBase GetName() final;
    StringBase GetInternalName() final;
    DataTypeCode GetDataType() final;
    void GetCardinality(int64_t* min, int64_t* max) final;
    bool IsOptional() final;
    bool IsSingleValued() final;
    IAttributeKx* GetBaseAttribute() final;
    IEnumKx* GetEnumeration() final;
    IEntityKx* GetReferenceTarget(RelationKind* kind) final;
    IAttributeKx* GetInverseAttribute() final;
    void SetInverseByName(const StringBase& entityName, const StringBase& attributeName) final;
    void SetInverse(IAttributeKx* partner) final;
    IEntityKx* GetEntity() final;
    StringBase GetProperty(const StringBase& name) final;
    void SetProperty(const StringBase& name, const StringBase& value) final;
    void SetMarker() final;
    bool GetMarker() final;
    bool HasDefaultValue() final;
    const ValueSequence* GetDefaultValue() final;
    const StringBase& GetMappedName() final;
    const StringBase& GetInternalNameRef() final;
    const Inheritance* GetInheritance() final;

protected:
    ToIAttributeImp() = default;
    // Protected and not virtual, so no one can delete an attribute through this class.
    ~ToIAttributeImp() = default;

    // For Redefine in the derived class, which cannot reach the private texts.
    void ResetTextProperties() { texts_ = {}; }

private:
    struct TextProperties {
        bool complex = false;
        StringBase baseName;
        // Empty until the host sets it, which keeps "never set" apart from "false".
        std::optional<bool> obligatory;
    };

    // The cast requires that the object is a ToAttributeKx, so no other class may derive from this
    // one.
    ToAttributeKx& self();

    // Counted only to be reported; reaching 0 has no effect.
    uint32_t references_ = 1;
    TextProperties texts_;
    // Gives GetInheritance an address to return.
    Inheritance reportedInheritance_ = Inheritance::Own;
};

} // namespace Kestrix
