#include "model/ModelCopy.h"

#include "model/BaseNames.h"
#include "model/EnumImp.h"
#include "model/Structure.h"
#include "plugin/hosttypes/Status.h"
#include "qkt/Format.h"

#include <functional>
#include <numeric>
#include <queue>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace Kestrix {
namespace {

constexpr WideView kAnyElement = u"aoany";
constexpr WideView kEnvironment = u"environment";

using PendingEntityList = std::vector<IEntityKx*>;

/// Runs an action that the destination is free to refuse.
template <class Action>
void UnlessRefused(Action&& action)
{
    try {
        action();
    } catch (cErrCodeKx) {
    }
}

void CopyItems(IEnumKx& source, IEnumKx& destination)
{
    for (int32_t position = 0; position < source.GetItemCount(); ++position)
        destination.AddItemWithValue(source.GetItemNameAt(position), source.GetItemValueAt(position));
}

/// The name to give to a namespace, which puts its prefix in front again.
template <class Member>
StringBase LocalName(Member& member)
{
    const StringBase name = member.GetName();
    const StringBase prefix = member.GetNamespace() ? member.GetNamespace()->GetPrefix() : StringBase();
    return !prefix.empty() && name.view().starts_with(prefix + u':') ? name.Substr(prefix.size() + 1) : name;
}

StringBase BaseUriOf(IModelKx& model)
{
    IModelNamespaceKx* space = model.GetEntity(kAnyElement)->GetNamespace();
    if (!space)
        throw ToIntMsgKx(cErrCodeKx::ModelChangeRefused, u"aoany entity does not live in base model namespace!");
    return space->GetUri();
}

/// The entities to which some reference of the store may point.
std::unordered_set<const ToEntityKx*> ReferenceTargetsOf(const ToStructureKx& store)
{
    std::unordered_set<const ToEntityKx*> targets;
    for (const auto& entity : store.entities())
        for (const auto& attribute : entity->attributes())
            targets.insert(attribute->targets().begin(), attribute->targets().end());
    return targets;
}

/// Whether the supertype's attributes come first in the entity's own, in their order, as a copy below it has them.
bool LeadsTheAttributesOf(const ToEntityKx& entity, const ToEntityKx& supertype)
{
    const auto own = entity.attributes();
    const auto inherited = supertype.attributes();
    return inherited.size() <= own.size() &&
           std::ranges::equal(inherited, own.first(inherited.size()),
                              [](const auto& one, const auto& other) { return one->name() == other->name(); });
}

/// The supertype that a copy keeps for each entity of the store that has one. A copy's element has one supertype,
/// whose attributes come first in it, so only one whose attributes lead the entity's own keeps each in its place;
/// of those, the one that more of the references may point to through it, then the one that brings the most.
/// An entity that has none of that kind keeps its first.
using KeptSupertypes = std::unordered_map<const ToEntityKx*, ToEntityKx*>;

KeptSupertypes KeptSupertypesOf(const ToStructureKx& store)
{
    const auto targets = ReferenceTargetsOf(store);
    const auto referredThrough = [&](const ToEntityKx& supertype) {
        const auto above = supertype.Ancestors();
        return (targets.contains(&supertype) ? 1 : 0) +
               std::ranges::count_if(above, [&](const ToEntityKx* each) { return targets.contains(each); });
    };
    KeptSupertypes kept;
    for (const auto& entity : store.entities()) {
        ToEntityKx* chosen = entity->GetDirectSupertype(1);
        if (entity->SupertypeCount() > 1) {
            std::pair<std::ptrdiff_t, size_t> best{-1, 0};
            for (ToEntityKx* supertype : entity->supertypes()) {
                if (!LeadsTheAttributesOf(*entity, *supertype))
                    continue;
                const std::pair<std::ptrdiff_t, size_t> score{referredThrough(*supertype),
                                                              supertype->attributes().size()};
                if (score > best) {
                    best = score;
                    chosen = supertype;
                }
            }
        }
        if (chosen)
            kept.emplace(entity.get(), chosen);
    }
    return kept;
}

ToEntityKx* KeptSupertypeOf(const KeptSupertypes& kept, const ToEntityKx& entity)
{
    const auto found = kept.find(&entity);
    return found == kept.end() ? nullptr : found->second;
}

/// The entity and the kept supertypes above it, up to a cycle.
std::unordered_set<const ToEntityKx*> KeptLineOf(const KeptSupertypes& kept, const ToEntityKx& entity)
{
    std::unordered_set<const ToEntityKx*> line;
    for (const ToEntityKx* each = &entity; each && line.insert(each).second;)
        each = KeptSupertypeOf(kept, *each);
    return line;
}

/// An element of a copy has one supertype, and so is none of the others of its original, nor what lies above them
/// alone. That costs no value unless a reference may point to the element as one of those, which `told` hears of.
void WarnOfLostReferenceTargets(const ToStructureKx& source, const KeptSupertypes& kept, const SkippedLinks& told)
{
    const auto entities = source.entities();
    const auto hasSeveral = [](const auto& entity) { return entity->SupertypeCount() > 1; };
    if (!told || std::ranges::none_of(entities, hasSeveral))
        return;
    std::unordered_map<const ToEntityKx*, const ToAttributeKx*> referrerOf;
    for (const auto& entity : entities)
        for (const auto& attribute : entity->attributes())
            for (const ToEntityKx* target : attribute->targets())
                referrerOf.emplace(target, attribute.get());
    for (const auto& entity : entities) {
        const auto line = KeptLineOf(kept, *entity);
        for (const ToEntityKx* ancestor : entity->Ancestors()) {
            const auto referrer = referrerOf.find(ancestor);
            if (line.contains(ancestor) || referrer == referrerOf.end())
                continue;
            const ToAttributeKx& attribute = *referrer->second;
            told(ov::Format(u"The host's model cannot take the shape of \"%s\": an element there has one supertype, "
                            u"\"%s\", so it is no \"%s\", to which \"%s.%s\" refers. A model that the host hands "
                            u"over refuses such a reference.",
                            entity->GetInternalName(), KeptSupertypeOf(kept, *entity)->GetInternalName(),
                            ancestor->GetInternalName(), attribute.owner().GetInternalName(), attribute.name()));
            break;
        }
    }
}

class ModelCopier {
public:
    /// `store` is the destination when that is this plugin's store, else null; `sourceStore` the source likewise.
    ModelCopier(IModelKx& source, IModelKx& destination, ToStructureKx* store, const SkippedLinks& skipped,
                const ToStructureKx* sourceStore = nullptr)
        : source_(source), destination_(destination), store_(store), sourceStore_(sourceStore),
          baseUri_(BaseUriOf(source)), skipped_(skipped),
          kept_(sourceStore ? KeptSupertypesOf(*sourceStore) : KeptSupertypes())
    {}

    /// Attributes wait for all entities, and inverse links for all attributes.
    void Copy(const StringBase& baseNamespace, const StringBase& baseVersion)
    {
        if (sourceStore_)
            WarnOfLostReferenceTargets(*sourceStore_, kept_, skipped_);
        AddNamespaces(baseNamespace, baseVersion);
        CreateEnumerations();
        CreateEntitiesInOrder();
        for (const Copied& entity : copied_)
            CreateAttributes(*entity.original, *entity.copy);
        for (const Copied& entity : copied_)
            LinkInverses(*entity.original, *entity.copy);
    }

private:
    struct Copied {
        IEntityKx* original;
        IEntityKx* copy;
    };

    bool IsBase(IModelNamespaceKx* space) const { return space && space->GetUri().view() == baseUri_.view(); }

    /// Every entity of an application stands on the base model; one that says nothing about it is an "aoany".
    IEntityKx& SupertypeOf(IEntityKx& entity) const
    {
        IEntityKx* supertype = sourceStore_ ? KeptSupertypeOf(kept_, *AsStored(&entity)) : entity.GetSupertype();
        if (!supertype || supertype->GetName() == names::kBaseEntity)
            return *entity.GetModel()->GetEntity(kAnyElement);
        return *supertype;
    }

    IModelKx& DestinationFor(IModelNamespaceKx* space) const
    {
        return space ? *destination_.GetNamespaceByUri(space->GetUri()) : destination_;
    }

    void AddNamespaces(const StringBase& baseNamespace, const StringBase& baseVersion)
    {
        for (int32_t position = 0; position < source_.GetNamespaceCount(); ++position) {
            IModelNamespaceKx* space = source_.GetNamespaceAt(position);
            if (IsBase(space))
                AddBaseModel(baseNamespace, baseVersion);
            else
                destination_.AddNamespace(space->GetPrefix(), space->GetUri());
        }
    }

    /// The base model's "environment" goes, to leave that name to the application.
    void AddBaseModel(const StringBase& baseNamespace, const StringBase& baseVersion)
    {
        const bool hadEnvironment = destination_.FindEntity(kEnvironment) != nullptr;
        destination_.SetBaseModel(baseNamespace, baseVersion);
        if (!hadEnvironment && destination_.FindEntity(kEnvironment))
            destination_.DeleteEntity(kEnvironment);
    }

    void CreateEnumerations()
    {
        for (int32_t position = 0; position < source_.GetEnumCount(); ++position) {
            IEnumKx& original = *source_.GetEnumAt(position);
            if (!IsBase(original.GetNamespace()))
                CopyItems(original, *DestinationFor(original.GetNamespace()).CreateEnum(LocalName(original)));
        }
    }

    /// Passes over the entities in their order, each creating those whose supertype the destination has by then, until
    /// a pass creates nothing. An entity that waits for a supertype of the copy is tried again only once that exists,
    /// in the pass in which the plain walk would have met it next, so the order is the same at a linear cost.
    void CreateEntitiesInOrder()
    {
        PendingEntityList pending;
        for (int32_t position = 0; position < source_.GetEntityCount(); ++position) {
            if (IEntityKx* entity = source_.GetEntityAt(position); !IsBase(entity->GetNamespace()))
                pending.push_back(entity);
        }
        std::unordered_map<IEntityKx*, size_t> placeOf;
        for (size_t place = 0; place < pending.size(); ++place)
            placeOf.emplace(pending[place], place);

        using Pass = std::priority_queue<size_t, std::vector<size_t>, std::greater<>>;
        std::vector<size_t> first(pending.size());
        std::iota(first.begin(), first.end(), size_t{0});
        Pass now(std::greater<>(), std::move(first));
        Pass next;
        std::vector<std::vector<size_t>> waiters(pending.size());
        std::vector<bool> created(pending.size());
        // Those that wait for something else than the copy of a supertype are tried in every pass.
        std::vector<size_t> everyPass;
        size_t left = pending.size();
        while (left > 0) {
            for (const size_t place : std::exchange(everyPass, {}))
                now.push(place);
            bool progress = false;
            for (; !now.empty(); now.pop()) {
                const size_t place = now.top();
                if (created[place])
                    continue;
                if (CreateEntity(*pending[place])) {
                    created[place] = true;
                    --left;
                    progress = true;
                    for (const size_t waiter : std::exchange(waiters[place], {}))
                        (waiter > place ? now : next).push(waiter);
                    continue;
                }
                const auto supertype = placeOf.find(&SupertypeOf(*pending[place]));
                if (supertype != placeOf.end() && !created[supertype->second])
                    waiters[supertype->second].push_back(place);
                else
                    everyPass.push_back(place);
            }
            if (left > 0 && (!progress || (next.empty() && everyPass.empty()))) {
                throw ToIntMsgKx(cErrCodeKx::ModelChangeRefused,
                                 u"Deadlock while trying to create entities! Unable to to create all entities!");
            }
            std::swap(now, next);
        }
    }

    /// False while the destination lacks the supertype.
    bool CreateEntity(IEntityKx& original)
    {
        IModelKx& target = DestinationFor(original.GetNamespace());
        IEntityKx& supertype = SupertypeOf(original);
        IEntityKx* base = destination_.FindEntity(supertype.GetName());
        if (!base)
            return false;
        const DeriveMode mode = IsBase(supertype.GetNamespace()) ? DeriveMode::FromBaseModel : DeriveMode::Inherit;
        if (IEntityKx* copy = target.CreateEntityFromBase(LocalName(original), base, mode))
            copied_.push_back({&original, copy});
        return true;
    }

    void CreateAttributes(IEntityKx& original, IEntityKx& copy)
    {
        for (int32_t position = 0; position < original.GetAttributeCount(); ++position)
            UnlessRefused([&] { CreateAttribute(*original.GetAttribute(position), copy); });
    }

    void CreateAttribute(IAttributeKx& attribute, IEntityKx& entity)
    {
        if (IAttributeKx* namesake = FindNamesake(entity, attribute)) {
            if (!HoldsTheSame(*namesake, attribute) && IsOwnOfASupertype(entity, *namesake))
                Redeclare(attribute, entity, namesake->GetInternalName());
            return;
        }
        IAttributeKx* base = attribute.GetBaseAttribute();
        IEntityKx* supertype = attribute.GetEntity()->GetSupertype();
        if (!base || !supertype || !supertype->FindAttributeByInternalName(base->GetInternalName()))
            CreateOwnAttribute(attribute, entity);
        else if (IsBase(base->GetEntity()->GetNamespace()))
            DeriveAttribute(attribute, entity);
    }

    /// Values read through the copy as the original keeps them, of the same type, bounds, items and target.
    static bool HoldsTheSame(IAttributeKx& copy, IAttributeKx& original)
    {
        const DataTypeCode type = original.GetDataType();
        if (copy.GetDataType() != type || Cardinality(copy) != Cardinality(original))
            return false;
        if (type == DataTypeCode::Reference)
            return copy.GetReferenceTarget(nullptr)->GetName() == original.GetReferenceTarget(nullptr)->GetName();
        IEnumKx* items = original.GetEnumeration();
        IEnumKx* copiedItems = copy.GetEnumeration();
        return !items == !copiedItems && (!items || copiedItems->GetName() == items->GetName());
    }

    static std::pair<int64_t, int64_t> Cardinality(IAttributeKx& attribute)
    {
        int64_t min = 0;
        int64_t max = 0;
        attribute.GetCardinality(&min, &max);
        return {min, max};
    }

    /// Whether an attribute that the entity inherits is an application's own, and not one of the base model, whose
    /// type the destination's base model fixes.
    bool IsOwnOfASupertype(IEntityKx& entity, IAttributeKx& inherited) const
    {
        const StringBase internalName = inherited.GetInternalName();
        IAttributeKx* origin = &inherited;
        IEntityKx* holder = &entity;
        // A chain longer than the model would be a cycle.
        for (int32_t steps = destination_.GetEntityCount(); origin && IsInherited(*origin) && steps > 0; --steps) {
            holder = holder->GetSupertype();
            origin = holder ? holder->FindAttributeByInternalName(internalName) : nullptr;
        }
        return origin && origin != &inherited && !IsInherited(*origin) && !origin->GetBaseAttribute();
    }

    static bool IsInherited(IAttributeKx& attribute)
    {
        const Inheritance* inheritance = attribute.GetInheritance();
        return inheritance && *inheritance == Inheritance::Inherited;
    }

    /// The entity and its subtypes give up the supertype's attribute of that name for the original's, which in the
    /// store takes its place. A host's model offers no way to place it, so there it comes last.
    void Redeclare(IAttributeKx& original, IEntityKx& entity, const StringBase& internalName)
    {
        if (!store_) {
            RemoveInherited(entity, internalName);
            CreateOwnAttribute(original, entity);
            return;
        }
        AsStored(&entity)->RedeclareInPlace(internalName, [&] { return CreateOwnAttribute(original, entity); });
    }

    static void RemoveInherited(IEntityKx& entity, const StringBase& internalName)
    {
        IAttributeKx* attribute = entity.FindAttributeByInternalName(internalName);
        if (!attribute || !IsInherited(*attribute))
            return;
        entity.RemoveAttribute(internalName);
        for (int32_t position = 0; position < entity.GetSubtypeCount(); ++position)
            RemoveInherited(*entity.GetSubtype(position), internalName);
    }

    static void DeriveAttribute(IAttributeKx& attribute, IEntityKx& entity)
    {
        if (attribute.GetDataType() != DataTypeCode::Reference) {
            entity.DeriveAttribute(attribute.GetName(), attribute.GetInternalName());
            return;
        }
        RelationKind kind{};
        IEntityKx* target = attribute.GetReferenceTarget(&kind);
        entity.CreateRelation(attribute.GetName(), attribute.GetInternalName(), target->GetName());
    }

    IAttributeKx* CreateOwnAttribute(IAttributeKx& attribute, IEntityKx& entity)
    {
        int64_t min = 0;
        int64_t max = 0;
        attribute.GetCardinality(&min, &max);
        if (attribute.GetDataType() == DataTypeCode::Reference) {
            RelationKind kind{};
            IEntityKx* target = attribute.GetReferenceTarget(&kind);
            return entity.CreateReferenceAttribute(attribute.GetName(), target->GetName(), min, max, kind);
        }
        if (IEnumKx* enumeration = attribute.GetEnumeration())
            return entity.CreateEnumAttribute(attribute.GetName(), destination_.GetEnum(enumeration->GetName()), min,
                                              max);
        return entity.CreateAttribute(attribute.GetName(), attribute.GetDataType(), min, max);
    }

    /// A partner that either side lacks, such as one that an older base model does not know or one that was removed,
    /// costs that link only.
    void LinkInverses(IEntityKx& original, IEntityKx& copy) const
    {
        for (int32_t position = 0; position < original.GetAttributeCount(); ++position) {
            IAttributeKx& attribute = *original.GetAttribute(position);
            if (attribute.GetDataType() != DataTypeCode::Reference)
                continue;
            try {
                LinkInverse(attribute, copy);
            } catch (cErrCodeKx code) {
                if (skipped_) {
                    skipped_(ov::Format(u"The inverse of %s.%s is not copied (status %d).", copy.GetName(),
                                        attribute.GetName(), code));
                }
            }
        }
    }

    static void LinkInverse(IAttributeKx& attribute, IEntityKx& copy)
    {
        IAttributeKx* relation = FindNamesake(copy, attribute);
        if (IAttributeKx* partner = relation ? attribute.GetInverseAttribute() : nullptr)
            relation->SetInverseByName(partner->GetEntity()->GetName(), partner->GetName());
    }

    /// A look-up also answers an attribute that only has this name inside and reports another.
    static IAttributeKx* FindNamesake(IEntityKx& entity, IAttributeKx& attribute)
    {
        const StringBase name = attribute.GetName();
        IAttributeKx* found = entity.FindAttributeByName(name);
        return found && found->GetName() == name ? found : nullptr;
    }

    IModelKx& source_;
    IModelKx& destination_;
    ToStructureKx* const store_;
    const ToStructureKx* const sourceStore_;
    const StringBase baseUri_;
    const SkippedLinks& skipped_;
    /// For a copy from the store.
    const KeptSupertypes kept_;
    /// In the order of their creation, so supertypes come first.
    std::vector<Copied> copied_;
};

} // namespace

void ModelCopy(IModelKx& source, IModelKx& destination, const StringBase& baseNamespace, const StringBase& baseVersion,
               const SkippedLinks& skipped)
{
    ModelCopier(source, destination, nullptr, skipped).Copy(baseNamespace, baseVersion);
}

void ModelCopyFromStore(ToStructureKx& source, IModelKx& destination, const StringBase& baseNamespace,
                        const StringBase& baseVersion, const SkippedLinks& skipped)
{
    ModelCopier(source, destination, nullptr, skipped, &source).Copy(baseNamespace, baseVersion);
}

void ModelCopyIntoStore(IModelKx& source, ToStructureKx& destination, const StringBase& baseNamespace,
                        const StringBase& baseVersion, const SkippedLinks& skipped)
{
    ModelCopier(source, destination, &destination, skipped).Copy(baseNamespace, baseVersion);
}

void CopyNamespaces(IModelKx& source, IModelKx& destination)
{
    UnlessRefused([&] {
        for (int32_t position = 0; position < source.GetNamespaceCount(); ++position) {
            IModelNamespaceKx* space = source.GetNamespaceAt(position);
            destination.AddNamespace(space->GetPrefix(), space->GetUri());
        }
    });
}

void CopyEnumerationsIntoStore(IModelKx& source, ToStructureKx& destination)
{
    const StringBase schemaName = destination.GetSchemaName();
    for (int32_t position = 0; position < source.GetEnumCount(); ++position) {
        UnlessRefused([&] {
            IEnumKx& original = *source.GetEnumAt(position);
            // The interface does not tell the schema, so a host's enumeration joins the store's.
            const auto stored = Query<ToIEnumImpKx>(original);
            destination.SetSchemaName(stored ? stored->GetSchemaName() : schemaName);
            IModelNamespaceKx* space = original.GetNamespace();
            space = space ? destination.GetNamespaceByUri(space->GetUri()) : nullptr;
            CopyItems(original, *destination.CreateEnumIn(original.GetName(), space));
        });
    }
    destination.SetSchemaName(schemaName);
}

} // namespace Kestrix
