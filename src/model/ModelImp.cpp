/*
 * Answers the model interface on top of the entity store that a derived class supplies, and keeps
 * the enumerations and namespaces itself. An entity lookup by name first passes through the name
 * map cache, then goes to the store's virtual methods; a null from there mostly becomes a thrown
 * error code. Enumerations sit in a vector that is put in name order only when needed, beside a
 * hash index that finds them by name without sorting. Namespaces stay in the order of their
 * creation, with two indexes of plain pointers into them. Whatever changes a list must therefore
 * keep its indexes, and for enumerations the sorted count, in step.
 */
#include "model/ModelImp.h"

#include "model/BaseNames.h"
#include "model/EnumImp.h"
#include "model/InterfaceSupport.h"
#include "model/NamespaceImp.h"
#include "model/Structure.h"
#include "qkt/TextCompare.h"

#include <algorithm>

namespace Kestrix {
namespace {

/// Where the enumeration of that name is or belongs.
auto PlaceOf(const std::vector<IntrusivePtr<ToIEnumImpKx>>& enumerations, WideView name)
{
    // A binary search, so the whole list must be in name order: `SortEnumerations` has to run
    // first. For an absent name this is the next greater entry or the end, so the caller must know
    // that the name exists before erasing here.
    return std::ranges::lower_bound(enumerations, name, ov::qkt::OrdinalLess{},
                                    [](const auto& each) { return each->name(); });
}

IModelNamespaceKx* FindNamespace(const ov::qkt::OrdinalMap<IModelNamespaceKx*>& spaces, WideView text)
{
    const auto found = spaces.find(text);
    return found == spaces.end() ? nullptr : found->second;
}

ToEntityKx* DeriveFromBaseModel(ToIModelImpKx& model, WideView name, ToEntityKx& base)
{
    // Only an entity that is its own base entity will do here; a subtype of one is refused.
    if (base.GetBaseEntity() != &base)
        throw cErrCodeKx::SupertypeNotFound;
    // Looked up before the subtype is made, so that a base without this attribute leaves no
    // half-made entity behind.
    ToAttributeKx* list = OrThrow(base.FindStoredAttribute(names::kInstanceAttributes), cErrCodeKx::ModelChangeRefused);
    ToEntityKx* entity = model.CreateSubEntity(name, base, 0);
    if (entity)
        entity->AddAttribute(*list);
    return entity;
}

/// What readers and model copies make comes in a few runs that are each in order already, and a compare of long names
/// costs their length: merging the runs compares far fewer pairs than sorting.
template <class Iterator, class Less>
void SortRuns(Iterator first, Iterator last, Less less)
{
    // A 17th run gives up on merging and sorts everything. For b d a c there are two runs, ending
    // at 2 and 4, and a single merge finishes the job.
    constexpr size_t kMostRuns = 16;
    Iterator runEnds[kMostRuns];
    size_t runs = 0;
    for (Iterator run = first; run != last; ++runs) {
        if (runs == kMostRuns) {
            std::sort(first, last, less);
            return;
        }
        run = std::is_sorted_until(run, last, less);
        runEnds[runs] = run;
    }
    // Everything before `runEnds[i - 1]` is already one ordered run, so each pass merges just the
    // next run into it. With no or one run there is nothing to do.
    for (size_t i = 1; i < runs; ++i)
        std::inplace_merge(first, runEnds[i - 1], runEnds[i], less);
}

} // namespace

ToIModelImpKx::ToIModelImpKx() = default;

ToIModelImpKx::~ToIModelImpKx()
{
    // The views release this object as they go, so it must still be whole.
    SortEnumerations();
    // The keys are views of names that the enumerations hold, so the index is emptied before its
    // owners go.
    enumerationsByName_.clear();
    enumerations_.clear();
    namespacesByPrefix_.clear();
    namespacesByUri_.clear();
    namespaces_.clear();
}

QueryResult ToIModelImpKx::QueryInterface(const InterfaceId& id, void** object)
{
    return AnswerQuery<IModelKx>(*this, id, object);
}

uint32_t ToIModelImpKx::AddRef()
{
    return ++references_;
}

uint32_t ToIModelImpKx::Release()
{
    return --references_;
}

void ToIModelImpKx::CheckWritable() const
{
    if (readOnly_)
        throw cErrCodeKx::ModelChangeRefused;
}

int32_t ToIModelImpKx::GetEntityCount()
{
    return EntityCount();
}

IEntityKx* ToIModelImpKx::GetEntityAt(int32_t position)
{
    // Positions count from 0 and indexes from 1: with three entities, positions 0 to 2 become
    // indexes 1 to 3, and position 3 throws.
    return OrThrow(position < EntityCount() ? GetEntityByIndex(position + 1) : nullptr, cErrCodeKx::EntityNotFound);
}

IEntityKx* ToIModelImpKx::GetEntity(const StringBase& name)
{
    return OrThrow(FindEntity(name), cErrCodeKx::EntityNotFound);
}

IEntityKx* ToIModelImpKx::FindEntity(const StringBase& name)
{
    return FindEntityByName(GetNameMapCache().LookupEntityName(name, NameDirection::AliasToName));
}

ToEntityKx* ToIModelImpKx::FindCounterpart(IEntityKx& entity)
{
    ToEntityKx* namesake = AsStored(FindEntity(entity.GetName()));
    if (namesake == &entity)
        return namesake;
    // Another entity's alias can hide one of our own.
    for (const auto& own : GetStructure().entities()) {
        // Compared by address, since the name has already led elsewhere. If this entity is named A
        // and another has the alias A, the lookup above yields the other one.
        if (own.get() == &entity)
            return own.get();
    }
    return namesake;
}

IEntityKx* ToIModelImpKx::CreateEntity(const StringBase& name, const StringBase& baseName, DeriveMode mode)
{
    return CreateEntityIn(name, baseName, mode, nullptr);
}

IEntityKx* ToIModelImpKx::CreateEntityFromBase(const StringBase& name, IEntityKx* base, DeriveMode mode)
{
    CheckWritable();
    // The base is passed on by name, so an entity of another model stands for the one that this
    // model finds under that name.
    return base ? CreateEntity(name, base->GetName(), mode) : nullptr;
}

IEntityKx* ToIModelImpKx::CreateEntityIn(const StringBase& name, const StringBase& baseName, DeriveMode mode,
                                         IModelNamespaceKx* space)
{
    CheckWritable();
    ToEntityKx& base = *OrThrow(AsStored(FindEntity(baseName)), cErrCodeKx::SupertypeNotFound);
    ToEntityKx* entity = nullptr;
    if (mode == DeriveMode::Inherit)
        entity = CreateDerivedEntity(name, base, 0);
    else if (mode == DeriveMode::FromBaseModel)
        entity = DeriveFromBaseModel(*this, name, base);
    // A null from the store and an unknown mode both end here as `EntityNotFound`.
    OrThrow(entity, cErrCodeKx::EntityNotFound)->SetNamespace(space);
    return entity;
}

void ToIModelImpKx::DeleteEntity(const StringBase& name)
{
    CheckWritable();
    ThrowIfFailed(DeleteEntityByName(name));
}

StringBase ToIModelImpKx::GetAttributeName(const StringBase& entityName, const StringBase& alias)
{
    return GetEntity(entityName)->AttributeAliasToName(alias);
}

StringBase ToIModelImpKx::GetAttributeAlias(const StringBase& entityName, const StringBase& internalName)
{
    return GetEntity(entityName)->AttributeNameToAlias(internalName);
}

int32_t ToIModelImpKx::GetEnumCount()
{
    return static_cast<int32_t>(enumerations_.size());
}

IEnumKx* ToIModelImpKx::GetEnumAt(int32_t position)
{
    if (position < 0 || position >= GetEnumCount())
        throw cErrCodeKx::EnumerationError;
    // Positions follow the names, so creating or deleting an enumeration can shift the positions
    // of others.
    SortEnumerations();
    return enumerations_[position].get();
}

IEnumKx* ToIModelImpKx::FindEnum(WideView name) const
{
    const auto found = enumerationsByName_.find(name);
    return found != enumerationsByName_.end() ? found->second : nullptr;
}

void ToIModelImpKx::SortEnumerations() const
{
    // Entries below the count are in order and new ones are only appended, so equal sizes mean
    // that nothing is left to sort.
    if (sortedEnumerations_ == enumerations_.size())
        return;
    const auto byName = [](const auto& one, const auto& other) {
        return ov::qkt::CompareOrdinal(one->name(), other->name()) < 0;
    };
    const auto newer = enumerations_.begin() + static_cast<std::ptrdiff_t>(sortedEnumerations_);
    // Only the tail is sorted, then merged once: with 100 entries in order and 3 new ones, the
    // sort sees just the 3.
    SortRuns(newer, enumerations_.end(), byName);
    std::inplace_merge(enumerations_.begin(), newer, enumerations_.end(), byName);
    sortedEnumerations_ = enumerations_.size();
}

IEnumKx* ToIModelImpKx::GetEnum(const StringBase& name)
{
    return OrThrow(FindEnum(name), cErrCodeKx::EnumerationError);
}

IEnumKx* ToIModelImpKx::CreateEnum(const StringBase& name)
{
    return CreateEnumIn(name, nullptr);
}

IEnumKx* ToIModelImpKx::CreateEnumIn(const StringBase& name, IModelNamespaceKx* space)
{
    CheckWritable();
    if (FindEnum(name))
        throw cErrCodeKx::EnumerationError;
    auto created = IntrusivePtr<ToIEnumImpKx>::Adopt(
        OrThrow(new (std::nothrow) ToIEnumImpKx(GetStructure(), name, space), cErrCodeKx::OutOfMemory));
    ToIEnumImpKx* enumeration = created.get();
    // The sorted count stays as it is, which marks this entry as part of the unsorted tail.
    enumerations_.push_back(std::move(created));
    try {
        // The key must view the enumeration's own name, not the argument, which may not outlive
        // the call. If the insertion throws, the entry just appended is taken back, so list and
        // index still agree.
        enumerationsByName_.emplace(enumeration->name(), enumeration);
    } catch (...) {
        enumerations_.pop_back();
        throw;
    }
    return enumeration;
}

void ToIModelImpKx::DeleteEnum(const StringBase& name)
{
    CheckWritable();
    OrThrow(FindEnum(name), cErrCodeKx::EnumerationError);
    SortEnumerations();
    enumerationsByName_.erase(name);
    enumerations_.erase(PlaceOf(enumerations_, name));
    // Erasing keeps the order, but the count must shrink too, or the next sort would start its
    // tail past the end.
    sortedEnumerations_ = enumerations_.size();
}

std::vector<const IEnumKx*> ToIModelImpKx::SortedEnumerations() const
{
    std::vector<const IEnumKx*> sorted;
    sorted.reserve(enumerations_.size());
    for (const auto& each : enumerations_)
        sorted.push_back(each.get());
    std::ranges::sort(sorted);
    return sorted;
}

void ToIModelImpKx::KeepEnumerations(std::span<const IEnumKx* const> sorted)
{
    // Sorting first lets the survivors count as sorted below; an unsorted tail would otherwise be
    // taken for ordered.
    SortEnumerations();
    std::erase_if(enumerations_, [&](const auto& each) {
        const bool isKept = std::ranges::binary_search(sorted, static_cast<const IEnumKx*>(each.get()));
        if (!isKept)
            enumerationsByName_.erase(each->name());
        return !isKept;
    });
    sortedEnumerations_ = enumerations_.size();
}

void ToIModelImpKx::KeepNamespaces(int32_t count)
{
    if (count >= GetNamespaceCount())
        return;
    namespaces_.resize(count);
    // The indexes hold plain pointers, some of them to views just dropped, so both are rebuilt
    // from what remains.
    namespacesByPrefix_.clear();
    namespacesByUri_.clear();
    for (const auto& space : namespaces_)
        IndexNamespace(*space);
}

void ToIModelImpKx::IndexNamespace(IModelNamespaceKx& space)
{
    // Of two views with one prefix the first is found, as a search in the order of creation finds it.
    namespacesByPrefix_.try_emplace(space.GetPrefix(), &space);
    namespacesByUri_.try_emplace(space.GetUri(), &space);
}

void ToIModelImpKx::AddNamespace(const StringBase& prefix, const StringBase& uri)
{
    OrThrow(CreateNamespace(prefix, uri), cErrCodeKx::ModelChangeRefused);
}

IModelNamespaceKx* ToIModelImpKx::CreateNamespace(const StringBase& prefix, const StringBase& uri)
{
    CheckWritable();
    // Only the URI must be new. After p with u1, p with u2 is accepted, though a search for p
    // still finds u1; q with u1 yields null.
    if (FindNamespaceByUri(uri))
        return nullptr;
    auto created = IntrusivePtr<IModelNamespaceKx>::Adopt(
        OrThrow(new (std::nothrow) ToIModelNamespaceImpKx(*this, prefix, uri), cErrCodeKx::OutOfMemory));
    IModelNamespaceKx& space = *namespaces_.emplace_back(std::move(created));
    try {
        IndexNamespace(space);
    } catch (...) {
        // The prefix index may already hold the new view when the URI index throws; dropping the
        // last view rebuilds both.
        KeepNamespaces(GetNamespaceCount() - 1);
        throw;
    }
    return &space;
}

IModelNamespaceKx* ToIModelImpKx::GetNamespaceByPrefix(const StringBase& prefix)
{
    return OrThrow(FindNamespaceByPrefix(prefix), cErrCodeKx::ModelChangeRefused);
}

IModelNamespaceKx* ToIModelImpKx::GetNamespaceByUri(const StringBase& uri)
{
    return OrThrow(FindNamespaceByUri(uri), cErrCodeKx::ModelChangeRefused);
}

IModelNamespaceKx* ToIModelImpKx::FindNamespaceByPrefix(const StringBase& prefix)
{
    return FindNamespace(namespacesByPrefix_, prefix);
}

IModelNamespaceKx* ToIModelImpKx::FindNamespaceByUri(const StringBase& uri)
{
    return FindNamespace(namespacesByUri_, uri);
}

int32_t ToIModelImpKx::GetNamespaceCount()
{
    return static_cast<int32_t>(namespaces_.size());
}

IModelNamespaceKx* ToIModelImpKx::GetNamespaceAt(int32_t position)
{
    if (position < 0 || position >= GetNamespaceCount())
        throw cErrCodeKx::OutOfRange;
    return namespaces_[position].get();
}

} // namespace Kestrix
