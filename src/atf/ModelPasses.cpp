#include "atf/ModelPasses.h"

#include "atf/ElementMapping.h"
#include "atf/Hierarchy.h"
#include "atf/Inheritance.h"
#include "atf/ReadLog.h"
#include "instances/Instance.h"
#include "model/BaseNames.h"
#include "model/NameMapCache.h"
#include "model/Structure.h"
#include "qkt/Format.h"

namespace Kestrix::atf {
namespace {

void RemoveReferencesToPlaceholders(ToEntityKx& entity)
{
    entity.EraseAttributesIf([](const ToAttributeKx& attribute) {
        const ToEntityKx* target = attribute.GetReferenceTargetByIndex(1);
        return target && IsPlaceholder(*target);
    });
}

/// The base model names no inverse for the way up the test hierarchy.
StringBase InverseNameOf(ToEntityKx& entity, const StringBase& relation)
{
    const StringBase declared = entity.GetLastSupertype()->GetInverseNameByName(relation);
    if (!declared.empty())
        return declared;
    const ToStructureKx& model = entity.GetStructure();
    const bool leadsUp = entity.IsKindOf(model.FindEntityByName(u"aosubtest"))
                             ? relation == u"parent_test"
                             : relation == u"test" && entity.IsKindOf(model.FindEntityByName(u"aomeasurement"));
    return leadsUp ? u"children" : u"";
}

/// The shape and kind of an added inverse, after the base model's.
struct InversePattern {
    AttributeShape shape;
    RelationKind kind;
};

InversePattern PatternOf(const ToEntityKx& baseTarget, WideView name)
{
    const ToAttributeKx* pattern = baseTarget.FindStoredAttribute(name);
    AttributeShape shape = pattern ? pattern->shape() : AttributeShape::Sequence(0);
    shape.max = shape.max == -1 ? 0 : shape.max;
    return {shape, pattern ? pattern->Get<RelationKind>() : RelationKind::Unspecified};
}

void AddInverse(ToEntityKx& target, WideView name, const ToEntityKx& baseTarget, const ToAttributeKx& relation)
{
    const InversePattern pattern = PatternOf(baseTarget, name);
    if (Failed(target.AddReferenceAttribute(name, &relation.owner(), pattern.shape)))
        return;
    ToAttributeKx& inverse = *target.FindStoredAttribute(name);
    inverse.Set(pattern.kind);
    inverse.Set(Inheritance::Redeclared);
    target.SetInverseAttribute(name, relation.name());
    PassToHeirs(target, name);
}

/// An inverse on the target comes down to every element below it as well, where an attribute of its own of that name
/// would be hidden by it.
bool NameIsFree(const ToEntityKx& target, const StringBase& inverse, const ToAttributeKx& relation, ReadLog& log)
{
    const std::vector<ToEntityKx*> below = target.Descendants();
    const auto holder =
        std::ranges::find_if(below, [&](const ToEntityKx* entity) { return entity->HasAttribute(inverse); });
    if (holder == below.end())
        return true;
    log.Write(ov::Format("\nNo inverse %s of %s.%s is added to %s: %s has an attribute of that name.\n", inverse.view(),
                         relation.owner().GetInternalName().view(), relation.name().view(),
                         target.GetInternalName().view(), (*holder)->GetInternalName().view()));
    return false;
}

void CompleteInverse(const ToAttributeKx& relation, ReadLog& log)
{
    ToEntityKx& entity = relation.owner();
    ToEntityKx* target = relation.GetReferenceTargetByIndex(1);
    ToEntityKx* baseTarget = entity.GetLastSupertype()->GetReferenceTargetByName(relation.name(), 1);
    if (!target || !baseTarget || relation.name() == names::kInstanceAttributes)
        return;
    const StringBase inverse = InverseNameOf(entity, relation.name());
    if (inverse.empty())
        return;
    if (!target->HasAttribute(inverse)) {
        if (!target->IsKindOf(baseTarget) || !NameIsFree(*target, inverse, relation, log))
            return;
        AddInverse(*target, inverse, *baseTarget, relation);
    } else if (!target->AcceptsReferenceTargetByName(inverse, &entity)) {
        // The file declared that side for other elements, and it keeps its target.
        return;
    }
    entity.SetInverseAttribute(relation.name(), inverse);
}

/// The elements that the entity's instances found through a relation to a base entity, each once, in the order found.
std::vector<ToEntityKx*> ElementsFound(const ToEntityKx& entity, int32_t relation, const BaseEntities& baseEntities)
{
    std::vector<ToEntityKx*> found;
    for (const auto& instance : entity.instances()) {
        for (int32_t position = instance->GetValueCountAt(relation); position > 0; --position) {
            const ToInstKx* target = instance->ValueAt<ToInstKx*>(relation, position).value_or(nullptr);
            ToEntityKx* element = target ? &target->GetEntity() : nullptr;
            if (element && !baseEntities.contains(element) && std::ranges::find(found, element) == found.end())
                found.push_back(element);
        }
    }
    return found;
}

void CompleteInverseOfBaseTarget(ToEntityKx& entity, int32_t index, const BaseEntities& baseEntities, ReadLog& log)
{
    const ToAttributeKx& relation = *entity.GetAttributeByIndex(index);
    const ToEntityKx* target = relation.GetReferenceTargetByIndex(1);
    if (!relation.IsReference() || !target || !baseEntities.contains(target) ||
        relation.name() == names::kInstanceAttributes)
        return;
    const ToEntityKx* baseTarget = entity.GetLastSupertype()->GetReferenceTargetByName(relation.name(), 1);
    const StringBase inverse = baseTarget ? InverseNameOf(entity, relation.name()) : StringBase();
    if (inverse.empty())
        return;
    for (ToEntityKx* element : ElementsFound(entity, index, baseEntities)) {
        if (!element->HasAttribute(inverse) && element->DescendsFrom(baseTarget) &&
            NameIsFree(*element, inverse, relation, log))
            AddInverse(*element, inverse, *baseTarget, relation);
    }
}

/// The relation of the inverse's target that `CompleteInverse` would give the inverse as its other side, with the
/// target of its base relation. The inverse names that the store holds are not asked: not every reader sets them.
std::pair<const ToAttributeKx*, const ToEntityKx*> ForwardOf(const ToAttributeKx& inverse)
{
    ToEntityKx* source = inverse.GetReferenceTargetByIndex(1);
    const ToEntityKx& target = inverse.owner();
    const ToEntityKx* parent = source ? source->GetLastSupertype() : nullptr;
    if (!parent)
        return {};
    for (const auto& relation : source->attributes()) {
        if (!relation->IsReference() || relation.get() == &inverse ||
            relation->GetReferenceTargetByIndex(1) != &target || relation->name() == names::kInstanceAttributes)
            continue;
        const ToEntityKx* baseTarget = parent->GetReferenceTargetByName(relation->name(), 1);
        if (baseTarget && target.DescendsFrom(baseTarget) &&
            InverseNameOf(*source, relation->name()).view() == inverse.name().view())
            return {relation.get(), baseTarget};
    }
    return {};
}

/// Whether the attribute is the relation's other side as `CompleteInverse` would add it, where its source has an id.
bool WouldBeAdded(const ToAttributeKx& inverse)
{
    if (!inverse.IsReference() || !inverse.Is(Inheritance::Redeclared))
        return false;
    const auto [forward, baseTarget] = ForwardOf(inverse);
    if (!forward)
        return false;
    // The file carries no kinds of relations: only the shape tells one that the reader adds from one declared.
    const InversePattern pattern = PatternOf(*baseTarget, inverse.name());
    const std::vector<ToEntityKx*> below = inverse.owner().Descendants();
    return inverse.IsAggregate() == pattern.shape.aggregate && std::ranges::none_of(below, [&](const ToEntityKx* heir) {
               const ToAttributeKx* namesake = heir->FindStoredAttribute(inverse.name());
               return namesake && !namesake->Is(Inheritance::Inherited);
           });
}

} // namespace

bool IsAddedInverse(const ToAttributeKx& inverse)
{
    // One that the pass added has no name of the file's. Either side of a relation could be added from the other, and
    // the one that was stays the one that is.
    const auto added = [](const ToAttributeKx& attribute) {
        ToEntityKx& owner = attribute.owner();
        const StringBase& alias = owner.GetStructure().GetNameMapCache().LookupAttributeName(
            owner, attribute.name(), NameDirection::NameToAlias);
        return attribute.GetBaseName().empty() && alias.view() == attribute.name().view() && WouldBeAdded(attribute);
    };
    if (!added(inverse))
        return false;
    const ToAttributeKx& forward = *ForwardOf(inverse).first;
    const auto position = [](const ToAttributeKx& attribute) {
        const ToEntityKx& owner = attribute.owner();
        return std::pair(owner.GetStructure().IndexOfEntity(&owner), owner.FindAttributeIndex(attribute.name()));
    };
    return !added(forward) || position(forward) < position(inverse);
}

void RemoveUndefinedReferences(ToStructureKx& model, ReadLog& log, const PlaceholderUses& uses)
{
    for (const auto& entity : model.entities())
        RemoveReferencesToPlaceholders(*entity);
    std::vector<ToEntityKx*> placeholders;
    for (int32_t index = model.EntityCount(); index >= 1; --index) {
        ToEntityKx* entity = model.GetEntityByIndex(index);
        if (!IsPlaceholder(*entity))
            continue;
        placeholders.push_back(entity);
        const StringBase& name = entity->GetInternalName();
        if (const auto use = uses.find(entity); use != uses.end())
            log.Write(
                ov::Format("\nRemoving references of undefined entity: %s\n  named by %s\n", name.view(), use->second));
        else
            log.Write(ov::Format("Removing references of undefined entity: %s\n", name.view()));
    }
    model.RemoveEntities(placeholders);
}

void CompleteInverseReferences(ToStructureKx& model, const IdAttributes& idAttributes, ReadLog& log)
{
    for (ToEntityKx* entity : InHierarchyOrder(model)) {
        if (!idAttributes.contains(entity) || !entity->GetLastSupertype())
            continue;
        // By index, since an entity that refers to itself gains attributes on the way.
        for (int32_t index = 1; index <= entity->AttributeCount(); ++index)
            CompleteInverse(*entity->GetAttributeByIndex(index), log);
    }
}

void FinishAtfReferences(ToStructureKx& model, ReadLog& log, const IdAttributes& idAttributes)
{
    RemoveUndefinedReferences(model, log);
    CompleteInverseReferences(model, idAttributes, log);
}

void CompleteInversesOfBaseTargets(ToStructureKx& model, const IdAttributes& idAttributes,
                                   const BaseEntities& baseEntities, ReadLog& log)
{
    for (ToEntityKx* entity : InHierarchyOrder(model)) {
        if (!idAttributes.contains(entity) || !entity->GetLastSupertype())
            continue;
        // By index, since an element may be found as its own instances' parent, and gain an attribute on the way.
        for (int32_t index = 1; index <= entity->AttributeCount(); ++index)
            CompleteInverseOfBaseTarget(*entity, index, baseEntities, log);
    }
}

} // namespace Kestrix::atf
