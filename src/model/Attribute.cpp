/*
 * Builds, copies and redefines the stored definition of an attribute. The constructors for
 * enumerations and references delegate to the plain one, which sets the type, and then add their
 * own part. The copying constructor keeps the source's target pointers; CloneInto builds on it and
 * exchanges them when the new owner belongs to another store.
 */
#include "model/Attribute.h"

#include "model/Structure.h"
#include "plugin/hosttypes/ValueSequence.h"

namespace Kestrix {

ToAttributeKx::ToAttributeKx(WideView name, DataTypeCode type, AttributeShape shape, ToEntityKx& owner)
    : owner_(&owner), name_(name), type_(type), shape_(shape)
{}

ToAttributeKx::ToAttributeKx(WideView name, IEnumKx& enumeration, AttributeShape shape, ToEntityKx& owner)
    : ToAttributeKx(name, DataTypeCode::String, shape, owner)
{
    enumeration_ = IntrusivePtr<IEnumKx>::Share(&enumeration);
    // An enumeration is stored as String, so this origin marks the attribute as more than plain
    // text.
    Set(TypeOrigin::Enumeration);
}

ToAttributeKx::ToAttributeKx(WideView name, ToEntityKx& target, AttributeShape shape, ToEntityKx& owner)
    : ToAttributeKx(name, DataTypeCode::Reference, shape, owner)
{
    AddReferenceTarget(target);
}

ToAttributeKx::ToAttributeKx(ToAttributeKx& source, ToEntityKx& owner)
    : ToAttributeKx(source.name_, source.type_, source.shape_, owner)
{
    targets_ = source.targets_;
    inverseName_ = source.inverseName_;
    properties_ = source.properties_;
    marker_ = source.marker_;
    // Makes a separate copy. The type was taken from the source above, so it matches and the
    // result needs no check.
    SetDefaultValue(source.defaultValue());

    ToStructureKx& store = owner.GetStructure();
    // Looked up by name in the owner's store, which may not be the source's.
    if (source.enumeration_)
        enumeration_ = IntrusivePtr<IEnumKx>::Share(store.FindEnum(source.enumeration_->GetName()));
    // An alias is recorded only where it differs from the internal name.
    if (const StringBase& alias = source.GetMappedName(); alias.view() != name_.view())
        store.GetNameMapCache().CreateAttributeMapInstance(owner, alias, name_);
}

ToAttributeKx::~ToAttributeKx() = default;

std::unique_ptr<ToAttributeKx> ToAttributeKx::CloneInto(ToEntityKx& owner, cErrCodeKx* error)
{
    if (error)
        *error = cErrCodeKx::Ok;
    auto copy = std::make_unique<ToAttributeKx>(*this, owner);
    ToStructureKx& store = owner.GetStructure();
    // Within one store the copied target pointers already name the right entities.
    if (&store == &owner_->GetStructure())
        return copy;

    // An entity of the same internal name is used before one is cloned. If cloning fails, the
    // unfinished copy is destroyed and `error` keeps what that call reported.
    for (ToEntityKx*& target : copy->targets_) {
        ToEntityKx* present = store.FindEntityByName(target->GetInternalName());
        target = present ? present : target->CloneInto(&store, error);
        if (!target)
            return nullptr;
    }
    return copy;
}

// Takes over the definition but not the owner, which is the same for both.
void ToAttributeKx::Redefine(ToAttributeKx&& other) noexcept
{
    name_ = std::move(other.name_);
    type_ = other.type_;
    shape_ = other.shape_;
    targets_ = std::move(other.targets_);
    inverseName_ = std::move(other.inverseName_);
    baseName_ = std::move(other.baseName_);
    properties_ = other.properties_;
    enumeration_ = std::move(other.enumeration_);
    marker_ = other.marker_;
    default_ = std::move(other.default_);
    // The text properties live in the base class and belonged to the old definition.
    ResetTextProperties();
}

void ToAttributeKx::SetBounds(int32_t min, int32_t max)
{
    shape_.min = min;
    shape_.max = max;
}

ToEntityKx* ToAttributeKx::GetReferenceTargetByIndex(int32_t index) const
{
    // With two targets, 1 and 2 find one, while 0 and 3 give null.
    return index >= 1 && index <= GetReferenceTargetCount() ? targets_[index - 1] : nullptr;
}

int32_t ToAttributeKx::AddReferenceTarget(ToEntityKx& target)
{
    targets_.push_back(&target);
    return GetReferenceTargetCount();
}

void ToAttributeKx::RemoveReferenceTarget(const ToEntityKx& target)
{
    // Removes every occurrence, since AddReferenceTarget lets an entity in twice.
    std::erase(targets_, &target);
}

void ToAttributeKx::SetReferenceTargets(std::vector<ToEntityKx*> targets)
{
    targets_ = std::move(targets);
    // CloneInto dereferences each target, so nulls must not get into the list.
    std::erase(targets_, nullptr);
}

RelationKind ToAttributeKx::GetReferenceKind() const
{
    // Any stored kind other than Child is reported as Info.
    return Is(RelationKind::Child) ? RelationKind::Child : RelationKind::Info;
}

void ToAttributeKx::SetInverseName(WideView name)
{
    inverseName_ = name;
}

void ToAttributeKx::DeclareInverseOf(WideView partner)
{
    SetInverseName(partner);
    Set(InverseRole::Inverse);
}

void ToAttributeKx::SetBaseName(WideView name)
{
    baseName_ = name;
}

uint32_t ToAttributeKx::GetProperty(AttributeProperty property) const
{
    const auto index = static_cast<uint32_t>(property);
    // An enumeration can carry a number outside its names, so the index is checked before it
    // reaches the array.
    return index < kAttributePropertyCount ? properties_[index] : 0;
}

cErrCodeKx ToAttributeKx::SetProperty(AttributeProperty property, uint32_t value)
{
    const auto index = static_cast<uint32_t>(property);
    if (index >= kAttributePropertyCount)
        return cErrCodeKx::WrongValueType;
    properties_[index] = value;
    return cErrCodeKx::Ok;
}

cErrCodeKx ToAttributeKx::SetDefaultValue(const ValueSequence* value)
{
    // A refused value leaves the present default as it was; null skips the check and clears it.
    if (value && value->GetType() != type_)
        return cErrCodeKx::WrongDataType;
    default_ = value ? std::make_unique<ValueSequence>(*value) : nullptr;
    return cErrCodeKx::Ok;
}

} // namespace Kestrix
