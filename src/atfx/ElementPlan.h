#pragma once

#include "atfx/Vocabulary.h"

#include <optional>
#include <span>
#include <vector>

namespace ATFX {

/// An attribute as a document has it. A reader takes name, type and bounds from the base model or from an element
/// further up wherever it can, and a store that was filled from ATF classic may disagree with both.
struct AttributePlan {
    ToAttributeKx* stored;
    /// The attribute whose declaration the reader sees: this one, or that of an element further up.
    ToAttributeKx* declared;
    /// The base attribute that the declaration names, or null.
    ToAttributeKx* base;
    /// Of a redeclaration whose name differs in case from the one that it takes the place of, that one's, which a
    /// reader keeps; else empty.
    StringBase inheritedSpelling = {};
    /// It takes the place of an inherited relation, which a reader gives its subtypes after their own attributes.
    bool replacesRelation = false;
    /// A name that differs only in case from one that the element inherits as another attribute, which a reader would
    /// ignore as a second occurrence; or one that the element inherits from such. Neither it nor its values are saved.
    bool clashes = false;
    /// Of an attribute that a document declares as its own as its base holds one number where it holds a list, the
    /// base's type, in which a host sees its values and which the document declares; else empty.
    std::optional<DataTypeCode> heldAs = {};
    /// It takes the place of an inherited attribute in another form, where what it replaces derives from a base
    /// attribute: a reader keeps that one, so the values are saved in its form, or not at all where they have none.
    bool inInheritedForm = false;

    /// Of one in the inherited form, the values are numbers or texts where the reader gives references, or the other
    /// way round, which no value can be written as; a host sees none of them either.
    bool losesValues() const;

    bool isInherited() const { return declared != stored; }
    /// What the document calls it.
    const StringBase& name() const;
    /// The attribute whose type and bounds the reader gives it.
    ToAttributeKx& form() const { return base ? *base : *declared; }
};

/// An element right below the base model that lacks an id attribute, and the name under which the save gives it one.
struct GainedId {
    ToEntityKx* entity;
    StringBase name;
};

struct ElementPlan {
    ToEntityKx* entity;
    /// Null right below the base model.
    ToEntityKx* parent;
    /// The declaration of the id, which the entity itself may lack: the base element's for an entity that gains one.
    /// Null when its base element has no id.
    ToAttributeKx* id = nullptr;
    /// What the document calls the id.
    StringBase idName = {};
    /// The entity gains an id attribute once the document is saved; the document declares it after the others.
    bool gainsId = false;
    /// In the entity's order.
    std::vector<AttributePlan> attributes = {};
    /// Positions in `attributes` in the order a document declares them: the attributes, then the relations, which is
    /// the order a reader gives them. Those that clash are left out.
    std::vector<size_t> documentOrder = {};

    /// The save gives the id to this element or to one above it, and an id of the element's own gives way to it.
    bool inheritsAddedId() const;
};

/// The application elements in the store's order, those that inherit from another after the rest, and none before its
/// parent; those in `gainingId` are
/// planned as if they had the id attribute that a save gives them. Throws a `ToIntMsgKx` for an entity that does not
/// derive from the base model.
std::vector<ElementPlan> planElements(ToStructureKx& model, std::span<const GainedId> gainingId);

/// The base attribute with which a document declares an attribute of an element right below the base model, or null
/// where it declares the attribute as one of the element's own.
ToAttributeKx* declaredBaseOf(ToAttributeKx& attribute);

/// The reference from a local column to its value sequence, which a file shows as the values themselves.
bool holdsColumnValues(const ToAttributeKx& attribute);

/// What a document declares as a relation; the reference of a column to its values is an attribute there.
bool isDeclaredAsRelation(const ToAttributeKx& attribute);

/// A relation that names no element, which ATF classic can declare. A document has no form for it, and no reader gives
/// it values.
bool lacksTarget(const ToAttributeKx& attribute);

} // namespace ATFX
