/*
 * Hands attributes down the supertype chains of application elements; a chain ends at the first
 * entity of another schema. InheritFromParents treats whole chains from the top, so a parent has
 * its own inherited attributes before a child copies from it. PassToHeirs does the same for one
 * attribute of one entity. Aliases are recorded last in both, since only attributes already marked
 * as inherited get one.
 */
#include "atf/Inheritance.h"

#include "model/NameMapCache.h"
#include "model/Structure.h"

#include <unordered_set>

namespace Kestrix::atf {
namespace {

using ov::qkt::EqualsNoCase;

/// The nearest application element above the entity that holds the attribute, and that one's attribute.
const ToAttributeKx* HeldAbove(const ToEntityKx& entity, WideView name)
{
    // A chain longer than the model would be a cycle.
    int32_t steps = entity.GetStructure().EntityCount();
    for (const ToEntityKx* holder = entity.GetLastSupertype(); holder && IsApplicationElement(*holder) && steps-- > 0;
         holder = holder->GetLastSupertype()) {
        if (const ToAttributeKx* attribute = holder->FindStoredAttribute(name))
            return attribute;
    }
    return nullptr;
}

WideView WrittenName(const ToAttributeKx& attribute)
{
    return attribute.GetBaseName().empty() ? attribute.name().view() : attribute.GetBaseName().view();
}

void RecordInheritedAliases(ToEntityKx& entity)
{
    ToNameMapCacheKx& names = entity.GetStructure().GetNameMapCache();
    for (const auto& attribute : entity.attributes()) {
        const WideView alias = WrittenName(*attribute);
        // Each call goes through the whole attribute list, so an alias that an earlier call mapped
        // is skipped here.
        if (attribute->Is(Inheritance::Inherited) && !EqualsNoCase(alias, attribute->name()) &&
            !names.HasAttributeAlias(entity, alias))
            names.CreateAttributeMapInstance(entity, alias, attribute->name());
    }
}

void InheritFromParent(ToEntityKx& entity, IdAttributes& idAttributes)
{
    ToEntityKx* parent = entity.GetLastSupertype();
    if (!parent || !IsApplicationElement(*parent))
        return;
    // The element's own attributes stay what they were declared as, also where they take the place of a copy.
    std::vector<std::pair<ToAttributeKx*, Inheritance>> own;
    // These pointers are used again after the copying, so InheritAttributes must keep the
    // attribute objects alive.
    for (const auto& attribute : entity.attributes())
        own.emplace_back(attribute.get(), attribute->Get<Inheritance>());
    entity.InheritAttributes(*parent, parent->AttributeCount());
    for (const auto& [attribute, inheritance] : own)
        attribute->Set(inheritance);
    RecordInheritedAliases(entity);
    // An id that the element already has stays. As the parent was handled before, its entry may
    // itself come from further up.
    if (const auto id = idAttributes.find(parent); id != idAttributes.end())
        idAttributes.try_emplace(&entity, id->second);
}

} // namespace

bool IsApplicationElement(const ToEntityKx& entity)
{
    // The base model's entities are made under a schema name of their own.
    return entity.GetSchemaName().view() == entity.GetStructure().GetSchemaName().view();
}

const ToAttributeKx* ClaimedAbove(const ToEntityKx& entity, WideView name)
{
    const ToAttributeKx* above = HeldAbove(entity, name);
    // An attribute named `a` but written as `b` claims `a`; one written as `a` or `A` gives null.
    return above && !EqualsNoCase(WrittenName(*above), name) ? above : nullptr;
}

void InheritFromParents(ToStructureKx& model, IdAttributes& idAttributes)
{
    std::unordered_set<const ToEntityKx*> done;
    std::vector<ToEntityKx*> line;
    for (const auto& entity : model.entities()) {
        // With C below B below A and C met first, the line is C, B, A and is emptied from A. The
        // set ends a later walk at an element already handled, and a cycle too.
        for (ToEntityKx* next = entity.get(); next && IsApplicationElement(*next) && done.insert(next).second;
             next = next->GetLastSupertype())
            line.push_back(next);
        for (; !line.empty(); line.pop_back())
            InheritFromParent(*line.back(), idAttributes);
    }
}

void PassToHeirs(ToEntityKx& entity, WideView name)
{
    ToAttributeKx* attribute = entity.FindStoredAttribute(name);
    if (!attribute || !IsApplicationElement(entity))
        return;
    for (ToEntityKx* heir : entity.Descendants()) {
        // Where the add fails, the heir gets neither the mark nor an alias.
        if (IsApplicationElement(*heir) && !Failed(heir->AddAttribute(*attribute))) {
            heir->FindStoredAttribute(name)->Set(Inheritance::Inherited);
            RecordInheritedAliases(*heir);
        }
    }
}

} // namespace Kestrix::atf
