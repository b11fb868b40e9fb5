#include "atfx/ElementPlan.h"

#include "atfx/Export.h"
#include "atfx/Names.h"
#include "instances/Instance.h"
#include "model/Structure.h"
#include "plugin/hosttypes/Status.h"
#include "qkt/TextCompare.h"

#include <algorithm>
#include <set>
#include <unordered_map>
#include <unordered_set>

namespace ATFX {
namespace {

/// The base element's attribute that this one stands for, or null.
ToAttributeKx* baseOf(ToAttributeKx& attribute)
{
    const ToEntityKx& base = *AsStored(attribute.owner().GetBaseEntity());
    const auto redeclared = [&](const ToAttributeKx* own) {
        return own && own->Is(Kestrix::Inheritance::Redeclared) ? base.FindStoredAttribute(own->name()) : nullptr;
    };
    ToAttributeKx* found = redeclared(&attribute);
    return found ? found
                 : redeclared(attribute.owner().FindStoredAttribute(attribute.GetProperty(property::kBaseName)));
}

/// Whether an instance of the element or of one below it holds several values of the attribute. An element below may
/// keep a list of the same type there in place of the single value that it inherits; one of another type a host does
/// not see. For an `id`, an element below that declares the id itself counts only where both are lists, in any type, as
/// a host reads each as numbers; elsewhere its id gives way to the one that the save adds.
bool holdsSeveral(ToAttributeKx& attribute, bool isId)
{
    std::unordered_set<const ToEntityKx*> seen;
    std::vector<ToEntityKx*> pending{&attribute.owner()};
    while (!pending.empty()) {
        ToEntityKx& entity = *pending.back();
        pending.pop_back();
        const int32_t index = entity.FindAttributeIndex(attribute.name());
        const ToAttributeKx* held = index != 0 ? entity.GetAttributeByIndex(index) : nullptr;
        const bool listOfIds = isId && attribute.IsAggregate();
        if (!held || !seen.insert(&entity).second ||
            (isId && held != &attribute && !held->Is(Kestrix::Inheritance::Inherited) &&
             !(listOfIds && held->IsAggregate())))
            continue;
        const auto several = [index](const auto& instance) {
            return index <= instance->GetAttributeCount() && instance->GetValueCountAt(index) > 1;
        };
        if (held->IsAggregate() && (listOfIds || held->type() == attribute.type()) &&
            std::ranges::any_of(entity.instances(), several))
            return true;
        for (int32_t subtype = 1; subtype <= entity.SubtypeCount(); ++subtype)
            pending.push_back(entity.GetDirectSubtype(subtype));
    }
    return false;
}

bool canHoldValuesOf(ToAttributeKx& base, ToAttributeKx& attribute)
{
    if (holdsColumnValues(base))
        return true;
    if (base.IsReference() != attribute.IsReference())
        return false;
    // An id that an element below declares itself gives way to the one that the save adds.
    return !base.IsSingleValued() || !holdsSeveral(attribute, base.name() == attr::kId);
}

StringBase enumerationName(const ToAttributeKx& attribute)
{
    return attribute.enumeration() ? attribute.enumeration()->GetName() : StringBase();
}

bool holdsOne(const ToAttributeKx& attribute)
{
    return attribute.shape().max == 1;
}

/// Whether an attribute that a subtype holds in place of an inherited one keeps values of another form, which its
/// element must then declare itself. `heldAs` is the type in which a host sees the values of `own`, where that is not
/// the one the store holds.
bool redeclaresForm(const ToAttributeKx& own, const ToAttributeKx& inherited,
                    std::optional<DataTypeCode> heldAs = std::nullopt)
{
    if (own.Is(Kestrix::Inheritance::Inherited))
        return false;
    if (own.IsReference() || inherited.IsReference())
        return own.IsReference() != inherited.IsReference() || holdsOne(own) != holdsOne(inherited) ||
               own.GetReferenceTargetByIndex(1) != inherited.GetReferenceTargetByIndex(1);
    return holdsOne(own) != holdsOne(inherited) || enumerationName(own) != enumerationName(inherited) ||
           (!own.enumeration() && heldAs.value_or(own.type()) != inherited.type());
}

/// The position in `entity`, an element above, of what `attribute` stands for there. An inherited attribute is a copy
/// of one above and holds its name; a lookup by the name that a host sees may lead to another attribute of that name
/// in another case.
int32_t indexAbove(ToEntityKx& entity, ToAttributeKx& attribute)
{
    if (attribute.Is(Kestrix::Inheritance::Inherited)) {
        const int32_t origin = entity.FindAttributeIndex(attribute.name());
        if (origin != 0 && entity.GetAttributeByIndex(origin)->GetMappedName() == attribute.GetMappedName())
            return origin;
    }
    IAttributeKx* namesake = entity.FindAttributeByName(attribute.GetMappedName());
    return entity.FindAttributeIndex(namesake ? namesake->GetInternalNameRef() : attribute.name());
}

/// A reader tells names apart without regard to case and ignores the second of two that differ only in case, so an
/// attribute of the element's own that the document would call as one before it, inherited ones first, is not saved.
void markClashes(std::vector<AttributePlan>& attributes)
{
    const auto before = [](WideView left, WideView right) { return ov::qkt::CompareNoCase(left, right) < 0; };
    std::set<WideView, decltype(before)> names(before);
    for (const bool inherited : {true, false})
        for (AttributePlan& attribute : attributes)
            if (attribute.stored->Is(Kestrix::Inheritance::Inherited) == inherited && !attribute.clashes &&
                !names.insert(attribute.name().view()).second)
                attribute.clashes = true;
}

/// The type in which a host reads a base attribute. Host and plugin exchange models on a base model that gives an id
/// 64 bits, which the base model of an older file, and so the store, may give 32.
DataTypeCode hostTypeOf(const ToAttributeKx& base)
{
    return base.name() == attr::kId && base.type() == DataTypeCode::Long ? DataTypeCode::LongLong : base.type();
}

/// The type in which a host sees the values of an attribute that stands for a base attribute holding numbers, where the
/// store holds them in another, as ATF classic may declare them; else empty.
std::optional<DataTypeCode> hostTypeBesideStored(const ToAttributeKx& attribute, const ToAttributeKx* base)
{
    if (!base || base->IsReference() || base->enumeration() || !IsNumberType(base->type()) || attribute.enumeration() ||
        hostTypeOf(*base) == attribute.type())
        return std::nullopt;
    return hostTypeOf(*base);
}

AttributePlan planBelowBase(ToAttributeKx& attribute)
{
    ToAttributeKx* base = baseOf(attribute);
    if (!base || canHoldValuesOf(*base, attribute))
        return {&attribute, &attribute, base};
    AttributePlan own{&attribute, &attribute, nullptr};
    own.heldAs = hostTypeBesideStored(attribute, base);
    return own;
}

class Planner {
public:
    void addWithAncestors(ToEntityKx& entity)
    {
        const IEntityKx* base = entity.GetBaseEntity();
        if (!base)
            throw writeFailure(cErrCodeKx::SupertypeNotFound)
                << "The element \"" << entity.GetName() << "\" does not derive from the ASAM ODS base model.";
        std::vector<ToEntityKx*> missing;
        for (ToEntityKx* each = &entity; each != base && !rows_.contains(each); each = each->GetLastSupertype())
            missing.push_back(each);
        std::for_each(missing.rbegin(), missing.rend(), [this](ToEntityKx* each) { add(*each); });
    }

    std::vector<ElementPlan> take() { return std::move(plans_); }

    explicit Planner(std::span<const GainedId> gainingId)
    {
        for (const GainedId& gained : gainingId)
            gainingId_.emplace(gained.entity, &gained.name);
    }

private:
    /// Null for a base element.
    const ElementPlan* planOf(const ToEntityKx* entity) const
    {
        const auto row = rows_.find(entity);
        return row != rows_.end() ? &plans_[row->second] : nullptr;
    }

    void add(ToEntityKx& entity)
    {
        const ElementPlan* parent = planOf(entity.GetLastSupertype());
        ElementPlan plan{.entity = &entity, .parent = parent ? parent->entity : nullptr};
        if (parent && parent->id) {
            plan.id = parent->id;
            plan.idName = parent->idName;
        } else if (const auto gained = gainingId_.find(&entity); gained != gainingId_.end()) {
            plan.id = AsStored(entity.GetBaseEntity()->FindAttributeByInternalName(attr::kId));
            plan.idName = *gained->second;
            plan.gainsId = true;
        } else if ((plan.id = entity.FindStoredAttribute(attr::kId))) {
            plan.idName = plan.id->GetMappedName();
        }
        const ToAttributeKx* ownId = parent && plan.inheritsAddedId() ? entity.FindStoredAttribute(attr::kId) : nullptr;
        // An id list that the element above keeps as an attribute comes down as that, also where the element
        // declares it again; a single id of its own gives way to the added one.
        const ToAttributeKx* listAbove = parent ? parent->entity->FindStoredAttribute(attr::kId) : nullptr;
        if (ownId && listAbove && listAbove != parent->id &&
            (ownId->Is(Kestrix::Inheritance::Inherited) || ownId->IsAggregate()))
            ownId = nullptr;
        for (const auto& attribute : entity.attributes()) {
            if (attribute.get() == ownId) {
                plan.attributes.push_back({attribute.get(), plan.id, plan.id});
                continue;
            }
            AttributePlan planned = parent ? planBelow(parent, *attribute) : planBelowBase(*attribute);
            planned.clashes = planned.clashes || clashing_.contains(planned.declared);
            plan.attributes.push_back(std::move(planned));
        }
        markClashes(plan.attributes);
        for (const AttributePlan& attribute : plan.attributes)
            if (attribute.clashes)
                clashing_.insert(attribute.stored);
        for (size_t position = 0; position < plan.attributes.size(); ++position)
            if (!plan.attributes[position].clashes)
                plan.documentOrder.push_back(position);
        // The iterator form: clang cannot yet instantiate the subrange that the ranges form answers.
        const auto rank = [&plan](size_t position) {
            const AttributePlan& attribute = plan.attributes[position];
            return isDeclaredAsRelation(*attribute.stored) ? 2 : attribute.replacesRelation ? 1 : 0;
        };
        std::stable_sort(plan.documentOrder.begin(), plan.documentOrder.end(),
                         [&rank](size_t left, size_t right) { return rank(left) < rank(right); });
        rows_[&entity] = plans_.size();
        plans_.push_back(std::move(plan));
    }

    /// What no element above has is declared without a base: only one right below the base model may name any. So is
    /// one that takes the place of an application's attribute above with values of another form.
    AttributePlan planBelow(const ElementPlan* above, ToAttributeKx& attribute) const
    {
        for (; above; above = planOf(above->parent)) {
            const int32_t index = indexAbove(*above->entity, attribute);
            if (index == 0)
                continue;
            const AttributePlan& inherited = above->attributes[index - 1];
            // A reader takes an id list named `id` as the id of the element and of those below, whose ids it then
            // reads in that form only, also where they declare an id of their own.
            const bool inheritedId = inherited.declared == above->id && !inherited.declared->IsSingleValued() &&
                                     above->idName.view() == attr::kId && !attribute.IsReference();
            // A host sees an attribute that takes the place of an inherited one of the same name that derives from
            // a base attribute in the form of that one, whatever the store holds; the document declares it so.
            const ToAttributeKx* inheritedBase =
                attribute.IsReference() || inherited.name() != attribute.GetMappedName() ? nullptr
                                                                                         : baseOf(*inherited.declared);
            const std::optional<DataTypeCode> heldAs = hostTypeBesideStored(attribute, inheritedBase);
            if (!inheritedId && !inherited.base && !inherited.heldAs &&
                redeclaresForm(attribute, *inherited.declared, heldAs)) {
                // What takes the place of an inherited one under another name, a relation by its base alone or an
                // attribute other than the id by the name that both stand for, is the inherited one to a host, and a
                // reader takes it as such only by that name. An id list keeps its own name, which a reader reads ids
                // by.
                const WideView spelling = inherited.name().view();
                const WideView own = attribute.GetMappedName().view();
                const bool inPlace =
                    attribute.name() == inherited.stored->name() && attribute.name().view() != attr::kId;
                const bool respelt =
                    spelling != own && (ov::qkt::EqualsNoCase(spelling, own) || attribute.IsReference() || inPlace);
                AttributePlan redeclared{&attribute, &attribute, nullptr,
                                         respelt ? StringBase(spelling) : StringBase()};
                redeclared.replacesRelation = !attribute.IsReference() && inherited.declared->IsReference();
                redeclared.heldAs = heldAs;
                return redeclared;
            }
            AttributePlan plan{&attribute, inherited.declared, inherited.base, inherited.inheritedSpelling};
            // What clashes above clashes wherever it is inherited, whatever it is declared as.
            plan.clashes = inherited.clashes && attribute.Is(Kestrix::Inheritance::Inherited);
            plan.heldAs = inherited.heldAs || inherited.base ? inherited.heldAs : heldAs;
            plan.inInheritedForm =
                inherited.inInheritedForm || (inheritedId && redeclaresForm(attribute, *inherited.declared)) ||
                (inherited.base && !(attribute.IsReference() && inherited.declared->IsReference()) &&
                 !holdsColumnValues(*inherited.declared) && redeclaresForm(attribute, *inherited.declared));
            return plan;
        }
        return {&attribute, &attribute, nullptr};
    }

    std::vector<ElementPlan> plans_;
    std::unordered_map<const ToEntityKx*, size_t> rows_;
    /// The attributes that clash, so that those that inherit them are left out too.
    std::unordered_set<const ToAttributeKx*> clashing_;
    /// The name of each id that the save adds.
    std::unordered_map<const ToEntityKx*, const StringBase*> gainingId_;
};

} // namespace

const StringBase& AttributePlan::name() const
{
    return inheritedSpelling.empty() ? declared->GetMappedName() : inheritedSpelling;
}

bool AttributePlan::losesValues() const
{
    return inInheritedForm && form().IsReference() != stored->IsReference();
}

bool ElementPlan::inheritsAddedId() const
{
    return id && id->owner().GetBaseEntity() == &id->owner();
}

std::vector<ElementPlan> planElements(ToStructureKx& model, std::span<const GainedId> gainingId)
{
    Planner planner(gainingId);
    for (const auto& entity : model.entities())
        planner.addWithAncestors(*entity);
    std::vector<ElementPlan> plans = planner.take();
    // A reader makes the elements that inherit after all others.
    std::stable_partition(plans.begin(), plans.end(), [](const ElementPlan& plan) { return plan.parent == nullptr; });
    return plans;
}

ToAttributeKx* declaredBaseOf(ToAttributeKx& attribute)
{
    return planBelowBase(attribute).base;
}

bool holdsColumnValues(const ToAttributeKx& attribute)
{
    return attribute.IsReference() && attribute.owner().category() == Kestrix::EntityCategory::LocalColumn &&
           attribute.name() == attr::kValues;
}

bool isDeclaredAsRelation(const ToAttributeKx& attribute)
{
    return attribute.IsReference() && !holdsColumnValues(attribute);
}

bool lacksTarget(const ToAttributeKx& attribute)
{
    return attribute.IsReference() && !attribute.GetReferenceTargetByIndex(1) && !holdsColumnValues(attribute);
}

} // namespace ATFX
