#pragma once

#include "model/BaseModelBuilder.h"

namespace Kestrix {
class ToAttributeKx;
} // namespace Kestrix

/// How the elements and attributes that an ATF file declares become entities, attributes and name maps.
namespace Kestrix::atf {

/// The entity of that name, or a new placeholder that its declaration will take over.
ToEntityKx& FindOrCreateAtfEntity(ToStructureKx& model, WideView name);
bool IsPlaceholder(const ToEntityKx& entity);

/// Derives an element, with its name map, from a base. Null when the base is missing, the name is declared already,
/// or the element would be its own base.
ToEntityKx* PrepareAtfEntityMapping(ToStructureKx& model, WideView baseName, WideView name);

struct AttributeDeclaration {
    StringBase name;
    StringBase baseName;
    DataTypeCode type = DataTypeCode::Unknown;
    int32_t min = 0;
    int32_t max = 1;
    StringBase targetName;
};

/// The attribute of that name that the base holds, or else the base element above it. An element derived from another
/// takes the type, target and bounds of a base attribute that no element above declares from the base element, and
/// holds it as its own; one that an element above the base declares comes down to it.
const ToAttributeKx* FindInheritedAttribute(const ToEntityKx& base, WideView name);
/// The attribute that the declaration derives the entity's attribute from: its parent's of the base attribute's name,
/// or, under the name that it declares too, one of an element further up. Null for an attribute of its own.
const ToAttributeKx* FindBaseAttribute(const ToEntityKx& entity, const AttributeDeclaration& declaration);
/// The base attribute's name when the entity's base has that attribute, else the declared name.
const StringBase& StoreNameOf(const ToEntityKx& entity, const AttributeDeclaration& declaration);
/// Adds the attribute under its store name; where that is a base attribute's, the declared name becomes its alias.
cErrCodeKx AddAtfAttribute(ToEntityKx& entity, const AttributeDeclaration& declaration);

ToInstKx* FindAtfNameMapInstance(ToStructureKx& model, const StringBase& alias);
/// Null when there is no such entity, or it is abstract.
ToInstKx* CreateAtfInstanceByAlias(ToStructureKx& model, const StringBase& alias);
StringBase TranslateAtfAttributeName(const ToEntityKx* entity, WideView name,
                                     ToBaseModelBuilderKx::Translation direction);

} // namespace Kestrix::atf
