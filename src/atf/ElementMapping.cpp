/*
 * Turns the element and attribute declarations of an ATF file into entities, attributes and name
 * map instances of a model. An element goes through PrepareAtfEntityMapping first, which links it
 * to its base and creates its name map; AddAtfAttribute relies on both. A reference may name an
 * element before its declaration: FindOrCreateAtfEntity then puts a marked placeholder in the
 * model, and the later declaration claims that same entity. An attribute derived from a base
 * attribute is stored under the base name, with the declared name as its alias.
 */
#include "atf/ElementMapping.h"

#include "atf/Inheritance.h"
#include "instances/Instance.h"
#include "model/BaseNames.h"
#include "model/NameMapCache.h"
#include "model/Structure.h"

namespace Kestrix::atf {
namespace {

using ov::qkt::EqualsNoCase;

/// There is one top level of tests; an element that asks for it again becomes a level below.
ToEntityKx* FindBase(ToStructureKx& model, WideView name)
{
    ToEntityKx* base = model.FindEntityByName(name);
    // The first element that asks for aotest finds it without subtypes and gets it; the second
    // finds one there and gets aosubtest. If the model has no aosubtest, the result is null and
    // the second element is refused.
    const bool topLevelIsTaken = base && base->SubtypeCount() > 0 && EqualsNoCase(name, u"aotest");
    return topLevelIsTaken ? model.FindEntityByName(u"aosubtest") : base;
}

ToEntityKx* ClaimEntity(ToStructureKx& model, WideView name, ToEntityKx& base)
{
    ToEntityKx* entity = model.FindEntityByName(name);
    if (!entity)
        return model.CreateEntity(name, 0);
    // The second test stops a circle before it is linked: with B already derived from the
    // placeholder A, a declaration of A from B ends here.
    if (!IsPlaceholder(*entity) || base.IsKindOf(entity))
        return nullptr;
    // The entity itself is kept, so reference attributes that already target the placeholder stay
    // valid.
    entity->EraseAttribute(names::kPlaceholderMark);
    // The elements keep the order of their declarations, not of the references that named them first, so that a
    // file saved again lists them as it did.
    model.MoveEntityToEnd(*entity);
    return entity;
}

void AddImplicitAttributes(ToEntityKx& entity, WideView baseName)
{
    const ToStructureKx& model = entity.GetStructure();
    entity.AddReferenceAttribute(names::kInstanceAttributes, model.FindEntityByName(u"instance_attribute"),
                                 AttributeShape::Sequence(0));
    entity.SetAttributeProperty(names::kInstanceAttributes, RelationKind::Child);
    if (!EqualsNoCase(baseName, names::kLocalColumn))
        return;
    // An element asked for from the local column holds its values from the start. When the file
    // declares them too, AddAtfAttribute finds them present and records just the alias.
    entity.AddReferenceAttribute(names::kValues, model.FindEntityByName(names::kValueSequence),
                                 AttributeShape::Optional());
    entity.SetAttributeBaseNameByName(names::kValues, names::kValues);
    entity.SetAttributeProperty(names::kValues, Inheritance::Redeclared);
}

cErrCodeKx CreateAttribute(ToEntityKx& entity, WideView name, const AttributeDeclaration& declaration,
                           const ToAttributeKx* base)
{
    // A maximum other than 1 makes the attribute multi-valued: min 0 and max 1 give {false, 0, 1},
    // min 0 and max 5 give {true, 0, 5}.
    const AttributeShape shape{declaration.max != 1, declaration.min, declaration.max};
    // A string over an enumerated base attribute shares the base's enumeration; without such a
    // base it is added as a plain string below.
    if (declaration.type == DataTypeCode::String && base && base->enumeration())
        return entity.AddEnumAttribute(name, base->enumeration(), shape);
    // The target may be declared further down, in which case this leaves a placeholder for it. A
    // reference without a target name is added by its type alone.
    if (declaration.type == DataTypeCode::Reference && !declaration.targetName.empty()) {
        ToEntityKx& target = FindOrCreateAtfEntity(entity.GetStructure(), declaration.targetName);
        return entity.AddReferenceAttribute(name, &target, shape);
    }
    return entity.AddAttributeOfType(name, declaration.type, shape);
}

cErrCodeKx RecordAlias(ToEntityKx& entity, WideView name, WideView alias)
{
    ToStructureKx& model = entity.GetStructure();
    entity.SetAttributeBaseNameByName(name, alias);
    // PrepareAtfEntityMapping creates the name map under the entity's own name, so the internal
    // name serves as the alias here.
    if (!FindAtfNameMapInstance(model, entity.GetInternalName()))
        return cErrCodeKx::InvalidInstance;
    return model.GetNameMapCache().CreateAttributeMapInstance(entity, alias, name);
}

ToEntityKx* FindEntityByAlias(ToStructureKx& model, const StringBase& alias)
{
    return model.FindEntityByName(model.GetNameMapCache().LookupEntityName(alias, NameDirection::AliasToName));
}

} // namespace

ToEntityKx& FindOrCreateAtfEntity(ToStructureKx& model, WideView name)
{
    if (ToEntityKx* entity = model.FindEntityByName(name))
        return *entity;
    ToEntityKx* placeholder = model.CreateEntity(name, 0);
    if (!placeholder)
        throw cErrCodeKx::EntityNotFound;
    // The lack of a base alone does not tell a placeholder, so it carries this mark until
    // ClaimEntity erases it.
    placeholder->AddAttributeOfType(names::kPlaceholderMark, DataTypeCode::Long, AttributeShape::Mandatory());
    return *placeholder;
}

bool IsPlaceholder(const ToEntityKx& entity)
{
    // A declared element has a base, and may call an attribute what it likes.
    return entity.SupertypeCount() == 0 && entity.HasAttribute(names::kPlaceholderMark);
}

ToEntityKx* PrepareAtfEntityMapping(ToStructureKx& model, WideView baseName, WideView name)
{
    ToEntityKx* base = FindBase(model, baseName);
    ToEntityKx* entity = base ? ClaimEntity(model, name, *base) : nullptr;
    if (!entity)
        return nullptr;
    // Other steps read these links: IsPlaceholder counts supertypes, and FindBase counts the
    // subtypes of aotest to see whether it is taken.
    entity->AddSupertype(*base);
    base->AddSubtype(*entity);
    AddImplicitAttributes(*entity, baseName);

    ToInstKx* map = model.GetNameMapCache().CreateNameMapInstance(*entity, name);
    if (!map)
        return nullptr;
    // This keeps the name as the file asked for it: a second aotest element is recorded with
    // aotest although its supertype is aosubtest.
    map->SetStringValue(names::kBaseElementName, baseName);
    return entity;
}

const ToAttributeKx* FindInheritedAttribute(const ToEntityKx& base, WideView name)
{
    if (const ToAttributeKx* attribute = base.FindStoredAttribute(name))
        return attribute;
    // A file may declare a cycle; a chain longer than the model is one.
    int32_t steps = base.GetStructure().EntityCount();
    const ToEntityKx* holder = base.GetLastSupertype();
    // The climb ends at the first holder that is not an application element. With B derived from
    // A, an attribute that B lacks and A has gives null; if A lacks it too, the base element above
    // A is asked.
    for (; holder && IsApplicationElement(*holder) && steps-- > 0; holder = holder->GetLastSupertype()) {
        if (holder->HasAttribute(name))
            return nullptr;
    }
    return holder ? holder->FindStoredAttribute(name) : nullptr;
}

const ToAttributeKx* FindBaseAttribute(const ToEntityKx& entity, const AttributeDeclaration& declaration)
{
    const ToEntityKx* parent = entity.GetLastSupertype();
    if (!parent || declaration.baseName.empty())
        return nullptr;
    if (const ToAttributeKx* attribute = parent->FindStoredAttribute(declaration.baseName))
        return attribute;
    // One that an element further up declares under the same name reaches the parent once all are read, and stays
    // the base attribute where the element declares it again, as a save of such an element does.
    int32_t steps = entity.GetStructure().EntityCount();
    for (const ToEntityKx* holder = parent->GetLastSupertype();
         holder && IsApplicationElement(*holder) && IsApplicationElement(*parent) && steps-- > 0;
         holder = holder->GetLastSupertype()) {
        // The nearest holder decides. If it stores the base attribute under the alias Speed, a
        // declaration named speed derives from it, while one named Rate gets null and becomes an
        // attribute of its own.
        const ToAttributeKx* attribute = holder->FindStoredAttribute(declaration.baseName);
        const WideView written = attribute && !attribute->GetBaseName().empty() ? attribute->GetBaseName().view()
                                                                                : declaration.baseName.view();
        if (attribute)
            return EqualsNoCase(written, declaration.name) ? attribute : nullptr;
    }
    return nullptr;
}

// The result refers into the declaration, so it must not outlive it.
const StringBase& StoreNameOf(const ToEntityKx& entity, const AttributeDeclaration& declaration)
{
    return FindBaseAttribute(entity, declaration) ? declaration.baseName : declaration.name;
}

cErrCodeKx AddAtfAttribute(ToEntityKx& entity, const AttributeDeclaration& declaration)
{
    const ToEntityKx* baseEntity = entity.GetLastSupertype();
    if (!baseEntity)
        return cErrCodeKx::SupertypeNotFound;
    const StringBase& name = StoreNameOf(entity, declaration);
    if (entity.HasAttribute(name)) {
        if (baseEntity->GetInternalName() == names::kLocalColumn && name == names::kValues)
            RecordAlias(entity, name, declaration.name);
        return cErrCodeKx::AttributeExists;
    }

    const ToAttributeKx* base = FindBaseAttribute(entity, declaration);
    const cErrCodeKx code = CreateAttribute(entity, name, declaration, base);
    if (Failed(code) || !base)
        return code;
    // The attribute was just created under this name, so the lookup finds it. Its shape stays as
    // declared; a reference takes its relation kind from the base attribute.
    ToAttributeKx& attribute = *entity.FindStoredAttribute(name);
    attribute.Set(Inheritance::Redeclared);
    if (attribute.IsReference())
        attribute.Set(base->Get<RelationKind>());
    return RecordAlias(entity, name, declaration.name);
}

ToInstKx* FindAtfNameMapInstance(ToStructureKx& model, const StringBase& alias)
{
    // The alias is first translated to an entity name, as the cache finds name maps by entity.
    const ToEntityKx* entity = FindEntityByAlias(model, alias);
    return entity ? model.GetNameMapCache().FindNameMapInstance(*entity) : nullptr;
}

ToInstKx* CreateAtfInstanceByAlias(ToStructureKx& model, const StringBase& alias)
{
    ToEntityKx* entity = FindEntityByAlias(model, alias);
    return entity ? entity->CreateInstance() : nullptr;
}

StringBase TranslateAtfAttributeName(const ToEntityKx* entity, WideView name,
                                     ToBaseModelBuilderKx::Translation direction)
{
    if (!entity)
        return name;
    return ToBaseModelBuilderKx(entity->GetStructure()).TranslateAttributeName(entity, name, direction);
}

} // namespace Kestrix::atf
