/*
 * Gives attributes their real types once a schema's defined types are known. Until then such an
 * attribute refers to a placeholder entity that bears the type's name. ResolveExpressTypes first
 * follows each of these names through its aliases to a Resolution, and then has Apply rebuild the
 * attributes that refer to the placeholder. ResolveReferenceTargets comes last: it turns
 * references whose target bears the name of an enumeration into enumeration attributes, and
 * removes placeholders that are no longer needed.
 */
#include "step/TypeResolution.h"

#include "model/Structure.h"
#include "step/Allowance.h"
#include "step/SimpleTypes.h"

#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Kestrix::step {
namespace {

// Also ends the walk through defined types that name each other in a circle.
constexpr int kMaxAliasSteps = 5;

/// At most one of the first three is given.
struct Resolution {
    // If this, the enumeration and the targets are all empty, Apply leaves the attribute's type as
    // it is.
    std::optional<SimpleType> simple;
    IEnumKx* enumeration = nullptr;
    std::vector<ToEntityKx*> targets;
    /// The defined type that lists the targets, if it is a select.
    int32_t select = 0;
    // Points into the caller's AggregateAliases, which must outlive the resolution.
    const Aggregate* aggregate = nullptr;
};

bool IsPlaceholder(const ToEntityKx& entity)
{
    return entity.GetId() == ToEntityKx::kPlaceholderId;
}

/// The defined type for which the entity stands in, or 0.
int32_t DefinedTypeBehind(const ToEntityKx& entity)
{
    return IsPlaceholder(entity) ? entity.GetStructure().FindDefinedType(entity.GetInternalName()) : 0;
}

/// The entities that the words from the second up to `lastWord` name, each once.
std::vector<ToEntityKx*> Members(const ToStructureKx& store, int32_t entry, int32_t lastWord)
{
    std::vector<ToEntityKx*> members;
    std::unordered_set<const ToEntityKx*> named;
    for (int32_t word = kBaseWord; word <= lastWord; ++word) {
        ToEntityKx* entity = store.FindEntityByName(store.GetDefinedTypeMember(entry, word));
        // A placeholder for another defined type is not a real entity and is left out. The set
        // drops repeated names, while the vector keeps the order in which they were first given.
        if (entity && DefinedTypeBehind(*entity) == 0 && named.insert(entity).second)
            members.push_back(entity);
    }
    return members;
}

Resolution ResolveSelect(const ToStructureKx& store, int32_t entry, std::optional<DataTypeCode> conventional)
{
    int32_t words = 0;
    store.DefinedTypeCount(entry, &words);
    Resolution resolution;
    resolution.targets = Members(store, entry, words);
    resolution.select = entry;
    // This is how the schema writer declares an attribute without a type.
    if (resolution.targets.empty() && conventional == DataTypeCode::Unknown)
        resolution.simple.emplace();
    return resolution;
}

Resolution ResolveAlias(const ToStructureKx& store, int32_t entry, std::optional<DataTypeCode> conventional)
{
    const StringBase base = store.GetDefinedTypeMember(entry, kBaseWord);
    Resolution resolution;
    resolution.simple = FindBuiltInType(base);
    // A conventional name met on the way goes before one in the base word, and either goes before
    // the built-in type.
    if (const auto code = conventional ? conventional : FindConventionalType(base)) {
        // Where the codes agree, the built-in type is kept for its logical kind: T_SHORT over
        // BOOLEAN stays a Boolean, while T_SHORT over INTEGER replaces Long with a plain Short.
        if (!resolution.simple || resolution.simple->code != code)
            resolution.simple = {*code};
    }
    if (!resolution.simple)
        resolution.enumeration = store.FindEnum(base);
    // Only the base word is looked at, so there is at most one target.
    if (!resolution.simple && !resolution.enumeration)
        resolution.targets = Members(store, entry, kBaseWord);
    return resolution;
}

/// The end of the chain of second words decides, but the first conventional name on the way gives the data type, and
/// the first aggregate the bounds.
Resolution Resolve(const ToStructureKx& store, int32_t entry, const AggregateAliases& aggregates)
{
    std::optional<DataTypeCode> conventional;
    const Aggregate* aggregate = nullptr;
    for (int steps = 0;; ++steps) {
        if (!aggregate && aggregates.contains(entry))
            aggregate = &aggregates.at(entry);
        if (!conventional)
            conventional = FindConventionalType(store.GetDefinedTypeMember(entry, kNameWord));
        const DefinedTypeKind kind = store.GetDefinedTypeKind(entry);
        // Enumerations are not settled here: ResolveReferenceTargets looks them up later by the
        // name of the attribute's target.
        if (kind == DefinedTypeKind::Enumeration)
            return {};
        const int32_t next = store.FindDefinedType(store.GetDefinedTypeMember(entry, kBaseWord));
        // The chain ends at a word that is no defined type, or at the sixth entry, which is then
        // resolved as it stands.
        if (next == 0 || steps == kMaxAliasSteps) {
            const auto resolve = kind == DefinedTypeKind::Select ? ResolveSelect : ResolveAlias;
            Resolution resolution = resolve(store, entry, conventional);
            resolution.aggregate = aggregate;
            return resolution;
        }
        entry = next;
    }
}

void Apply(const Resolution& resolution, ToAttributeKx& attribute)
{
    ToEntityKx& entity = attribute.owner();
    const StringBase name = attribute.name();
    // An attribute that is an aggregate already keeps its own shape; the alias only counts for one
    // that is not.
    const Aggregate* gained = attribute.IsAggregate() ? nullptr : resolution.aggregate;
    const AttributeShape shape = gained ? gained->shape : attribute.shape();
    // The calls below add an attribute under a name the entity already has, so replacing is
    // switched on just for them. `attribute` is still used afterwards and has to stay valid
    // throughout.
    entity.SetReplaceAttributes(true);
    if (resolution.simple) {
        entity.AddAttributeOfType(name, resolution.simple->code, shape);
        attribute.Set(resolution.simple->logical);
    } else if (resolution.enumeration) {
        entity.AddEnumAttribute(name, resolution.enumeration, shape);
    } else if (!resolution.targets.empty() && resolution.select != 0) {
        // A select stays a reference to several entities even if it lists only one, and it
        // remembers the defined type it came from.
        entity.CreateMultiTargetReferenceAttribute(name, resolution.targets, shape);
        attribute.Set(TypeOrigin::DefinedType);
        attribute.SetProperty(AttributeProperty::DefinedType, resolution.select);
    } else if (!resolution.targets.empty()) {
        entity.AddReferenceAttribute(name, resolution.targets.front(), shape);
    }
    entity.SetReplaceAttributes(false);
    // Asked again because the attribute may not have been rebuilt: with an empty resolution it is
    // still no aggregate, and gets no kind.
    if (gained && attribute.IsAggregate())
        attribute.Set(gained->kind);
}

/// Calls `action(attribute, its first target)`.
void ForEachReference(const ToStructureKx& store, auto action)
{
    for (const auto& entity : store.entities()) {
        for (const auto& attribute : entity->attributes()) {
            // Attributes without a target are passed over, so a second pass no longer meets those
            // that became simple types or enumerations.
            if (const ToEntityKx* target = attribute->GetReferenceTargetByIndex(1))
                action(*attribute, *target);
        }
    }
}

void RemoveUnreferencedPlaceholders(ToStructureKx& store)
{
    // Supertypes and subtypes count as well as attribute targets, since a placeholder may be held
    // by either.
    std::unordered_set<const ToEntityKx*> referenced;
    for (const auto& entity : store.entities()) {
        referenced.insert(entity->supertypes().begin(), entity->supertypes().end());
        referenced.insert(entity->subtypes().begin(), entity->subtypes().end());
        for (const auto& attribute : entity->attributes())
            referenced.insert(attribute->targets().begin(), attribute->targets().end());
    }
    std::vector<ToEntityKx*> unused;
    for (int32_t index = store.EntityCount(); index >= 1; --index) {
        ToEntityKx* entity = store.GetEntityByIndex(index);
        // A placeholder whose name is neither a defined type nor an enumeration stays, even if
        // nothing refers to it.
        if (IsPlaceholder(*entity) && !referenced.contains(entity) &&
            (DefinedTypeBehind(*entity) != 0 || store.FindEnum(entity->GetInternalName())))
            unused.push_back(entity);
    }
    store.RemoveEntities(unused);
}

} // namespace

bool ResolveExpressTypes(ToStructureKx& store, const AggregateAliases& aggregates, SchemaAllowance& allowance)
{
    // Filled completely before an attribute is changed, so each placeholder is resolved once
    // however many attributes refer to it.
    std::unordered_map<const ToEntityKx*, Resolution> resolutions;
    for (const auto& entity : store.entities()) {
        if (const int32_t entry = DefinedTypeBehind(*entity))
            resolutions.emplace(entity.get(), Resolve(store, entry, aggregates));
    }
    bool allowed = true;
    ForEachReference(store, [&](ToAttributeKx& attribute, const ToEntityKx& target) {
        const auto found = resolutions.find(&target);
        if (found == resolutions.end() || !allowed)
            return;
        // The cost is one for the attribute and one for each target, so a select of three entities
        // takes 4. After the first refusal the remaining attributes are left alone, but those
        // already changed are not put back.
        allowed = allowance.Take(1 + std::ssize(found->second.targets));
        if (allowed)
            Apply(found->second, attribute);
    });
    if (!allowed)
        return false;
    // Has to follow the loop above, as it removes placeholders that the resolutions and attributes
    // there still refer to.
    ResolveReferenceTargets(store);
    return true;
}

void ResolveReferenceTargets(ToStructureKx& store)
{
    ForEachReference(store, [&](ToAttributeKx& attribute, const ToEntityKx& target) {
        Resolution resolution;
        // For most references this may find nothing; the resolution is then empty, and Apply keeps
        // the reference.
        resolution.enumeration = store.FindEnum(target.GetInternalName());
        Apply(resolution, attribute);
    });
    RemoveUnreferencedPlaceholders(store);
}

} // namespace Kestrix::step
