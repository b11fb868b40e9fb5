#pragma once

#include "atf/ModelPasses.h"

namespace Kestrix {
class ToAttributeKx;
} // namespace Kestrix

/// An element that a file derives from another element holds that one's attributes, as the host's model shows it.
namespace Kestrix::atf {

/// Whether the entity is declared by the application rather than by the base model.
bool IsApplicationElement(const ToEntityKx& entity);

/// The attribute of an element above the entity that has that name inside, and another in the file. The entity
/// cannot hold an own attribute of the name, since it inherits that one.
const ToAttributeKx* ClaimedAbove(const ToEntityKx& entity, WideView name);

/// Gives each element derived from another copies of that one's attributes, parents first, under their aliases. An
/// attribute that the element declares itself stands in for the copy of its name. An element that declares no id has
/// its parent's.
void InheritFromParents(ToStructureKx& model, IdAttributes& idAttributes);

/// Gives the elements below the entity that lack the attribute a copy of it.
void PassToHeirs(ToEntityKx& entity, WideView attribute);

} // namespace Kestrix::atf
