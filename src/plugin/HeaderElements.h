#pragma once

#include "plugin/Vocabulary.h"
#include "plugin/hosttypes/ModelInterface.h"

#include <vector>

namespace Kestrix {
class ToStructureKx;
} // namespace Kestrix

/// A load shows the header of a physical file to the host as elements of its model, and the host's model cannot say
/// which of its elements those are: a schema may declare an entity of the same name and attributes. The driver that
/// copied its store into the model tells which here, for as long as its reference keeps the model alive, so that a
/// hand-over of the model returns to the header only the header's own. Safe to call from several threads.
namespace PLUGIN::header_elements {

/// Remembers the header's entities of `store` as elements of `model`, which the driver holds, in place of what it told
/// before.
void Tell(const void* driver, IModelKx& model, const ToStructureKx& store);
/// Before the driver lets go of the model it told of.
void Forget(const void* driver);
/// The names of the header's elements of `model`; none unless a live driver copied a header into it.
std::vector<StringBase> Of(IModelKx& model);

} // namespace PLUGIN::header_elements
