#pragma once

#include "plugin/hosttypes/ModelInterface.h"

#include <functional>

namespace Kestrix {

class ToStructureKx;

/// Copies an application model through the interfaces alone, so either side may be the host's. The destination builds
/// its own base model from `baseNamespace` and `baseVersion`.
///
/// Told of what the copy leaves out, such as an inverse link, in a line of its own.
using SkippedLinks = std::function<void(const StringBase& why)>;

/// A subtype's own declaration of an attribute that it also inherits takes the place of the supertype's, in it and in
/// its subtypes, unless the destination's base model fixes that attribute.
///
/// An attribute that the destination refuses is left out, and so is an inverse link that either side cannot make:
/// `skipped` hears of each such link. Any other failure is thrown, as a code or a `ToIntMsgKx`, and what was made until
/// then stays.
void ModelCopy(IModelKx& source, IModelKx& destination, const StringBase& baseNamespace, const StringBase& baseVersion,
               const SkippedLinks& skipped = {});

/// The same from this plugin's own store. An entity of several supertypes is copied below one whose attributes come
/// first in its own, so that each attribute keeps its place in the copy; of those, below the one through which more
/// references may point to it, then the one that brings the most. The copy of such an entity is none of its other
/// supertypes, though: where a reference may point to it as one of them, `skipped` hears of it.
void ModelCopyFromStore(ToStructureKx& source, IModelKx& destination, const StringBase& baseNamespace,
                        const StringBase& baseVersion, const SkippedLinks& skipped = {});

/// The same into this plugin's own store, where a subtype's own declaration also takes the place of the supertype's in
/// the order of the attributes, as a schema has it; the interface of another model can only add it at the end.
void ModelCopyIntoStore(IModelKx& source, ToStructureKx& destination, const StringBase& baseNamespace,
                        const StringBase& baseVersion, const SkippedLinks& skipped = {});

/// Stops silently at the first namespace that the destination refuses.
void CopyNamespaces(IModelKx& source, IModelKx& destination);

/// Each copy keeps the schema of its original. A refusal ends the copy of that enumeration only.
void CopyEnumerationsIntoStore(IModelKx& source, ToStructureKx& destination);

} // namespace Kestrix
