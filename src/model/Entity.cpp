#include "model/Entity.h"

#include "model/Structure.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace Kestrix {
namespace {

using Links = std::span<ToEntityKx* const> (ToEntityKx::*)() const;

/// With `attribute`, the walk enters only entities that have it.
std::vector<ToEntityKx*> Reachable(const ToEntityKx& start, Links links, std::optional<WideView> attribute = {})
{
    std::vector<ToEntityKx*> found;
    std::vector<ToEntityKx*> waiting((start.*links)().rbegin(), (start.*links)().rend());
    if (waiting.empty())
        return found;
    std::unordered_set<const ToEntityKx*> seen{&start};
    while (!waiting.empty()) {
        ToEntityKx* entity = waiting.back();
        waiting.pop_back();
        if (!seen.insert(entity).second || (attribute && !entity->HasAttribute(*attribute)))
            continue;
        found.push_back(entity);
        waiting.insert(waiting.end(), (entity->*links)().rbegin(), (entity->*links)().rend());
    }
    return found;
}

ToEntityKx* LinkAt(std::span<ToEntityKx* const> links, int32_t index)
{
    return index >= 1 && static_cast<size_t>(index) <= links.size() ? links[index - 1] : nullptr;
}

/// Whether the entity is linked. A schema may name thousands, so the set is made once there are more than a few.
bool IsLinked(const std::vector<ToEntityKx*>& links, std::unique_ptr<std::unordered_set<const ToEntityKx*>>& set,
              const ToEntityKx& entity)
{
    constexpr size_t kSearched = 16;
    if (links.size() < kSearched)
        return std::ranges::find(links, &entity) != links.end();
    if (!set)
        set = std::make_unique<std::unordered_set<const ToEntityKx*>>(links.begin(), links.end());
    return set->contains(&entity);
}

void Link(std::vector<ToEntityKx*>& links, std::unique_ptr<std::unordered_set<const ToEntityKx*>>& set,
          ToEntityKx& entity)
{
    links.push_back(&entity);
    try {
        if (set)
            set->insert(&entity);
    } catch (const std::bad_alloc&) {
        set.reset();
    }
}

} // namespace

ToEntityKx::ToEntityKx(WideView name, ToStructureKx& store)
    : store_(store), name_(name), schemaName_(store.GetSchemaName())
{}

ToEntityKx::~ToEntityKx()
{
    // Both point to attributes, which would go first.
    FreeInstanceRecords();
    ClearInstanceFilter();
}

void ToEntityKx::SetName(WideView name)
{
    name_ = name;
    store_.ReindexEntity(*this);
}

cErrCodeKx ToEntityKx::SetNamespace(IModelNamespaceKx* space)
{
    if (space_)
        return cErrCodeKx::Mismatch;
    space_ = IntrusivePtr<IModelNamespaceKx>::Share(space);
    return cErrCodeKx::Ok;
}

std::vector<ToEntityKx*> ToEntityKx::Descendants() const
{
    return Reachable(*this, &ToEntityKx::subtypes);
}

std::vector<ToEntityKx*> ToEntityKx::HeirsOf(WideView attribute) const
{
    return Reachable(*this, &ToEntityKx::subtypes, attribute);
}

std::vector<ToEntityKx*> ToEntityKx::Ancestors() const
{
    return Reachable(*this, &ToEntityKx::supertypes);
}

bool ToEntityKx::DescendsFrom(const IEntityKx* other) const
{
    // Every reference that is stored asks this, so plain chains of supertypes are followed without allocating.
    const ToEntityKx* entity = this;
    for (int32_t steps = store_.EntityCount(); entity != other && entity->supertypes_.size() == 1; --steps) {
        if (steps == 0)
            return false;
        entity = entity->supertypes_.front();
    }
    return entity == other ||
           std::ranges::any_of(entity->Ancestors(), [&](const ToEntityKx* ancestor) { return ancestor == other; });
}

void ToEntityKx::Unlink(const ToEntityKx& other)
{
    const ToEntityKx* const others[] = {&other};
    UnlinkAll(others);
}

void ToEntityKx::UnlinkAll(std::span<const ToEntityKx* const> sorted)
{
    const auto isListed = [sorted](const ToEntityKx* entity) { return std::ranges::binary_search(sorted, entity); };
    if (std::erase_if(supertypes_, isListed) != 0)
        supertypeSet_.reset();
    if (std::erase_if(subtypes_, isListed) != 0)
        subtypeSet_.reset();
    for (const auto& attribute : attributes_) {
        if (std::ranges::any_of(attribute->targets(), isListed)) {
            std::vector<ToEntityKx*> targets(attribute->targets().begin(), attribute->targets().end());
            std::erase_if(targets, isListed);
            attribute->SetReferenceTargets(std::move(targets));
        }
    }
}

cErrCodeKx ToEntityKx::AddSupertype(ToEntityKx& supertype)
{
    if (IsLinked(supertypes_, supertypeSet_, supertype))
        return cErrCodeKx::AlreadyPresent;
    Link(supertypes_, supertypeSet_, supertype);
    category_ = supertype.category_;
    return cErrCodeKx::Ok;
}

cErrCodeKx ToEntityKx::RemoveSupertype(const ToEntityKx& supertype)
{
    if (std::erase(supertypes_, &supertype) == 0)
        return cErrCodeKx::SupertypeNotFound;
    supertypeSet_.reset();
    return cErrCodeKx::Ok;
}

int32_t ToEntityKx::SupertypeCount() const
{
    return static_cast<int32_t>(supertypes_.size());
}

ToEntityKx* ToEntityKx::GetDirectSupertype(int32_t index) const
{
    return LinkAt(supertypes_, index);
}

ToEntityKx* ToEntityKx::GetLastSupertype() const
{
    return GetDirectSupertype(SupertypeCount());
}

bool ToEntityKx::HasSubtype(const ToEntityKx& subtype)
{
    // A base element may have thousands.
    return IsLinked(subtypes_, subtypeSet_, subtype);
}

cErrCodeKx ToEntityKx::AddSubtype(ToEntityKx& subtype)
{
    if (subtypesFirst_) {
        std::erase(subtypes_, &subtype);
        subtypes_.insert(subtypes_.begin(), &subtype);
        subtypeSet_.reset();
    } else if (!HasSubtype(subtype)) {
        Link(subtypes_, subtypeSet_, subtype);
    } else {
        return cErrCodeKx::AlreadyPresent;
    }
    return cErrCodeKx::Ok;
}

void ToEntityKx::PutSubtypesFirst(std::span<ToEntityKx* const> subtypes)
{
    std::vector<ToEntityKx*> ordered;
    ordered.reserve(subtypes.size() + subtypes_.size());
    std::unordered_set<const ToEntityKx*> first;
    for (ToEntityKx* subtype : subtypes) {
        if (first.insert(subtype).second)
            ordered.push_back(subtype);
    }
    for (ToEntityKx* subtype : subtypes_) {
        if (!first.contains(subtype))
            ordered.push_back(subtype);
    }
    subtypes_ = std::move(ordered);
    subtypeSet_.reset();
}

cErrCodeKx ToEntityKx::RemoveSubtype(const ToEntityKx& subtype)
{
    if (std::erase(subtypes_, &subtype) == 0)
        return cErrCodeKx::SubtypeNotFound;
    subtypeSet_.reset();
    return cErrCodeKx::Ok;
}

int32_t ToEntityKx::SubtypeCount() const
{
    return static_cast<int32_t>(subtypes_.size());
}

ToEntityKx* ToEntityKx::GetDirectSubtype(int32_t index) const
{
    return LinkAt(subtypes_, index);
}

int32_t ToEntityKx::DescendantCount() const
{
    constexpr int64_t kMostPaths = std::numeric_limits<int32_t>::max();
    // The paths that start at an entity, itself included. It is 0 while the entity is on the stack, so a link that
    // closes a cycle adds none.
    std::unordered_map<const ToEntityKx*, int64_t> paths{{this, 0}};
    std::vector<std::pair<const ToEntityKx*, int32_t>> stack{{this, 0}};
    while (!stack.empty()) {
        const ToEntityKx* entity = stack.back().first;
        if (const ToEntityKx* subtype = entity->GetDirectSubtype(++stack.back().second)) {
            if (paths.emplace(subtype, 0).second)
                stack.emplace_back(subtype, 0);
            continue;
        }
        int64_t below = 0;
        for (const ToEntityKx* subtype : entity->subtypes_)
            below = std::min(below + paths[subtype], kMostPaths);
        paths[entity] = below + 1;
        stack.pop_back();
    }
    return static_cast<int32_t>(paths[this] - 1);
}

} // namespace Kestrix
