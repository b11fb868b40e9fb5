/*
 * Copies an entity into another store in two passes. The first makes empty copies of it and of
 * everything it depends on that the store lacks; the second fills them, when whatever they point
 * to can be found by its internal name. An entity that the store already has under the same name
 * is used as it is. The order of the passes matters, as hierarchies and references can form
 * cycles.
 */
#include "model/Structure.h"

namespace Kestrix {
namespace {

// Owns neither side; each entity belongs to its own store.
struct Clone {
    ToEntityKx* original;
    ToEntityKx* copy;
};

/// What a copy of the entity points to: its supertypes, then the targets of its attributes.
std::vector<ToEntityKx*> Dependencies(const ToEntityKx& entity)
{
    std::vector<ToEntityKx*> needed(entity.supertypes().begin(), entity.supertypes().end());
    for (const auto& attribute : entity.attributes())
        needed.insert(needed.end(), attribute->targets().begin(), attribute->targets().end());
    return needed;
}

/// Makes empty copies of the entity and of all it needs that the store lacks, depth first. With these in place,
/// filling them takes no recursion.
cErrCodeKx CreateEmptyClones(ToEntityKx& first, ToStructureKx& store, std::vector<Clone>& clones)
{
    for (std::vector<ToEntityKx*> waiting{&first}; !waiting.empty();) {
        ToEntityKx& original = *waiting.back();
        waiting.pop_back();
        // Skips what the store had before as well as what this loop has just made, so a cycle ends
        // here. That works because a copy is created before its dependencies are queued.
        if (store.HasEntity(original.GetInternalName()))
            continue;

        // Namespaces are matched by URI. The search comes before the entity is made, so none is
        // created without the namespace that it needs.
        IModelNamespaceKx* space = original.space() ? store.FindNamespaceByUri(original.space()->GetUri()) : nullptr;
        if (original.space() && !space)
            return cErrCodeKx::ModelChangeRefused;
        ToEntityKx* copy = store.CreateEntity(original.GetInternalName(), original.GetId());
        if (!copy)
            return cErrCodeKx::OutOfMemory;
        copy->SetNamespace(space);
        // The entity that was asked for is popped first and so stands at the front, which
        // `CloneInto` relies on.
        clones.push_back({&original, copy});

        const std::vector<ToEntityKx*> needed = Dependencies(original);
        // Queued in reverse because the back is taken first: of S1, S2 and T, S1 is handled next.
        waiting.insert(waiting.end(), needed.rbegin(), needed.rend());
    }
    return cErrCodeKx::Ok;
}

} // namespace

ToEntityKx* ToEntityKx::CloneInto(ToStructureKx* target, cErrCodeKx* error)
{
    std::vector<Clone> clones;
    cErrCodeKx code = cErrCodeKx::NoStore;
    // The check for the name also guarantees that the first pass makes at least one copy or fails.
    if (target)
        code = target->HasEntity(name_) ? cErrCodeKx::AlreadyPresent : CreateEmptyClones(*this, *target, clones);
    for (auto clone = clones.begin(); clone != clones.end() && !Failed(code); ++clone)
        code = clone->original->FillClone(*clone->copy);
    if (error)
        *error = code;
    // Success implies that the list is not empty.
    return Failed(code) ? nullptr : clones.front().copy;
}

cErrCodeKx ToEntityKx::FillClone(ToEntityKx& clone)
{
    ToStructureKx& store = clone.store_;
    for (const ToEntityKx* supertype : supertypes_) {
        // Found in any case, since the first pass has made each supertype that was lacking.
        ToEntityKx& counterpart = *store.FindEntityByName(supertype->name_);
        if (const cErrCodeKx code = clone.AddSupertype(counterpart); Failed(code))
            return code;
        // A link has two sides, and `AddSupertype` sets only the one.
        counterpart.AddSubtype(clone);
    }

    clone.abstract_ = abstract_;
    clone.constraint_ = constraint_;
    clone.subtypesFirst_ = subtypesFirst_;
    clone.replaceAttributes_ = replaceAttributes_;
    clone.schemaName_ = schemaName_;
    // Must follow the supertypes, because `AddSupertype` overwrites the category with the
    // supertype's.
    clone.category_ = category_;
    // The two names differ only where the source store maps this one, so an unmapped entity gets
    // no alias.
    if (const StringBase& alias = GetMappedName(); alias.view() != name_.view())
        store.GetNameMapCache().AddEntityAlias(clone, alias);

    for (const auto& attribute : attributes_) {
        cErrCodeKx code = cErrCodeKx::Ok;
        std::unique_ptr<ToAttributeKx> copy = attribute->CloneInto(clone, &code);
        if (!copy)
            return code;
        // The source's defined types are expected behind those that the store has.
        if (!copy->Is(TypeOrigin::Plain)) {
            constexpr AttributeProperty kEntry = AttributeProperty::DefinedType;
            // With 5 defined types in the store, entry 2 of the source becomes entry 7.
            copy->SetProperty(kEntry, copy->GetProperty(kEntry) + store.DefinedTypeCount());
        }
        clone.Place(std::move(copy));
    }
    return GetInstanceFilter() ? clone.SetInstanceFilter(GetInstanceFilter()) : cErrCodeKx::Ok;
}

} // namespace Kestrix
