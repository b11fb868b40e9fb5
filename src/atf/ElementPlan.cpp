#include "atf/ElementPlan.h"

#include "atf/Columns.h"
#include "atf/Inheritance.h"
#include "atf/ItemLists.h"
#include "atf/ModelPasses.h"
#include "atf/Spelling.h"
#include "instances/Instance.h"
#include "model/BaseNames.h"
#include "model/Structure.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace Kestrix::atf {
namespace {

using ov::qkt::NoCaseMap;

/// Whether a reader knows the attribute's enumeration from the base model.
bool TakesItemsFromBase(const ToAttributeKx& attribute)
{
    const ToEntityKx* base = AsStored(attribute.owner().GetBaseEntity());
    const ToAttributeKx* original = base ? base->FindStoredAttribute(attribute.name()) : nullptr;
    return original && original->enumeration() == attribute.enumeration() &&
           (original == &attribute || !attribute.Is(Inheritance::Own));
}

/// Values that the save writes none of come back as none.
bool HoldsValues(const ToEntityKx& entity, int32_t index, const Unwritten& unwritten)
{
    return index > 0 && !unwritten.contains(entity.GetAttributeByIndex(index)) &&
           std::ranges::any_of(entity.instances(),
                               [&](const auto& instance) { return instance->GetValueCountAt(index) > 0; });
}

/// Also where an element below gives it values: that one's declaration of it stands for this one, and it reads back
/// as the base attribute only where this one declares it too.
bool IsInUse(const Field& field, const Unwritten& unwritten)
{
    const ToEntityKx& owner = field.attribute->owner();
    const WideView name = field.attribute->name();
    return HoldsValues(owner, field.index, unwritten) ||
           std::ranges::any_of(owner.Descendants(), [&](const ToEntityKx* heir) {
               return HoldsValues(*heir, heir->FindAttributeIndex(name), unwritten);
           });
}

bool IsInherited(const ToAttributeKx& attribute)
{
    const ToEntityKx* parent = attribute.owner().GetLastSupertype();
    return attribute.Is(Inheritance::Inherited) && parent && IsApplicationElement(*parent) &&
           parent->HasAttribute(attribute.name());
}

/// The attribute that each copy was made from, as the element above declares it, found once for each attribute: in a
/// long line of elements, every copy down the line leads up to the same one, and each would otherwise walk the line.
class Origins {
public:
    struct Origin {
        const ToAttributeKx* attribute = nullptr;
        /// The line of copies ends below an element that holds no attribute of the name.
        bool isCut = false;
    };

    const Origin& Of(const ToAttributeKx& attribute)
    {
        std::vector<const ToAttributeKx*> line;
        const ToAttributeKx* at = &attribute;
        Origin origin;
        // A line longer than the model would be a cycle.
        for (int32_t steps = attribute.owner().GetStructure().EntityCount();; at = origin.attribute) {
            if (const auto known = origins_.find(at); known != origins_.end()) {
                origin = known->second;
                break;
            }
            line.push_back(at);
            if (!IsInherited(*at) || steps-- <= 0) {
                origin = {at, false};
                break;
            }
            origin.attribute = at->owner().GetLastSupertype()->FindStoredAttribute(at->name());
            if (!origin.attribute) {
                origin = {at, true};
                break;
            }
        }
        for (const ToAttributeKx* copy : line)
            origins_.emplace(copy, origin);
        return origins_.at(&attribute);
    }

private:
    std::unordered_map<const ToAttributeKx*, Origin> origins_;
};

/// A reader takes the attribute "id" for the element's id when it is declared, or comes down from the parent.
bool HasId(const std::vector<Field>& fields)
{
    return std::ranges::any_of(fields, [](const Field& field) {
        return field.attribute->name() == names::kId && (field.isDeclared || field.isInherited);
    });
}

/// An element below that holds an id of its own would read back with the given one in its place: a text as a number,
/// and under the given one's name.
bool HoldsOwnIdBelow(const ToEntityKx& entity)
{
    return std::ranges::any_of(entity.Descendants(), [](const ToEntityKx* heir) {
        const ToAttributeKx* id = heir->FindStoredAttribute(names::kId);
        return id && id->Is(Inheritance::Own);
    });
}

/// The elements whose instances a reference of the store points to, found in one pass over its values.
std::unordered_set<const ToEntityKx*> ReferredToElements(const ToStructureKx& model)
{
    std::unordered_set<const ToEntityKx*> referred;
    for (const auto& owner : model.entities()) {
        for (int32_t index = 1; index <= owner->AttributeCount(); ++index) {
            if (!owner->GetAttributeByIndex(index)->IsReference())
                continue;
            for (const auto& instance : owner->instances()) {
                for (int32_t position = instance->GetValueCountAt(index); position > 0; --position) {
                    if (const ToInstKx* target = instance->ValueAt<ToInstKx*>(index, position).value_or(nullptr))
                        referred.insert(&target->GetEntity());
                }
            }
        }
    }
    return referred;
}

/// An element without an id is given one, unless that would take the place of an id that an element below holds of
/// its own: then only where its declaration has no other statement, or where a reference to one of its instances
/// needs it. Its instances otherwise go without one, as they came.
bool GivesId(const Element& element, const ToStructureKx& model,
             std::optional<std::unordered_set<const ToEntityKx*>>& referred)
{
    if (element.hasId)
        return false;
    const bool needsStatement = std::ranges::none_of(element.fields, &Field::isDeclared);
    if (needsStatement || !HoldsOwnIdBelow(*element.entity))
        return true;
    if (element.entity->instances().empty())
        return false;
    if (!referred)
        referred = ReferredToElements(model);
    return referred->contains(element.entity);
}

/// A reader takes a name in any case for the attribute of that name above, so a given id that an element below holds
/// one of its own under is spelt as that one is, and the one below keeps its spelling when the file is read again.
void SpellGivenIdsAsBelow(std::vector<Element>& elements)
{
    std::unordered_map<const ToEntityKx*, Element*> giving;
    for (Element& element : elements) {
        if (element.givesId)
            giving.emplace(element.entity, &element);
    }
    if (giving.empty())
        return;
    // The first element below that holds one takes it, so each given id is spelt once; a file may hold many elements.
    std::unordered_set<const Element*> spelt;
    for (const Element& below : elements) {
        const auto own = std::ranges::find_if(below.fields, [](const Field& field) {
            return field.role == FieldRole::Id && field.isDeclared && field.attribute->Is(Inheritance::Own);
        });
        if (own == below.fields.end())
            continue;
        for (const ToEntityKx* above : below.entity->Ancestors()) {
            const auto found = giving.find(above);
            if (found != giving.end() && spelt.insert(found->second).second)
                found->second->givenIdName = own->name;
        }
    }
}

/// A declaration needs an attribute statement. One that inherits all it has declares its id again, or another one.
void DeclareOne(Element& element)
{
    auto& fields = element.fields;
    if (!element.hasId || std::ranges::any_of(fields, &Field::isDeclared))
        return;
    const auto id = std::ranges::find_if(fields, [](const Field& field) { return field.role == FieldRole::Id; });
    const auto inherited = std::ranges::find_if(fields, &Field::isInherited);
    (id != fields.end() && id->isInherited ? *id : *inherited).isDeclared = true;
}

/// A reader gives an element that it reads below the local column its values before all that the element declares.
/// Written in that place, they keep it when the file is saved again.
void PutValuesFirst(std::vector<Field>& fields)
{
    // The iterator form: clang cannot yet instantiate the subrange that the ranges form answers.
    std::stable_partition(fields.begin(), fields.end(), [](const Field& field) {
        return field.role == FieldRole::ColumnValues && !field.isInherited;
    });
}

FieldRole RoleOf(const ToAttributeKx& attribute)
{
    if (attribute.name() == names::kInstanceAttributes)
        return FieldRole::InstanceAttributes;
    if (attribute.name() == names::kId && IsNumberType(attribute.type()))
        return FieldRole::Id;
    const bool holdsValues = attribute.name() == names::kValues && attribute.IsReference();
    return holdsValues && IsLocalColumn(attribute.owner()) ? FieldRole::ColumnValues : FieldRole::Plain;
}

/// A reader gives every element right below the local column its values.
bool IsImplicitValues(const Field& field)
{
    const ToEntityKx* parent = field.attribute->owner().GetLastSupertype();
    return field.role == FieldRole::ColumnValues && !field.isInherited && field.name == "values" && parent &&
           ov::qkt::EqualsNoCase(parent->GetInternalName(), names::kLocalColumn);
}

/// A reader adds the other side of a base relation of an element with an id to its target by itself, so that a file
/// that declares it and one that does not read the same, and it gives a local column its values. Where such an
/// attribute holds no values, it is left to the reader, as a save of a file without it would else declare what the
/// file did not.
void LeaveAddedInversesToTheReader(std::vector<Element>& elements, const Unwritten& unwritten, Origins& origins)
{
    std::unordered_set<const ToEntityKx*> withIds;
    for (const Element& element : elements) {
        if (element.isDeclared && (element.hasId || element.givesId))
            withIds.insert(element.entity);
    }
    std::unordered_set<const ToAttributeKx*> leftOut;
    for (Element& element : elements) {
        for (Field& field : element.fields) {
            if (field.isDeclared && field.attribute->IsReference() && !IsInUse(field, unwritten) &&
                (IsImplicitValues(field) || (IsAddedInverse(*field.attribute) &&
                                             withIds.contains(field.attribute->GetReferenceTargetByIndex(1))))) {
                field.isDeclared = false;
                leftOut.insert(field.attribute);
            }
        }
    }
    // The copies below hold no values either, and are written as what a reader adds, as their original is.
    if (leftOut.empty())
        return;
    for (Element& element : elements) {
        for (Field& field : element.fields) {
            if (field.isInherited && leftOut.contains(origins.Of(*field.attribute).attribute))
                field.isInherited = false;
        }
    }
}

/// There is one top level of tests: a reader derives each further element that asks for it from the level below.
void MarkLowerTestLevels(std::vector<Element>& elements, const ToStructureKx& model)
{
    const ToEntityKx* top = model.FindEntityByName(u"aotest");
    if (!top || !model.HasEntity(u"aosubtest"))
        return;
    std::unordered_set<const ToEntityKx*> lower;
    bool isTaken = false;
    for (const Element* element : DeclarationOrder(elements)) {
        if (element->entity->GetLastSupertype() == top && std::exchange(isTaken, true))
            lower.insert(element->entity);
    }
    for (Element& element : elements)
        element.isLowerTestLevel = lower.contains(element.entity);
}

/// Whether a reader gives the element the attribute before it reads the elements below: the others it adds later, if at
/// all.
bool ReadsBack(const Field& field)
{
    return field.isDeclared || field.isInherited || field.role == FieldRole::InstanceAttributes ||
           IsImplicitValues(field);
}

/// A reader gives an element derived from another one that one's attributes first, in their order, each in the place
/// of the element's own of its name, and then the element's other attributes. Written in that order, they keep it when
/// the file is saved again. Parents are placed first, so that each child follows its parent's new order.
void FollowParentOrder(std::vector<Element>& elements)
{
    std::unordered_map<const ToEntityKx*, Element*> byEntity;
    for (Element& element : elements) {
        byEntity.emplace(element.entity, &element);
        element.givenIdAt = element.fields.size();
    }
    for (const Element* placed : DeclarationOrder(elements)) {
        Element& element = *byEntity.at(placed->entity);
        const ToEntityKx* parent = element.entity->GetLastSupertype();
        const auto found = parent && IsApplicationElement(*parent) ? byEntity.find(parent) : byEntity.end();
        if (found == byEntity.end())
            continue;
        // The parent's attributes as a reader meets them, its given id among them.
        const Element& above = *found->second;
        std::vector<WideView> order;
        for (size_t i = 0; i <= above.fields.size(); ++i) {
            if (above.givesId && i == above.givenIdAt)
                order.push_back(names::kId);
            if (i < above.fields.size() && ReadsBack(above.fields[i]))
                order.push_back(above.fields[i].attribute->name());
        }
        // The first of a name counts, as a reader takes the name in any case.
        NoCaseMap<size_t> places;
        for (size_t i = 0; i < order.size(); ++i)
            places.try_emplace(StringBase(order[i]), i);
        const auto place = [&](WideView name) {
            const auto copy = places.find(name);
            return copy == places.end() ? order.size() : copy->second;
        };
        std::ranges::stable_sort(element.fields, {},
                                 [&](const Field& field) { return place(field.attribute->name()); });
        if (!element.givesId)
            continue;
        // Without an id above, the given one comes last, as it is declared.
        const size_t idPlace = place(names::kId);
        element.givenIdAt = idPlace == order.size()
                                ? element.fields.size()
                                : static_cast<size_t>(std::ranges::count_if(element.fields, [&](const Field& field) {
                                      return place(field.attribute->name()) < idPlace;
                                  }));
    }
}

/// A base model whose name maps hold no attribute names keeps no alias of an attribute, so a reader finds one in an
/// instance only by the name that the store holds it under.
void AssignByHeldNames(std::vector<Element>& elements, const ToStructureKx& model)
{
    const ToEntityKx* maps = model.FindEntityByName(names::kNameMap);
    const bool keepsAliases = !maps || maps->HasAttribute(names::kAttributeMapping);
    for (Element& element : elements) {
        for (Field& field : element.fields)
            field.assigned = keepsAliases ? field.name : EscapeAtfName(field.attribute->name());
    }
}

class Planner {
public:
    Planner(const IModelNamespaceKx& baseNamespace, const OutputNames& names, const WriteOptions& options,
            const Unwritten& unwritten, Origins& origins)
        : baseNamespace_(baseNamespace), names_(names), options_(options), unwritten_(unwritten), origins_(origins)
    {}

    std::vector<Field> PlanFields(const ToEntityKx& entity)
    {
        std::vector<Field> fields;
        for (std::string& name : names_.AtfOutputAttributeNames(entity)) {
            Field& field = fields.emplace_back();
            field.index = static_cast<int32_t>(fields.size());
            field.attribute = entity.GetAttributeByIndex(field.index);
            field.name = std::move(name);
            field.role = RoleOf(*field.attribute);
            field.isInherited = IsInherited(*field.attribute) && IsPassedDown(*field.attribute);
            field.isUnwritten = unwritten_.contains(field.attribute);
            field.isDeclared = !field.isInherited && IsDeclared(field);
            if (IEnumKx* enumeration = field.attribute->enumeration())
                PlanItems(field, *enumeration);
        }
        return fields;
    }

private:
    /// A reference into the base model is declared only when its values would otherwise be lost.
    bool IsDeclared(const Field& field) const
    {
        if (!field.attribute->IsReference() || field.role == FieldRole::ColumnValues)
            return true;
        const ToEntityKx* target = field.attribute->GetReferenceTargetByIndex(1);
        if (!target || target->category() == EntityCategory::InstanceAttribute)
            return false;
        return target->space() != &baseNamespace_ || IsInUse(field, unwritten_) || StandsInForACopy(*field.attribute) ||
               IsDeclaredBelow(field) || KeepsOutAnInverse(field);
    }

    /// Left out, it would read back as the parent's attribute of its name, with that one's target.
    static bool StandsInForACopy(const ToAttributeKx& attribute)
    {
        const ToEntityKx* parent = attribute.owner().GetLastSupertype();
        return !attribute.Is(Inheritance::Inherited) && parent && IsApplicationElement(*parent) &&
               parent->HasAttribute(attribute.name());
    }

    /// A reader adds the other side of a base relation to the element it leads to, unless it or an element below it
    /// has an attribute of its name. Where such an attribute keeps it out, it is declared, so that it still does.
    bool KeepsOutAnInverse(const Field& field) const
    {
        const ToEntityKx& owner = field.attribute->owner();
        const WideView name = field.attribute->name();
        if (GainsInverse(owner, name))
            return true;
        int32_t steps = owner.GetStructure().EntityCount();
        for (const ToEntityKx* above = owner.GetLastSupertype(); above && IsApplicationElement(*above) && steps-- > 0;
             above = above->GetLastSupertype()) {
            if (above->HasAttribute(name))
                return false;
            if (GainsInverse(*above, name))
                return true;
        }
        return false;
    }

    /// Whether a base relation of the model leads to the element, or its values to its instances, with an other side of
    /// that name.
    bool GainsInverse(const ToEntityKx& element, WideView name) const
    {
        for (const auto& source : element.GetStructure().entities()) {
            const ToEntityKx* parent = source->GetLastSupertype();
            if (!parent)
                continue;
            for (int32_t index = 1; index <= source->AttributeCount(); ++index) {
                const ToAttributeKx& relation = *source->GetAttributeByIndex(index);
                const ToEntityKx* target = relation.IsReference() ? relation.GetReferenceTargetByIndex(1) : nullptr;
                if (!target || !parent->GetReferenceTargetByName(relation.name(), 1) ||
                    !ov::qkt::EqualsNoCase(parent->GetInverseNameByName(relation.name()).view(), name))
                    continue;
                if (target == &element || (target->space() == &baseNamespace_ && !unwritten_.contains(&relation) &&
                                           Reaches(*source, index, element)))
                    return true;
            }
        }
        return false;
    }

    static bool Reaches(const ToEntityKx& source, int32_t relation, const ToEntityKx& element)
    {
        return std::ranges::any_of(source.instances(), [&](const auto& instance) {
            for (int32_t position = instance->GetValueCountAt(relation); position > 0; --position) {
                const ToInstKx* target = instance->template ValueAt<ToInstKx*>(relation, position).value_or(nullptr);
                if (target && &target->GetEntity() == &element)
                    return true;
            }
            return false;
        });
    }

    /// An element below that declares the attribute again reads it as the base attribute only where this one declares
    /// it too; so does one whose copy keeps the other side of a relation out of it.
    bool IsDeclaredBelow(const Field& field) const
    {
        const WideView name = field.attribute->name();
        return std::ranges::any_of(field.attribute->owner().Descendants(), [&](const ToEntityKx* heir) {
            Field namesake;
            namesake.index = heir->FindAttributeIndex(name);
            namesake.attribute = namesake.index > 0 ? heir->GetAttributeByIndex(namesake.index) : nullptr;
            if (!namesake.attribute || !namesake.attribute->IsReference())
                return false;
            if (namesake.attribute->Is(Inheritance::Inherited))
                return GainsInverse(*heir, name);
            namesake.role = RoleOf(*namesake.attribute);
            return IsDeclared(namesake);
        });
    }

    /// A reader gives a copy to an element only when an element above declares the attribute.
    bool IsPassedDown(const ToAttributeKx& attribute)
    {
        const Origins::Origin& origin = origins_.Of(attribute);
        if (origin.isCut)
            return true;
        const auto [known, isNew] = declaredOrigins_.try_emplace(origin.attribute, false);
        if (isNew) {
            const ToAttributeKx& above = *origin.attribute;
            Field field;
            field.attribute = &above;
            field.index = above.owner().FindAttributeIndex(above.name());
            field.role = RoleOf(above);
            known->second = IsDeclared(field);
        }
        return known->second;
    }

    void PlanItems(Field& field, IEnumKx& enumeration) const
    {
        std::optional<NoCaseMap<int32_t>> listed;
        if (options_.writeBaseModelEnums || enumeration.GetNamespace() != &baseNamespace_) {
            std::string list = ItemList(enumeration);
            listed = ReadBackItems(list);
            if (listed)
                field.itemList = std::move(list);
        }
        if (!options_.numericEnums)
            return;
        field.itemNumbers.emplace();
        const bool fromBase = TakesItemsFromBase(*field.attribute);
        for (int32_t position = 0; position < enumeration.GetItemCount(); ++position) {
            const StringBase item = enumeration.GetItemNameAt(position);
            const int32_t value = enumeration.GetItemValueAt(position);
            if (fromBase || (listed && listed->contains(item) && listed->at(item) == value))
                field.itemNumbers->insert(value);
        }
    }

    const IModelNamespaceKx& baseNamespace_;
    const OutputNames& names_;
    const WriteOptions& options_;
    const Unwritten& unwritten_;
    Origins& origins_;
    /// Whether each origin of copies is declared: all its copies ask.
    std::unordered_map<const ToAttributeKx*, bool> declaredOrigins_;
};

} // namespace

std::vector<Element> PlanElements(const ToStructureKx& model, const IModelNamespaceKx& baseNamespace,
                                  const OutputNames& names, const WriteOptions& options, const Unwritten& unwritten)
{
    Origins origins;
    Planner planner(baseNamespace, names, options, unwritten, origins);
    std::optional<std::unordered_set<const ToEntityKx*>> referred; // found only once an element asks
    const ToEntityKx* root = model.FindEntityByName(names::kBaseEntity);
    std::vector<Element> elements;
    for (const auto& entity : model.entities()) {
        if (root && !entity->DescendsFrom(root))
            continue;
        const bool isDeclared = !root || entity->GetBaseEntity() != entity.get();
        if (isDeclared || !entity->instances().empty()) {
            Element& element = elements.emplace_back(Element{entity.get(), isDeclared, planner.PlanFields(*entity)});
            PutValuesFirst(element.fields);
            element.hasId = HasId(element.fields);
            DeclareOne(element);
            element.givesId = GivesId(element, model, referred);
        }
    }
    LeaveAddedInversesToTheReader(elements, unwritten, origins);
    // What is left to the reader may leave a declaration without a statement, which the given id then is.
    for (Element& element : elements)
        element.givesId = GivesId(element, model, referred);
    SpellGivenIdsAsBelow(elements);
    MarkLowerTestLevels(elements, model);
    FollowParentOrder(elements);
    AssignByHeldNames(elements, model);
    return elements;
}

std::vector<const Element*> DeclarationOrder(const std::vector<Element>& elements)
{
    std::unordered_map<const ToEntityKx*, const Element*> waiting;
    for (const Element& element : elements) {
        if (element.isDeclared)
            waiting.emplace(element.entity, &element);
    }
    std::vector<const Element*> order;
    for (const Element& element : elements) {
        const auto placed = std::ssize(order);
        for (const ToEntityKx* next = element.entity; waiting.contains(next); next = next->GetLastSupertype())
            order.push_back(waiting.extract(next).mapped());
        std::reverse(order.begin() + placed, order.end());
    }
    return order;
}

} // namespace Kestrix::atf
