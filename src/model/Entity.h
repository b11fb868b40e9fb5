#pragma once

#include "instances/InstanceList.h"
#include "model/Attribute.h"
#include "model/EntityImp.h"
#include "model/NameIndex.h"

#include <functional>
#include <memory>
#include <span>
#include <unordered_set>
#include <vector>

namespace Kestrix {

class ToStructureKx;

/// The kind of an EXPRESS `SUPERTYPE OF` clause.
enum class SupertypeConstraint : uint32_t { None = 0, OneOf = 1, And = 2, AndOr = 3 };

/// An element of the model: its place among supertypes and subtypes, its attributes and its instances.
///
/// Unlike the interface it inherits, the operations declared here take internal names, count from 1 with 0 for none,
/// and answer a code instead of throwing one. A query about an attribute that is absent answers 0, null or "".
/// The values of existing instances follow their attribute when attributes are added, moved or removed.
class ToEntityKx final : public ToIEntityImpKx, public InstanceList {
public:
    /// The id of an entity that a file used before declaring it.
    static constexpr int32_t kPlaceholderId = -999;

    ToEntityKx(WideView name, ToStructureKx& store);
    ~ToEntityKx();

    /// Copies the entity without its instances into another store, with the supertypes and targets it lacks.
    ToEntityKx* CloneInto(ToStructureKx* target, cErrCodeKx* error);

    ToStructureKx& GetStructure() const { return store_; }
    const StringBase& GetInternalName() const { return name_; }
    void SetName(WideView name);
    int32_t GetId() const { return id_; }
    void SetId(int32_t id) { id_ = id; }
    /// The store's schema name at the time the entity was made. It tells base elements from the application's.
    const StringBase& GetSchemaName() const { return schemaName_; }
    void SetSchemaName(WideView name) { schemaName_ = name; }
    EntityCategory category() const { return category_; }
    void SetCategory(EntityCategory category) { category_ = category; }
    bool IsAbstract() const { return abstract_; }
    void SetAbstract(bool abstract) { abstract_ = abstract; }
    /// Only the first namespace counts; a second answers `Mismatch`.
    cErrCodeKx SetNamespace(IModelNamespaceKx* space);
    IModelNamespaceKx* space() const { return space_.get(); }
    uint64_t GetUserValue() const { return userValue_; }
    void SetUserValue(uint64_t value) { userValue_ = value; }

    // The hierarchy. Each side of a link is set on its own. A file can declare cycles, diamonds and any depth, so
    // walk it with `Descendants` and `Ancestors`, never by recursion.
    std::span<ToEntityKx* const> supertypes() const { return supertypes_; }
    std::span<ToEntityKx* const> subtypes() const { return subtypes_; }
    /// Every other entity below or above this one, once, depth first in list order.
    std::vector<ToEntityKx*> Descendants() const;
    std::vector<ToEntityKx*> Ancestors() const;
    /// The descendants to which the attribute comes down without a gap.
    std::vector<ToEntityKx*> HeirsOf(WideView attribute) const;
    /// Whether this is `other` or lies below it. `other` may be anyone's: only its address is used.
    bool DescendsFrom(const IEntityKx* other) const;
    /// Takes `other` out of the supertypes, the subtypes and the targets of every attribute.
    void Unlink(const ToEntityKx& other);
    /// The same for each of a list that is sorted by address.
    void UnlinkAll(std::span<const ToEntityKx* const> sorted);
    /// Also takes over the supertype's category.
    cErrCodeKx AddSupertype(ToEntityKx& supertype);
    cErrCodeKx RemoveSupertype(const ToEntityKx& supertype);
    int32_t SupertypeCount() const;
    ToEntityKx* GetDirectSupertype(int32_t index) const;
    ToEntityKx* GetLastSupertype() const;
    cErrCodeKx AddSubtype(ToEntityKx& subtype);
    /// Puts them at the front of the subtypes in this order, each once, whether they were there before or not.
    void PutSubtypesFirst(std::span<ToEntityKx* const> subtypes);
    cErrCodeKx RemoveSubtype(const ToEntityKx& subtype);
    bool HasSubtype(const ToEntityKx& subtype);
    int32_t SubtypeCount() const;
    ToEntityKx* GetDirectSubtype(int32_t index) const;
    /// Counts an entity once for each path that leads to it.
    int32_t DescendantCount() const;
    bool GetSubtypesFirst() const { return subtypesFirst_; }
    void SetSubtypesFirst(bool first) { subtypesFirst_ = first; }
    SupertypeConstraint GetSupertypeConstraint() const { return constraint_; }
    void SetSupertypeConstraint(SupertypeConstraint constraint) { constraint_ = constraint; }

    // Making and removing attributes. A name that is taken answers `AttributeExists`, unless replacing is on.
    cErrCodeKx AddAttributeOfType(WideView name, DataTypeCode type, AttributeShape shape);
    cErrCodeKx AddEnumAttribute(WideView name, IEnumKx* enumeration, AttributeShape shape);
    cErrCodeKx AddReferenceAttribute(WideView name, ToEntityKx* target, AttributeShape shape);
    cErrCodeKx CreateMultiTargetReferenceAttribute(WideView name, std::span<ToEntityKx* const> targets,
                                                   AttributeShape shape);
    /// Adds a copy.
    cErrCodeKx AddAttribute(ToAttributeKx& source);
    void SetReplaceAttributes(bool replace) { replaceAttributes_ = replace; }
    /// Runs `make`, which makes an attribute of the name through the interface, so that it takes the place of the one
    /// that the entity inherits, in the entity and in the subtypes that inherit it from here, as a schema's
    /// redeclaration does; a subtype's own declaration of the name stays, and so do the copies below it.
    /// The new one is the entity's own, as any that the application makes; it is answered. `make` may answer null for
    /// one that it did not make.
    IAttributeKx* RedeclareInPlace(WideView name, const std::function<IAttributeKx*()>& make);
    /// Puts the supertype's first `count` attributes in front; own ones of the same names stand in for them.
    void InheritAttributes(ToEntityKx& supertype, int32_t count);
    cErrCodeKx EraseAttribute(WideView name);
    /// Erases every attribute that `erases` picks and answers how many went, with the result of erasing them one by
    /// one, but with one renumbering for the entity and its records. All are picked before the first goes.
    template <class Predicate>
    int32_t EraseAttributesIf(Predicate erases)
    {
        std::vector<bool> erased(attributes_.size());
        for (size_t i = 0; i < erased.size(); ++i)
            erased[i] = erases(static_cast<const ToAttributeKx&>(*attributes_[i]));
        return EraseMarked(erased);
    }

    // Finding attributes.
    std::span<const std::unique_ptr<ToAttributeKx>> attributes() const { return attributes_; }
    int32_t AttributeCount() const { return static_cast<int32_t>(attributes_.size()); }
    ToAttributeKx* GetAttributeByIndex(int32_t index) const
    {
        return index >= 1 && index <= AttributeCount() ? attributes_[index - 1].get() : nullptr;
    }
    int32_t FindAttributeIndex(WideView name) const;
    ToAttributeKx* FindStoredAttribute(WideView name) const { return GetAttributeByIndex(FindAttributeIndex(name)); }
    bool HasAttribute(WideView name) const { return FindAttributeIndex(name) != 0; }

    // An attribute by its index.
    StringBase GetAttributeName(int32_t index) const;
    DataTypeCode GetAttributeType(int32_t index) const;
    ValueKind IsAggregateAttribute(int32_t index) const;
    cErrCodeKx GetAttributeBounds(int32_t index, int32_t* min, int32_t* max) const;
    uint32_t GetAttributeProperty(int32_t index, AttributeProperty property) const;
    cErrCodeKx SetAttributePropertyAt(int32_t index, AttributeProperty property, uint32_t value);
    StringBase GetAttributeBaseName(int32_t index) const;
    cErrCodeKx SetAttributeBaseName(int32_t index, WideView baseName);
    /// Empty unless the attribute has an inverse role.
    StringBase GetInverseName(int32_t index) const;
    int32_t GetReferenceTargetCount(int32_t index) const;
    ToEntityKx* GetReferenceTarget(int32_t index, int32_t target) const;
    std::vector<ToEntityKx*> GetReferenceTargets(int32_t index) const;
    bool AcceptsReferenceTarget(int32_t index, ToEntityKx* candidate) const;

    // An attribute by its name.
    DataTypeCode GetAttributeTypeByName(WideView name) const;
    ValueKind IsAggregateAttributeByName(WideView name) const;
    cErrCodeKx GetAttributeBoundsByName(WideView name, int32_t* min, int32_t* max) const;
    StringBase GetAttributeBaseNameByName(WideView name) const;
    cErrCodeKx SetAttributeBaseNameByName(WideView name, WideView baseName);
    StringBase GetInverseNameByName(WideView name) const;
    cErrCodeKx SetInverseAttribute(WideView name, WideView partner);
    int32_t GetReferenceTargetCountByName(WideView name) const;
    ToEntityKx* GetReferenceTargetByName(WideView name, int32_t target) const;
    std::vector<ToEntityKx*> GetReferenceTargetsByName(WideView name) const;
    bool AcceptsReferenceTargetByName(WideView name, ToEntityKx* candidate) const;
    /// Binds the attribute to a defined type of the store, which is added when it is new.
    cErrCodeKx SetAttributeDefinedType(WideView name, WideView typeName);
    /// The type's name for the selectors "ENUM" and "SELECT", its members for "ITEMS".
    StringBase GetAttributeDefinedTypeText(WideView name, WideView selector) const;

    // Properties by their keyword, such as "AGGRTYPE". These check the value's range, and making a single value
    // optional or mandatory sets its bounds as well.
    int32_t GetAttributePropertyByName(WideView name, WideView keyword) const;
    cErrCodeKx SetAttributeProperty(WideView name, WideView keyword, uint32_t value);
    cErrCodeKx SetAttributeProperty(WideView name, AttributeProperty property, uint32_t value);
    template <class Value>
    cErrCodeKx SetAttributeProperty(WideView name, Value value)
    {
        return SetAttributeProperty(name, PropertyOf(value), static_cast<uint32_t>(value));
    }
    /// Sets those of the four that are in range.
    cErrCodeKx SetAttributeKeywords(WideView name, AggregateKind aggregate, Presence presence, InverseRole inverse,
                                    Inheritance inheritance);

private:
    bool CanTake(WideView attributeName) const { return replaceAttributes_ || !HasAttribute(attributeName); }
    cErrCodeKx NewAttribute(std::unique_ptr<ToAttributeKx> attribute);
    void Place(std::unique_ptr<ToAttributeKx> attribute);
    void ReindexAttributes();
    int32_t EraseMarked(const std::vector<bool>& erased);
    cErrCodeKx FillClone(ToEntityKx& clone);

    ToStructureKx& store_;
    StringBase name_;
    StringBase schemaName_;
    int32_t id_ = 0;
    EntityCategory category_ = EntityCategory::None;
    SupertypeConstraint constraint_ = SupertypeConstraint::None;
    bool abstract_ = false;
    bool subtypesFirst_ = false;
    bool replaceAttributes_ = false;
    uint64_t userValue_ = 0;
    std::vector<ToEntityKx*> supertypes_;
    std::vector<ToEntityKx*> subtypes_;
    /// The same, once there are many of them; gone after any change but an addition.
    std::unique_ptr<std::unordered_set<const ToEntityKx*>> supertypeSet_;
    std::unique_ptr<std::unordered_set<const ToEntityKx*>> subtypeSet_;
    std::vector<std::unique_ptr<ToAttributeKx>> attributes_;
    AttributeNameIndex attributeIndex_;
    IntrusivePtr<IModelNamespaceKx> space_;
};

/// The store's own entity behind an interface that the store handed out. Not for a host's entities.
inline ToEntityKx* AsStored(IEntityKx* entity)
{
    return static_cast<ToEntityKx*>(entity);
}

/// Lets the entities take an attribute in place of one of the same name while it lives.
class ReplacingAttributes {
public:
    explicit ReplacingAttributes(std::vector<ToEntityKx*> entities) : entities_(std::move(entities)) { Set(true); }
    ReplacingAttributes(const ReplacingAttributes&) = delete;
    ReplacingAttributes& operator=(const ReplacingAttributes&) = delete;
    ~ReplacingAttributes() { Set(false); }

private:
    void Set(bool on)
    {
        for (ToEntityKx* entity : entities_)
            entity->SetReplaceAttributes(on);
    }
    std::vector<ToEntityKx*> entities_;
};

} // namespace Kestrix
