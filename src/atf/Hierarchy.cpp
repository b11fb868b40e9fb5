#include "atf/Hierarchy.h"

#include "atf/Inheritance.h"
#include "atf/ReadLog.h"
#include "instances/Instance.h"
#include "model/Structure.h"
#include "qkt/Format.h"

#include <algorithm>
#include <unordered_set>

namespace Kestrix::atf {
namespace {

constexpr HierarchyLevel kHierarchy[] = {
    {u"aotestabstract", u"children", u"aosubtest", u"parent_test"},
    {u"aotestabstract", u"children", u"aomeasurement", u"test"},
    {u"aomeasurement", u"measurement_quantities", u"aomeasurementquantity", u"measurement"},
    {u"aomeasurement", u"submatrices", u"aosubmatrix", u"measurement"},
    {u"aomeasurementquantity", u"local_columns", u"aolocalcolumn", u"measurement_quantity"},
    {u"aosubmatrix", u"local_columns", u"aolocalcolumn", u"submatrix"},
    {u"aounitundertestabstract", u"children", u"aounitundertestpart", u"parent_unit_under_test"},
    {u"aotestequipmentabstract", u"children", u"aotestequipmentpart", u"parent_equipment"},
    {u"aotestsequenceabstract", u"children", u"aotestsequencepart", u"parent_sequence"},
};

/// The entities that hold children of the level, each after those it derives from, as they are linked.
std::vector<ToEntityKx*> ChildEntities(const ToStructureKx& model, ToEntityKx* childBase)
{
    std::vector<std::pair<size_t, ToEntityKx*>> children;
    for (const auto& entity : model.entities()) {
        if (!entity->instances().empty() && entity->IsKindOf(childBase))
            children.emplace_back(entity->Ancestors().size(), entity.get());
    }
    std::ranges::stable_sort(children, {}, &std::pair<size_t, ToEntityKx*>::first);
    std::vector<ToEntityKx*> entities;
    for (const auto& [depth, entity] : children)
        entities.push_back(entity);
    return entities;
}

/// Enters the instances of one entity into their parents' lists, reading each list only once.
class ChildLinker {
public:
    ChildLinker(ToEntityKx& children, const HierarchyLevel& level, ToEntityKx& parentBase, ReadLog& log)
        : children_(children), level_(level), parentBase_(parentBase), log_(log),
          parentAttribute_(children.FindAttributeIndex(level.parent)), listed_(children.instances().size() + 1)
    {}

    int32_t LinkAll()
    {
        int32_t linked = 0;
        for (const auto& child : children_.instances()) {
            ToInstKx* parent = ParentOf(*child);
            if (parent && parent->IsKindOf(&parentBase_) && Link(*parent, child.get()))
                ++linked;
        }
        return linked;
    }

private:
    /// Its first reference that was set: a load closes up the list over one that it could not set.
    ToInstKx* ParentOf(const ToInstKx& child) const
    {
        if (child.GetDataTypeAt(parentAttribute_) != DataTypeCode::Reference)
            return nullptr;
        for (int32_t position = 1, count = child.GetValueCountAt(parentAttribute_); position <= count; ++position) {
            if (ToInstKx* parent = ReferenceAt(child, parentAttribute_, position))
                return parent;
        }
        return nullptr;
    }

    static ToInstKx* ReferenceAt(const ToInstKx& instance, int32_t attribute, int32_t position)
    {
        if (instance.GetDataTypeAt(attribute) != DataTypeCode::Reference)
            return nullptr;
        return instance.ValueAt<ToInstKx*>(attribute, position).value_or(nullptr);
    }

    bool Link(ToInstKx& parent, ToInstKx* child)
    {
        const int32_t list = parent.FindAttribute(level_.list);
        if (parent.GetDataTypeAt(list) != DataTypeCode::Reference)
            return false;
        const int32_t count = parent.GetValueCountAt(list);
        ToEntityKx& parents = parent.GetEntity();
        if (count == 0 && !HasOwnTarget(parents, list) && parents.GetReferenceTarget(list, 1) != &children_ &&
            !std::exchange(retargeted_, true) && !ListsOthers(parents, list) && !StraysFromAbove(parents))
            Retarget(parents, list);
        if (parentsSeen_.insert(&parent).second)
            NoteListed(parent, list, count);
        if (listed_[children_.IndexOfInstance(child)])
            return false;
        if (!parents.AcceptsReferenceTarget(list, &children_)) {
            LogLeftOut(parents, list);
            return false;
        }
        return !Failed(parent.SetValuesAt(list, count + 1, 1, &child, DataTypeCode::Reference));
    }

    /// A target that the file named, or that the reader gave an inverse, is kept; one from the base model gives way
    /// to the first element whose instances the list gets.
    static bool HasOwnTarget(ToEntityKx& parents, int32_t list)
    {
        ToEntityKx* target = parents.GetReferenceTarget(list, 1);
        return target && target->GetBaseEntity() != target;
    }

    /// Below another element, a list that is declared again leads to elements of the target that the elements above
    /// give it, and a reader of the saved file refuses one outside any of them: the children then go into the list as
    /// it is. One above may hold a wider target that a reader refused, so each is asked, not only the nearest.
    bool StraysFromAbove(const ToEntityKx& parents) const
    {
        int32_t steps = parents.GetStructure().EntityCount();
        for (const ToEntityKx* above = parents.GetLastSupertype(); above && IsApplicationElement(*above) && steps-- > 0;
             above = above->GetLastSupertype()) {
            const ToAttributeKx* held = above->FindStoredAttribute(level_.list);
            if (held && held->IsReference() && !held->targets().empty() &&
                !children_.DescendsFrom(held->targets().front()))
                return true;
        }
        return false;
    }

    /// Once for each element of parents.
    void LogLeftOut(ToEntityKx& parents, int32_t list)
    {
        if (!leftOut_.insert(&parents).second)
            return;
        log_.Write(ov::Format("\nThe instances of %s are not entered into %s.%s, which refers to %s.\n",
                              children_.GetInternalName().view(), parents.GetInternalName().view(),
                              parents.GetAttributeName(list).view(),
                              parents.GetReferenceTarget(list, 1)->GetInternalName().view()));
    }

    /// Such references would no longer suit their attribute, and be lost with the next save and load.
    bool ListsOthers(const ToEntityKx& parents, int32_t list) const
    {
        for (const auto& parent : parents.instances()) {
            for (int32_t position = parent->GetValueCountAt(list); position > 0; --position) {
                if (const ToInstKx* child = ReferenceAt(*parent, list, position); child && !child->IsKindOf(&children_))
                    return true;
            }
        }
        return false;
    }

    /// In the elements below the parents as well, which hold a copy of the list.
    void Retarget(ToEntityKx& parents, int32_t list)
    {
        const AttributeShape shape = parents.GetAttributeByIndex(list)->shape();
        std::vector<ToEntityKx*> holders = parents.HeirsOf(level_.list);
        std::erase_if(holders, [&](const ToEntityKx* heir) {
            return !heir->FindStoredAttribute(level_.list)->Is(Inheritance::Inherited);
        });
        holders.push_back(&parents);
        for (ToEntityKx* holder : holders) {
            holder->SetReplaceAttributes(true);
            holder->AddReferenceAttribute(level_.list, &children_, shape);
            holder->SetReplaceAttributes(false);
        }
    }

    void NoteListed(const ToInstKx& parent, int32_t list, int32_t count)
    {
        for (int32_t position = 1; position <= count; ++position) {
            const ToInstKx* child = ReferenceAt(parent, list, position);
            if (child && child->IsOfEntity(&children_) && ParentOf(*child) == &parent)
                listed_[children_.IndexOfInstance(child)] = true;
        }
    }

    ToEntityKx& children_;
    const HierarchyLevel& level_;
    ToEntityKx& parentBase_;
    ReadLog& log_;
    int32_t parentAttribute_;
    bool retargeted_ = false;
    std::unordered_set<const ToInstKx*> parentsSeen_;
    /// The children that the file put into the list of their own parent, by their place in the entity: a set of
    /// pointers would cost a cache miss for each child of a large family.
    std::vector<bool> listed_;
    std::unordered_set<const ToEntityKx*> leftOut_;
};

} // namespace

int32_t LinkHierarchyLevel(ToStructureKx& model, const HierarchyLevel& level, ReadLog& log)
{
    ToEntityKx* parentBase = model.FindEntityByName(level.parentBase);
    if (!parentBase)
        return -1;
    // An element before those derived from it, as the inverse relations were given, so that the lists hold the
    // same children in the same order whichever element the file declares first.
    int32_t linked = 0;
    for (ToEntityKx* entity : ChildEntities(model, model.FindEntityByName(level.childBase)))
        linked += ChildLinker(*entity, level, *parentBase, log).LinkAll();
    return linked;
}

std::vector<NamingChild> ChildrenNaming(const ToInstKx& parent, WideView list)
{
    std::vector<NamingChild> children;
    const ToStructureKx& model = parent.GetModel();
    for (const HierarchyLevel& level : kHierarchy) {
        ToEntityKx* parentBase = model.FindEntityByName(level.parentBase);
        if (list != level.list || !parentBase || !parent.IsKindOf(parentBase))
            continue;
        for (const ToEntityKx* entity : ChildEntities(model, model.FindEntityByName(level.childBase))) {
            const int32_t attribute = entity->FindAttributeIndex(level.parent);
            for (const auto& child : entity->instances()) {
                const bool isReference = child->GetDataTypeAt(attribute) == DataTypeCode::Reference;
                if (isReference && child->ValueAt<ToInstKx*>(attribute, 1).value_or(nullptr) == &parent)
                    children.push_back({child.get(), attribute});
            }
        }
    }
    return children;
}

std::vector<ToEntityKx*> InHierarchyOrder(const ToStructureKx& model)
{
    std::vector<const ToEntityKx*> levels;
    for (const HierarchyLevel& level : kHierarchy)
        levels.push_back(model.FindEntityByName(level.childBase));
    const auto rank = [&](const ToEntityKx* entity) {
        return std::ranges::find_if(levels,
                                    [&](const ToEntityKx* child) { return child && entity->DescendsFrom(child); }) -
               levels.begin();
    };
    // Within a level, an element comes before those derived from it, so that a list takes the target that suits
    // both, whichever the file declares first.
    std::vector<std::pair<std::pair<ptrdiff_t, size_t>, ToEntityKx*>> ranked;
    for (const auto& entity : model.entities())
        ranked.push_back({{rank(entity.get()), entity->Ancestors().size()}, entity.get()});
    std::ranges::stable_sort(ranked, {}, [](const auto& entry) { return entry.first; });
    std::vector<ToEntityKx*> order;
    for (const auto& [rankAndDepth, entity] : ranked)
        order.push_back(entity);
    return order;
}

void LinkTestHierarchy(ToStructureKx& model, ReadLog& log)
{
    for (const HierarchyLevel& level : kHierarchy)
        LinkHierarchyLevel(model, level, log);
}

} // namespace Kestrix::atf
