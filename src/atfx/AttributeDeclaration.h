#pragma once

#include "atfx/DataTypeNames.h"
#include "atfx/ReadContext.h"
#include "atfx/Redeclarations.h"

#include <functional>

namespace ATFX {

struct Cardinality {
    int64_t min;
    /// `kMany` without an upper bound.
    int64_t max;
};

/// One `application_attribute` or `relation_attribute` element, and the entity that it belongs to.
struct AttributeDeclaration {
    AttributeDeclaration(const ReadContext& readContext, const DeclaredElements& declared, IEntityKx& owner,
                         const DOMElement* node);

    StringBase text(const XMLCh* childTag) const { return domHelper::childText(element, childTag); }
    /// Starts a line of the log with the names of entity and attribute.
    ILogOut& prefix(ILogOut& line) const;
    ILogOut& error() const;

    /// The attribute that has taken the name, or null. `baseTag` is the child that would name the base attribute.
    IAttributeKx* findNamesake(const XMLCh* baseTag) const;

    /// Whether the declaration may take the place of `present`, which the entity inherits from an element of the
    /// application, as a subtype's redeclaration does. It must name no base attribute, nor may `present` be one that an
    /// element above derived from a base attribute; the caller checks that it declares values of another form.
    bool mayRedeclare(IAttributeKx& present, const XMLCh* baseTag) const;
    /// Whether the document's values of the attribute, in the entity and in those that inherit it from there, are in
    /// the declared form. When they are, an information line says that the declaration takes the place of the
    /// inherited one.
    bool redeclares(const ValueForm& declared) const;

    /// Runs `create` so that what it makes takes the place of `present`, which the entity inherits. What it makes
    /// keeps the inherited spelling, which may differ in case from the declaration's.
    void redeclare(IAttributeKx& present,
                   const std::function<IAttributeKx*(const AttributeDeclaration&)>& create) const;

    /// Of a relation for `DataType::Id`; a complex number counts as two values. Bounds that make no sense are logged
    /// and mended.
    Cardinality readCardinality(DataType type) const;

    const ReadContext& context;
    const DeclaredElements& elements;
    IEntityKx& entity;
    /// The element of the base model that the entity derives from.
    IEntityKx& baseElement;
    const DOMElement* element;
    StringBase name;
};

void createApplicationAttribute(const AttributeDeclaration& declaration);
/// Needs all entities.
void createRelationAttribute(const AttributeDeclaration& declaration);
/// Needs all relations.
void readInverseName(const AttributeDeclaration& declaration);

} // namespace ATFX
