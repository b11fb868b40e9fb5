/*
 * Completes a model whose references have been read. FinishAtfReferences first removes what points
 * to undefined entities, then pairs each remaining relation with its inverse where the base model
 * or the test hierarchy gives one. LinkTestHierarchy works on instances instead: from the parent
 * that a child names, it fills the child lists of the parents, level by level.
 */
#include "atf/ReadPasses.h"

#include "atf/ElementMapping.h"
#include "atf/ReadLog.h"
#include "instances/Instance.h"
#include "model/BaseNames.h"
#include "model/Structure.h"
#include "qkt/Format.h"

#include <unordered_set>

namespace Kestrix::atf {
namespace {

// Each row holds the base entity of the parents, their list of children, the base entity of the
// children, and the attribute by which a child names its parent. Local columns have two rows,
// since they can lie under a quantity and under a submatrix.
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

void RemoveReferencesToPlaceholders(ToEntityKx& entity)
{
    // Goes from the last attribute to the first, because erasing one moves those behind it: after
    // erasing 3 of 5, the old 4 is the new 3, and has been looked at already.
    for (int32_t index = entity.AttributeCount(); index >= 1; --index) {
        const ToEntityKx* target = entity.GetReferenceTarget(index, 1);
        if (target && IsPlaceholder(*target))
            entity.EraseAttribute(entity.GetAttributeName(index));
    }
}

/// The base model names no inverse for the way up the test hierarchy.
StringBase InverseNameOf(ToEntityKx& entity, const StringBase& relation)
{
    // The entity must have a supertype; CompleteInverseReferences passes over those without.
    const StringBase declared = entity.GetLastSupertype()->GetInverseNameByName(relation);
    if (!declared.empty())
        return declared;
    const ToStructureKx& model = entity.GetStructure();
    // So test on an entity derived from aomeasurement gives children, while the same relation on
    // any other entity gives an empty name, at which CompleteInverse stops.
    const bool leadsUp = entity.IsKindOf(model.FindEntityByName(u"aosubtest"))
                             ? relation == u"parent_test"
                             : relation == u"test" && entity.IsKindOf(model.FindEntityByName(u"aomeasurement"));
    return leadsUp ? u"children" : u"";
}

void AddInverse(ToEntityKx& target, WideView name, const ToEntityKx& baseTarget, const ToAttributeKx& relation)
{
    // The inverse takes its shape and relation kind from the attribute of that name on the base
    // target. Without one it becomes a sequence of unspecified kind.
    const ToAttributeKx* pattern = baseTarget.FindStoredAttribute(name);
    AttributeShape shape = pattern ? pattern->shape() : AttributeShape::Sequence(0);
    shape.max = shape.max == -1 ? 0 : shape.max;
    if (Failed(target.AddReferenceAttribute(name, &relation.owner(), shape)))
        return;
    ToAttributeKx& inverse = *target.FindStoredAttribute(name);
    inverse.Set(pattern ? pattern->Get<RelationKind>() : RelationKind::Unspecified);
    inverse.Set(Inheritance::Redeclared);
    target.SetInverseAttribute(name, relation.name());
}

void CompleteInverse(const ToAttributeKx& relation)
{
    ToEntityKx& entity = relation.owner();
    ToEntityKx* target = relation.GetReferenceTargetByIndex(1);
    ToEntityKx* baseTarget = entity.GetLastSupertype()->GetReferenceTargetByName(relation.name(), 1);
    // Attributes that refer to nothing, or that the supertype does not know as references, end
    // here.
    if (!target || !baseTarget || relation.name() == names::kInstanceAttributes)
        return;
    const StringBase inverse = InverseNameOf(entity, relation.name());
    if (inverse.empty())
        return;
    // An attribute that the target already has is kept as it is, and only this side of the pair is
    // entered. A new one is added only to a target derived from the one that the base relation
    // names.
    if (!target->HasAttribute(inverse)) {
        if (!target->IsKindOf(baseTarget))
            return;
        AddInverse(*target, inverse, *baseTarget, relation);
    }
    entity.SetInverseAttribute(relation.name(), inverse);
}

/// Enters the instances of one entity into their parents' lists, reading each list only once.
class ChildLinker {
public:
    // Keeps references to its arguments, so it must not outlive the level it is given. The index
    // of the parent attribute is looked up once, for all children.
    ChildLinker(ToEntityKx& children, const HierarchyLevel& level, ToEntityKx& parentBase)
        : children_(children), level_(level), parentBase_(parentBase),
          parentAttribute_(children.FindAttributeIndex(level.parent))
    {}

    int32_t LinkAll()
    {
        int32_t linked = 0;
        for (const auto& child : children_.instances()) {
            ToInstKx* parent = ParentOf(*child);
            // A child may name a parent from another branch of the model; it is then left alone
            // and not counted.
            if (parent && parent->IsKindOf(&parentBase_) && Link(*parent, child.get()))
                ++linked;
        }
        return linked;
    }

private:
    ToInstKx* ParentOf(const ToInstKx& child) const { return ReferenceAt(child, parentAttribute_, 1); }

    static ToInstKx* ReferenceAt(const ToInstKx& instance, int32_t attribute, int32_t position)
    {
        // The type is asked first, so that an attribute holding anything but references gives null
        // instead of being read as one.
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
        // Only an empty list is pointed at the children's entity, so no listed value loses its
        // type. The exchange stands last in the condition, so the flag is set only when the change
        // is made, and that happens once for each linker.
        if (count == 0 && parent.GetEntity().GetReferenceTarget(list, 1) != &children_ &&
            !std::exchange(retargeted_, true))
            Retarget(parent.GetEntity(), list);
        // The list is read at the first child of each parent, before this linker appends to it.
        // Reading it for every child would make the work grow with the square of the list's
        // length.
        if (parentsSeen_.insert(&parent).second)
            NoteListed(parent, list, count);
        // With A and B listed, A is passed over and a new child C goes to position 3. Children
        // appended here need not be noted, since LinkAll meets each child once.
        return !listed_.contains(child) &&
               !Failed(parent.SetValuesAt(list, count + 1, 1, &child, DataTypeCode::Reference));
    }

    void Retarget(ToEntityKx& parents, int32_t list)
    {
        // Replacing is switched on for this one call, since the list already exists under the same
        // name; its shape is carried over.
        parents.SetReplaceAttributes(true);
        parents.AddReferenceAttribute(level_.list, &children_, parents.GetAttributeByIndex(list)->shape());
        parents.SetReplaceAttributes(false);
    }

    void NoteListed(const ToInstKx& parent, int32_t list, int32_t count)
    {
        for (int32_t position = 1; position <= count; ++position) {
            const ToInstKx* child = ReferenceAt(parent, list, position);
            // Counts only children of this entity that name this parent themselves. One that is
            // listed here but names another parent is still entered into the list of the parent it
            // names.
            if (child && child->IsOfEntity(&children_) && ParentOf(*child) == &parent)
                listed_.insert(child);
        }
    }

    ToEntityKx& children_;
    const HierarchyLevel& level_;
    ToEntityKx& parentBase_;
    int32_t parentAttribute_;
    bool retargeted_ = false;
    std::unordered_set<const ToInstKx*> parentsSeen_;
    /// The children that the file put into the list of their own parent.
    std::unordered_set<const ToInstKx*> listed_;
};

} // namespace

void RemoveUndefinedReferences(ToStructureKx& model, ReadLog& log)
{
    // The attributes go first, so that none is left with a target that the second loop has
    // removed.
    for (const auto& entity : model.entities())
        RemoveReferencesToPlaceholders(*entity);
    // Backwards again, since removing an entity moves the later ones down. The name is logged
    // before the entity is gone.
    for (int32_t index = model.EntityCount(); index >= 1; --index) {
        ToEntityKx* entity = model.GetEntityByIndex(index);
        if (!IsPlaceholder(*entity))
            continue;
        log.Write(ov::Format("Removing references of undefined entity: %s\n", entity->GetInternalName().view()));
        model.RemoveEntity(entity);
    }
}

void CompleteInverseReferences(ToStructureKx& model, const IdAttributes& idAttributes)
{
    for (const auto& entity : model.entities()) {
        if (!idAttributes.contains(entity.get()) || !entity->GetLastSupertype())
            continue;
        // By index, since an entity that refers to itself gains attributes on the way.
        for (int32_t index = 1; index <= entity->AttributeCount(); ++index)
            CompleteInverse(*entity->GetAttributeByIndex(index));
    }
}

void FinishAtfReferences(ToStructureKx& model, ReadLog& log, const IdAttributes& idAttributes)
{
    // Undefined entities must be gone before inverses are made, or a placeholder could be taken
    // for the target of a pair.
    RemoveUndefinedReferences(model, log);
    CompleteInverseReferences(model, idAttributes);
}

int32_t LinkHierarchyLevel(ToStructureKx& model, const HierarchyLevel& level)
{
    ToEntityKx* parentBase = model.FindEntityByName(level.parentBase);
    // Answers -1 where the model has no such parent entity, which differs from 0, where nothing
    // needed linking.
    if (!parentBase)
        return -1;
    ToEntityKx* childBase = model.FindEntityByName(level.childBase);
    int32_t linked = 0;
    for (const auto& entity : model.entities()) {
        // A linker for each entity with instances, since the parents' lists are matched against
        // one entity of children at a time.
        if (!entity->instances().empty() && entity->IsKindOf(childBase))
            linked += ChildLinker(*entity, level, *parentBase).LinkAll();
    }
    return linked;
}

void LinkTestHierarchy(ToStructureKx& model)
{
    for (const HierarchyLevel& level : kHierarchy)
        LinkHierarchyLevel(model, level);
}

} // namespace Kestrix::atf
