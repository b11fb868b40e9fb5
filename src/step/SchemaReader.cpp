/*
 * Builds the model while the grammar reports the parts of a schema. Names and the description of a
 * type are gathered in members until the action that completes a declaration takes them and leaves
 * them empty for the next. Supertypes, subtypes and attributes go to the entity begun last, so
 * `BeginEntity` has to come before them. What depends on the whole schema, such as names used
 * before their declaration, the order of entities and the inheritance levels, waits for
 * `EndSchema`.
 */
#include "step/SchemaReader.h"

#include "model/Structure.h"
#include "qkt/LeadingInteger.h"
#include "step/Allowance.h"
#include "step/Inheritance.h"

#include <algorithm>
#include <utility>

namespace Kestrix::step {
namespace {

using ov::qkt::Atoi;
using ov::qkt::EqualsNoCase;

/// The keyword counts only without blanks around it, as in "ONEOF(a, b)".
SupertypeConstraint ConstraintOf(std::string_view token)
{
    // The position in the table is the enumerator's value, so both must keep the same order. A
    // token that is not found gives 0.
    const auto* found = std::ranges::find_if(kConstraintKeywords, [&](auto word) { return EqualsNoCase(word, token); });
    return static_cast<SupertypeConstraint>(found == std::end(kConstraintKeywords) ? 0 : found - kConstraintKeywords);
}

// Just the start of the token is compared, so text behind the keyword does not matter. The token
// must begin with one of the keywords, since no match would give a value past the table.
AggregateKind AggregateKindOf(std::string_view token)
{
    const auto* found = std::ranges::find_if(
        kAggregateKeywords, [&](auto word) { return EqualsNoCase(word, token.substr(0, word.size())); });
    return static_cast<AggregateKind>(found - kAggregateKeywords);
}

constexpr std::string_view kBadSupertypes = "\nSupertypes form a cycle or are nested too deeply.\n";
constexpr std::string_view kPastAllowance =
    "\nSupertypes and selects would make more attributes and references than a schema of this size may have.\n";

} // namespace

void SchemaReader::BeginSchema(std::string_view name)
{
    store_.SetSchemaName(StringBase(name));
}

void SchemaReader::EndSchema()
{
    log_.Write("\nExpress-File read successfully.\n");
    // One allowance serves both the resolution of types and the inheritance levels, so what the
    // first uses up is missing for the second.
    SchemaAllowance allowance(store_);
    if (!ResolveExpressTypes(store_, aggregateAliases_, allowance))
        log_.Stop(kPastAllowance);
    // The order shows in the instance numbers of stored files.
    const bool byName = EqualsNoCase(store_.GetSchemaName().view().substr(0, 2), u"GE");
    // The first two letters decide, in either case: a schema "geometry" is sorted by name.
    store_.SortEntities(byName ? EntityOrder::ByName : EntityOrder::ById);
    store_.LinkInverseAttributes();
    // `Stop` throws, so no case runs on into the next.
    switch (ComputeInheritanceLevels(store_, allowance).outcome) {
    case InheritanceOutcome::Complete:
        return;
    case InheritanceOutcome::Unordered:
        log_.Stop(kBadSupertypes);
    case InheritanceOutcome::PastAllowance:
        log_.Stop(kPastAllowance);
    }
}

void SchemaReader::AddSizedTypeName(std::string_view name)
{
    // Replaces the names gathered so far. `AddDefinedType` then stores these three behind the
    // type's own name.
    names_ = {StringBase(name), u"0", u"0"};
}

ToEntityKx& SchemaReader::EntityOrPlaceholder(WideView name)
{
    ToEntityKx* entity = store_.FindEntityByName(name);
    return entity ? *entity : *store_.CreateEntity(name, ToEntityKx::kPlaceholderId);
}

void SchemaReader::BeginEntity(std::string_view name)
{
    entity_ = &EntityOrPlaceholder(StringBase(name));
    // Ids count from 1 in the order of declaration, also for an entity that was a placeholder or
    // in the model before. The sort by id relies on them.
    entity_->SetId(++entityCount_);
    // Otherwise the attributes of this entity would still count as inverse ones after an entity
    // that ended with such.
    inverse_ = false;
}

void SchemaReader::MakeAbstract()
{
    entity_->SetAbstract(true);
}

void SchemaReader::AddSupertypes()
{
    // One more than the deepest supertype, where one not declared yet counts as 1. With supertypes
    // of depth 3 and of unknown depth the entity gets 4; without any it gets 1.
    int32_t depth = 1;
    for (const StringBase& name : std::exchange(names_, {})) {
        ToEntityKx& supertype = EntityOrPlaceholder(name);
        supertype.AddSubtype(*entity_);
        entity_->AddSupertype(supertype);
        const auto known = depths_.find(&supertype);
        depth = std::max(depth, (known == depths_.end() ? 1 : known->second) + 1);
    }
    // A chain declared from the top down stops where it passes the limit; the others are measured at the end.
    if (depth > kMaxInheritanceLevel)
        log_.Stop(kBadSupertypes);
    depths_[entity_] = depth;
}

void SchemaReader::AddSubtypes(std::string_view constraint)
{
    // Placeholders are made from the last name to the first, an order that the model keeps.
    std::vector<ToEntityKx*> subtypes(names_.size());
    // The vector still has the written order: for new names A, B and C, C is created first but
    // stays last.
    for (size_t index = names_.size(); index-- > 0;)
        subtypes[index] = &EntityOrPlaceholder(names_[index]);
    names_.clear();
    // They end up as written, also those that were linked before.
    entity_->PutSubtypesFirst(subtypes);
    if (const SupertypeConstraint kind = ConstraintOf(constraint); kind != SupertypeConstraint::None)
        entity_->SetSupertypeConstraint(kind);
}

void SchemaReader::SetNamedType(std::string_view name)
{
    // The name may prove to be a type or an enumeration; until `EndSchema` it is treated as an
    // entity.
    typing_.type = {DataTypeCode::Reference};
    typing_.target = StringBase(name);
}

void SchemaReader::SetSimpleType(std::string_view name, std::string_view precision)
{
    // `value()` throws for a name that is no built-in type, so the grammar may pass on no others.
    typing_.type = FindBuiltInType(StringBase(name), Atoi(precision)).value();
}

void SchemaReader::SetAggregate(std::string_view keyword, std::string_view min, std::string_view max)
{
    // Does not touch the type itself, so it may come before or after the call that sets it. A
    // later call replaces the shape.
    typing_.shape = AttributeShape::Sequence(Atoi(min), Atoi(max));
    typing_.aggregateKind = AggregateKindOf(keyword);
}

void SchemaReader::AddAttribute(std::string_view narrowName, Presence presence)
{
    const StringBase name(narrowName);
    const Typing typing = std::exchange(typing_, {});
    // Has to be asked before the attribute is added, as afterwards the name would be found in any
    // case. Replacing is switched on for this one addition.
    const bool redeclared = entity_->HasAttribute(name);
    entity_->SetReplaceAttributes(redeclared);
    if (typing.type.code == DataTypeCode::Reference)
        entity_->AddReferenceAttribute(name, &EntityOrPlaceholder(typing.target), typing.shape);
    else
        entity_->AddAttributeOfType(name, typing.type.code, typing.shape);
    entity_->SetReplaceAttributes(false);

    ToAttributeKx& attribute = *entity_->FindStoredAttribute(name);
    if (redeclared)
        attribute.Set(Inheritance::Redeclared);
    if (presence == Presence::Optional)
        attribute.Set(presence);
    if (inverse_)
        attribute.DeclareInverseOf(partner_);
    if (typing.shape.aggregate)
        attribute.Set(typing.aggregateKind);
    attribute.Set(typing.type.logical);
}

void SchemaReader::AddEnumeration(std::string_view name)
{
    IEnumKx& enumeration = *store_.CreateEnum(StringBase(name));
    for (const StringBase& item : std::exchange(names_, {}))
        enumeration.AddItemOptionalValue(item, nullptr);
}

void SchemaReader::AddDefinedType(std::string_view name, DefinedTypeKind kind)
{
    const int32_t entry = store_.AddDefinedType(kind);
    // The type's own name is the entry's first member, and the gathered names follow it.
    store_.AddDefinedTypeMember(entry, StringBase(name));
    for (const StringBase& member : std::exchange(names_, {}))
        store_.AddDefinedTypeMember(entry, member);
    // The bounds are kept apart under the entry's number, for `ResolveExpressTypes` to use at the
    // end.
    if (const Typing typing = std::exchange(typing_, {}); typing.shape.aggregate)
        aggregateAliases_.emplace(entry, Aggregate{typing.shape, typing.aggregateKind});
}

} // namespace Kestrix::step
