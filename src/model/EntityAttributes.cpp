/*
 * Adds, replaces, inherits and erases the attributes of an entity, and keeps the list, the name
 * index and the instance records in step. The functions that make a new attribute end in
 * `NewAttribute`, which refuses a taken name or carries the old settings over, and then in
 * `Place`, which appends or redefines. Whatever moves attributes to other positions ends in
 * `ReindexAttributes`, since the index holds positions that count from 1. The list and the index
 * must agree before `AttributesChanged` is called.
 */
#include "model/Structure.h"

#include <algorithm>
#include <unordered_set>

namespace Kestrix {
namespace {

/// What the schema said about an attribute outlasts a new definition of its type and bounds.
void CarryOver(const ToAttributeKx& old, ToAttributeKx& replacement)
{
    // An unclaimed attribute counts as redeclared once it is defined anew; any other inheritance
    // is kept as it was.
    replacement.Set(old.Is(Inheritance::Unclaimed) ? Inheritance::Redeclared : old.Get<Inheritance>());
    replacement.Set(old.Get<InverseRole>());
    replacement.Set(old.Get<AggregateKind>());
    replacement.Set(old.Get<Presence>());
    // An enumeration brings its own type origin, which the old one must not overwrite.
    if (!replacement.enumeration())
        replacement.Set(old.Get<TypeOrigin>());
    replacement.SetInverseName(old.GetInverseName());
}

} // namespace

int32_t ToEntityKx::FindAttributeIndex(WideView name) const
{
    // Whether case matters is the store's setting, so the same name can be taken in one store and
    // free in another.
    return attributeIndex_.Find(name, store_.GetCaseSensitive());
}

cErrCodeKx ToEntityKx::AddAttributeOfType(WideView name, DataTypeCode type, AttributeShape shape)
{
    return NewAttribute(std::make_unique<ToAttributeKx>(name, type, shape, *this));
}

cErrCodeKx ToEntityKx::AddEnumAttribute(WideView name, IEnumKx* enumeration, AttributeShape shape)
{
    // Without an enumeration the attribute becomes a plain string.
    return enumeration ? NewAttribute(std::make_unique<ToAttributeKx>(name, *enumeration, shape, *this))
                       : AddAttributeOfType(name, DataTypeCode::String, shape);
}

cErrCodeKx ToEntityKx::AddReferenceAttribute(WideView name, ToEntityKx* target, AttributeShape shape)
{
    // Without a target it is still a reference, but one that names no entity.
    return target ? NewAttribute(std::make_unique<ToAttributeKx>(name, *target, shape, *this))
                  : AddAttributeOfType(name, DataTypeCode::Reference, shape);
}

cErrCodeKx ToEntityKx::CreateMultiTargetReferenceAttribute(WideView name, std::span<ToEntityKx* const> targets,
                                                           AttributeShape shape)
{
    auto attribute = std::make_unique<ToAttributeKx>(name, DataTypeCode::Reference, shape, *this);
    // An empty list, or one that begins with null, gives a reference without targets and leaves
    // the type origin as the constructor set it.
    if (!targets.empty() && targets.front()) {
        attribute->SetReferenceTargets({targets.begin(), targets.end()});
        attribute->Set(TypeOrigin::DefinedType);
    }
    return NewAttribute(std::move(attribute));
}

cErrCodeKx ToEntityKx::NewAttribute(std::unique_ptr<ToAttributeKx> attribute)
{
    // The check comes before any change, so a refusal leaves the entity as it was.
    if (!CanTake(attribute->name()))
        return cErrCodeKx::AttributeExists;
    // An old attribute can turn up here only while replacing is on. Its settings must be read
    // before `Place`, which overwrites it.
    if (const ToAttributeKx* old = FindStoredAttribute(attribute->name()))
        CarryOver(*old, *attribute);
    Place(std::move(attribute));
    return cErrCodeKx::Ok;
}

cErrCodeKx ToEntityKx::AddAttribute(ToAttributeKx& source)
{
    if (!CanTake(source.name()))
        return cErrCodeKx::AttributeExists;
    // Nothing is carried over here, unlike in `NewAttribute`: the copy keeps what its source says,
    // even when it replaces an attribute.
    Place(std::make_unique<ToAttributeKx>(source, *this));
    return cErrCodeKx::Ok;
}

/// Appends the attribute, or redefines the one of its name.
void ToEntityKx::Place(std::unique_ptr<ToAttributeKx> attribute)
{
    const int32_t index = FindAttributeIndex(attribute->name());
    if (index == 0) {
        attributes_.push_back(std::move(attribute));
        // The count already includes the new attribute, so the third one is entered as 3. No other
        // position changes, and the index needs no rebuilding.
        attributeIndex_.Insert(attributes_.back()->name(), AttributeCount());
        return;
    }
    ToAttributeKx& existing = *attributes_[index - 1];
    // The names can be equal and still differ in case, so the entry is replaced as well. This has
    // to happen while both names can be read, before the new attribute is moved from.
    attributeIndex_.Erase(existing.name(), index);
    attributeIndex_.Insert(attribute->name(), index);
    // The existing object is redefined rather than exchanged, so pointers to it stay valid and its
    // position stays the same.
    existing.Redefine(std::move(*attribute));
    AttributesChanged();
}

// Gathers the entity and the subtypes that hold an inherited copy, lets them replace while `make`
// runs, and then puts the hierarchy back. Say A has the subtypes B, with an inherited copy, and C,
// with its own declaration: A and B are replacing, and C is missing from A's subtypes until `make`
// is done.
IAttributeKx* ToEntityKx::RedeclareInPlace(WideView name, const std::function<IAttributeKx*()>& make)
{
    // What `make` passes down reaches only the subtypes that hold a copy: one that declares the name itself is set
    // aside for the while, and with it all below it.
    struct SetAside {
        ToEntityKx* entity;
        std::vector<ToEntityKx*> subtypes;
    };
    std::vector<ToEntityKx*> replacing{this};
    std::unordered_set<const ToEntityKx*> seen{this};
    std::vector<SetAside> setAside;
    // The list grows while it is walked, so the loop goes by index; iterators would not survive
    // `push_back`. `seen` admits an entity once, which ends the walk in diamonds and cycles.
    for (size_t next = 0; next < replacing.size(); ++next) {
        ToEntityKx& entity = *replacing[next];
        const auto declaresItsOwn = [name](const ToEntityKx* subtype) {
            const ToAttributeKx* attribute = subtype->FindStoredAttribute(name);
            return attribute && !attribute->Is(Inheritance::Inherited);
        };
        if (std::ranges::any_of(entity.subtypes_, declaresItsOwn)) {
            // The whole list is saved, not just what is taken out, so that the order of the
            // subtypes can be restored.
            setAside.push_back({&entity, entity.subtypes_});
            std::erase_if(entity.subtypes_, declaresItsOwn);
            // The set mirrors the list and would still report the subtypes that were taken out.
            entity.subtypeSet_.reset();
        }
        for (ToEntityKx* subtype : entity.subtypes_) {
            if (subtype->HasAttribute(name) && seen.insert(subtype).second)
                replacing.push_back(subtype);
        }
    }
    // The saved lists are moved back, so this may run only once; the failing and the normal path
    // each call it once.
    const auto restore = [&] {
        for (ToEntityKx* entity : replacing)
            entity->replaceAttributes_ = false;
        for (SetAside& each : setAside) {
            each.entity->subtypes_ = std::move(each.subtypes);
            each.entity->subtypeSet_.reset();
        }
    };
    for (ToEntityKx* entity : replacing)
        entity->replaceAttributes_ = true;
    IAttributeKx* made = nullptr;
    // The interface reports errors by throwing. Without this the subtypes set aside would stay cut
    // off and replacing would stay on.
    try {
        made = make();
    } catch (...) {
        restore();
        throw;
    }
    restore();
    // A redeclared one would stand for an attribute of the base element.
    if (made)
        AsStored(made)->Set(Inheritance::Own);
    return made;
}

// Builds the merged list on the side and swaps it in. With the supertype's A, B, C, a `count` of 2
// and own attributes b and D, the result is A as an inherited copy, b as redeclared, then D.
void ToEntityKx::InheritAttributes(ToEntityKx& supertype, int32_t count)
{
    // A larger count is cut to what the supertype has; zero, a negative count or the entity itself
    // changes nothing.
    count = std::min(count, supertype.AttributeCount());
    if (count <= 0 || &supertype == this)
        return;

    // Whatever can fail comes first, while the entity is still whole.
    std::vector<std::unique_ptr<ToAttributeKx>> merged(count);
    // `destinations` points into `merged`, so it must never reallocate. The reserved room covers
    // the case that every own attribute goes behind the inherited ones.
    merged.reserve(merged.size() + attributes_.size());
    // One entry for each own attribute: the slot it takes among the inherited ones, or null if it
    // goes behind them.
    std::vector<std::unique_ptr<ToAttributeKx>*> destinations(attributes_.size());
    for (int32_t i = 0; i < count; ++i) {
        ToAttributeKx& inherited = *supertype.attributes_[i];
        // Case is ignored here whatever the store's setting is.
        const int32_t own = attributeIndex_.Find(inherited.name(), false);
        // Two inherited names that differ only in case can find the same own attribute. The first
        // gets it, and the second is copied like any other.
        if (own != 0 && !destinations[own - 1]) {
            destinations[own - 1] = &merged[i];
        } else {
            merged[i] = std::make_unique<ToAttributeKx>(inherited, *this);
            merged[i]->Set(Inheritance::Inherited);
        }
    }

    for (size_t i = 0; i < attributes_.size(); ++i) {
        if (destinations[i]) {
            attributes_[i]->Set(Inheritance::Redeclared);
            *destinations[i] = std::move(attributes_[i]);
        } else {
            merged.push_back(std::move(attributes_[i]));
        }
    }
    // Every old attribute has been moved by now, so the assignment destroys none of them.
    attributes_ = std::move(merged);
    ReindexAttributes();
}

cErrCodeKx ToEntityKx::EraseAttribute(WideView name)
{
    const int32_t index = FindAttributeIndex(name);
    if (index == 0)
        return cErrCodeKx::AttributeNotFound;
    // One mark for each attribute, as `EraseMarked` reads them by position; index 3 sets mark 2.
    std::vector<bool> erased(attributes_.size());
    erased[index - 1] = true;
    EraseMarked(erased);
    return cErrCodeKx::Ok;
}

// The attribute in front of a gap counts the positions that went after it, for files that keep the positions of the
// schema they were read with. A gap at the front has no one to count it.
int32_t ToEntityKx::EraseMarked(const std::vector<bool>& erased)
{
    constexpr AttributeProperty kGap = AttributeProperty::RemovedFollowers;
    std::vector<std::unique_ptr<ToAttributeKx>> removed;
    removed.reserve(std::ranges::count(erased, true));
    // Counts the survivors and is also the position that the next one moves to, so the list closes
    // up in place and keeps its order.
    size_t kept = 0;
    for (size_t i = 0; i < attributes_.size(); ++i) {
        if (!erased[i]) {
            if (kept != i)
                attributes_[kept] = std::move(attributes_[i]);
            ++kept;
            continue;
        }
        if (kept > 0) {
            ToAttributeKx& previous = *attributes_[kept - 1];
            // The gap that the removed attribute had counted passes on too. If B and C go from A,
            // B, C, D, A counts 1 and then 2; had C already counted 2, A would end at 4.
            previous.SetProperty(kGap, previous.GetProperty(kGap) + attributes_[i]->GetProperty(kGap) + 1);
        }
        // Held until the function returns, so that the records can still use it.
        removed.push_back(std::move(attributes_[i]));
    }
    if (removed.empty())
        return 0;
    // Cuts off only slots that were moved from.
    attributes_.resize(kept);
    // The records follow while the removed attributes still exist.
    ReindexAttributes();
    return static_cast<int32_t>(removed.size());
}

void ToEntityKx::ReindexAttributes()
{
    // Rebuilt from nothing, because one insertion or removal shifts every position behind it.
    attributeIndex_.Clear();
    for (int32_t index = 1; index <= AttributeCount(); ++index)
        attributeIndex_.Insert(attributes_[index - 1]->name(), index);
    AttributesChanged();
}

} // namespace Kestrix
