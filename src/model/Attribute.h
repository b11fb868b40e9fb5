#pragma once

#include "model/AttributeImp.h"
#include "model/AttributeProperty.h"
#include "plugin/hosttypes/EnumInterface.h"
#include "plugin/hosttypes/ErrCode.h"

#include <array>
#include <memory>
#include <span>
#include <vector>

namespace Kestrix {

class ToEntityKx;

/// One attribute of an entity, which makes and owns it. Replacing an attribute redefines this very object, so a
/// pointer to it is good until it is removed from its entity.
class ToAttributeKx final : public ToIAttributeImp {
public:
    ToAttributeKx(WideView name, DataTypeCode type, AttributeShape shape, ToEntityKx& owner);
    ToAttributeKx(WideView name, IEnumKx& enumeration, AttributeShape shape, ToEntityKx& owner);
    ToAttributeKx(WideView name, ToEntityKx& target, AttributeShape shape, ToEntityKx& owner);
    /// A copy for another entity, whose store also learns the source's alias.
    ToAttributeKx(ToAttributeKx& source, ToEntityKx& owner);
    ~ToAttributeKx();

    /// A copy for an entity of any store; reference targets that the store lacks are cloned into it.
    std::unique_ptr<ToAttributeKx> CloneInto(ToEntityKx& owner, cErrCodeKx* error);

    /// Becomes what `other`, an attribute made for the same entity, is. Only the entity calls this.
    void Redefine(ToAttributeKx&& other) noexcept;

    ToEntityKx& owner() const { return *owner_; }
    /// The internal name.
    const StringBase& name() const { return name_; }
    DataTypeCode type() const { return type_; }
    AttributeShape shape() const { return shape_; }
    IEnumKx* enumeration() const { return enumeration_.get(); }
    bool IsReference() const { return type_ == DataTypeCode::Reference; }
    bool IsAggregate() const { return shape_.aggregate; }
    void SetBounds(int32_t min, int32_t max);

    std::span<ToEntityKx* const> targets() const { return targets_; }
    int32_t GetReferenceTargetCount() const { return static_cast<int32_t>(targets_.size()); }
    /// Counts from 1; null outside the targets.
    ToEntityKx* GetReferenceTargetByIndex(int32_t index) const;
    /// Answers the new count.
    int32_t AddReferenceTarget(ToEntityKx& target);
    void RemoveReferenceTarget(const ToEntityKx& target);
    void SetReferenceTargets(std::vector<ToEntityKx*> targets);
    RelationKind GetReferenceKind() const;
    /// The internal name of the partner in the first target.
    const StringBase& GetInverseName() const { return inverseName_; }
    void SetInverseName(WideView name);
    /// Sets the name and the role `Inverse`.
    void DeclareInverseOf(WideView partner);

    /// A second name, which the readers keep here.
    const StringBase& GetBaseName() const { return baseName_; }
    void SetBaseName(WideView name);

    using ToIAttributeImp::GetProperty;
    using ToIAttributeImp::SetProperty;
    uint32_t GetProperty(AttributeProperty property) const;
    cErrCodeKx SetProperty(AttributeProperty property, uint32_t value);

    /// A property by the enumeration of its values: `attribute.Is(InverseRole::Partner)`. `Set` changes nothing else.
    template <class Value>
    Value Get() const
    {
        return static_cast<Value>(GetProperty(PropertyOf(Value{})));
    }
    template <class Value>
    bool Is(Value value) const
    {
        return Get<Value>() == value;
    }
    template <class Value>
    void Set(Value value)
    {
        SetProperty(PropertyOf(value), static_cast<uint32_t>(value));
    }

    bool GetMarkerFlag() const { return marker_; }
    void SetMarkerFlag(bool marker) { marker_ = marker; }

    const ValueSequence* defaultValue() const { return default_.get(); }
    /// Keeps a copy of a value of the attribute's own type; null removes the default.
    cErrCodeKx SetDefaultValue(const ValueSequence* value);

private:
    ToEntityKx* owner_;
    StringBase name_;
    DataTypeCode type_;
    AttributeShape shape_;
    std::vector<ToEntityKx*> targets_;
    StringBase inverseName_;
    StringBase baseName_;
    std::array<uint32_t, kAttributePropertyCount> properties_{};
    IntrusivePtr<IEnumKx> enumeration_;
    bool marker_ = false;
    std::unique_ptr<ValueSequence> default_;
};

/// The store's own attribute behind an interface that the store handed out. Not for a host's attributes.
inline ToAttributeKx* AsStored(IAttributeKx* attribute)
{
    return static_cast<ToAttributeKx*>(attribute);
}

} // namespace Kestrix
