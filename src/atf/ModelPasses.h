#pragma once

#include "plugin/hosttypes/Interface.h"
#include "qkt/TextCompare.h"

#include <unordered_set>

namespace Kestrix {
class ToAttributeKx;
class ToEntityKx;
class ToStructureKx;
} // namespace Kestrix

/// What can only be done to the model once every element is declared.
namespace Kestrix::atf {

class ReadLog;

/// The name under which each element declared its id.
using IdAttributes = std::unordered_map<const ToEntityKx*, StringBase>;
/// Those of the base model. They have no instances of the file: a reference to one reaches the elements derived from
/// it.
using BaseEntities = std::unordered_set<const ToEntityKx*>;
/// For an entity that instances named before it was declared, the first place that named it.
using PlaceholderUses = std::unordered_map<const ToEntityKx*, std::string>;

/// Removes the entities that were referred to but never declared, and the attributes that refer to them. Each is
/// logged, with its use when `uses` holds one.
void RemoveUndefinedReferences(ToStructureKx& model, ReadLog& log, const PlaceholderUses& uses = {});
/// Gives the base relations of the elements that have an id their other side, as the base model has it, except where
/// an element below the target has an attribute of that name, which the log then names.
void CompleteInverseReferences(ToStructureKx& model, const IdAttributes& idAttributes, ReadLog& log);
/// Whether the attribute is the other side of a relation of an element with an id, as the pass above adds it. A file
/// need not declare it: a reader adds it again.
bool IsAddedInverse(const ToAttributeKx& inverse);
/// Both of the above.
void FinishAtfReferences(ToStructureKx& model, ReadLog& log, const IdAttributes& idAttributes);
/// Once the instances are read: a base relation that kept the base entity as its target has no element on its other
/// side. Each element that such a relation of an element with an id leads to gets that side, as a declared target does.
void CompleteInversesOfBaseTargets(ToStructureKx& model, const IdAttributes& idAttributes,
                                   const BaseEntities& baseEntities, ReadLog& log);

} // namespace Kestrix::atf
