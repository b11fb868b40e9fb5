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
    std::erase_if(supertypes_, isListed);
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
    if (std::ranges::find(supertypes_, &supertype) != supertypes_.end())
        return cErrCodeKx::AlreadyPresent;
    supertypes_.push_back(&supertype);
    category_ = supertype.category_;
    return cErrCodeKx::Ok;
}

cErrCodeKx ToEntityKx::RemoveSupertype(const ToEntityKx& supertype)
{
    return std::erase(supertypes_, &supertype) != 0 ? cErrCodeKx::Ok : cErrCodeKx::SupertypeNotFound;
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
    constexpr size_t kSearched = 16;
    if (subtypes_.size() < kSearched)
        return std::ranges::find(subtypes_, &subtype) != subtypes_.end();
    if (!subtypeSet_)
        subtypeSet_ = std::make_unique<std::unordered_set<const ToEntityKx*>>(subtypes_.begin(), subtypes_.end());
    return subtypeSet_->contains(&subtype);
}

cErrCodeKx ToEntityKx::AddSubtype(ToEntityKx& subtype)
{
    if (subtypesFirst_) {
        std::erase(subtypes_, &subtype);
        subtypes_.insert(subtypes_.begin(), &subtype);
        subtypeSet_.reset();
    } else if (!HasSubtype(subtype)) {
        subtypes_.push_back(&subtype);
        try {
            if (subtypeSet_)
                subtypeSet_->insert(&subtype);
        } catch (const std::bad_alloc&) {
            subtypeSet_.reset();
        }
    } else {
        return cErrCodeKx::AlreadyPresent;
    }
    return cErrCodeKx::Ok;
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
