/*
 * Fills a model with elements, attributes, enumerations and relations, all drawn by dice that
 * start from the caller's seed. Declare sets the order: enumerations and elements come first,
 * because attributes and relations later pick their types and owners from them. Two sets of taken
 * names, one for elements and enumerations and one for members, last through the whole build and
 * keep the drawn names distinct. The model holds the result, while the maker keeps only pointers
 * into it and ends with the call.
 */
#include "host/Dice.h"
#include "host/Sample.h"
#include "qkt/Format.h"

#include <set>

namespace test {
namespace {

using namespace Kestrix;
using enum DataTypeCode;

constexpr ov::WideView kNames[] = {
    u"Speed",   u"Speed_10",  u"_x41",     u"T",        u"U",    u"formula", u"AoThing",  u"TRUE",   u"INSTELEM",
    u"DT_LONG", u"UNDEFINED", u"xmlns",    u"s",        u"E5",   u"Entity",  u"2nd",      u"17",     u"a b",
    u"a/b",     u"a<b>&",     u"x.y-z",    u"a:b",      u"a\\b", u"a,b;",    u"\"it's\"", u"/*(*//", u"100%s",
    u"Größe",   u"µm²",       u"€ per km", u"Скорость", u"速度", u"a→b",
};

/// All that the store holds.
constexpr DataTypeCode kTypes[] = {Byte, Short, Long, LongLong, Float, Double, Time, String, ULongLong};

// {0, kMany} stands here twice, which gives it two of the six places to pick from.
constexpr struct Bounds {
    int64_t min, max;
} kBounds[] = {{0, 1}, {1, 1}, {0, kMany}, {0, kMany}, {1, kMany}, {0, 5}};

/// Each is the child of the one before it.
constexpr struct {
    ov::WideView base;
    ov::WideView fromParent;
    ov::WideView toParent;
    // Places left out are empty views, which AddHierarchy skips; aotest fills two of the four.
    ov::WideView attributes[4];
} kHierarchy[] = {
    {u"aotest", u"", u"", {u"version_date", u"external_references"}},
    {u"aomeasurement", u"children", u"test", {u"measurement_begin", u"description"}},
    {u"aomeasurementquantity", u"measurement_quantities", u"measurement", {u"datatype", u"dimension", u"maximum"}},
    {u"aolocalcolumn",
     u"local_columns",
     u"measurement_quantity",
     {u"flags", u"generation_parameters", u"sequence_representation"}},
};

class ModelMaker {
public:
    ModelMaker(IModelKx& model, uint32_t seed, NameFilter usable) : model_(model), dice_(seed), usable_(usable) {}

    void Declare()
    {
        model_.SetBaseModel(u"ASAM", u"29");
        IEnumKx* const enumerations[] = {AddEnumeration(), AddEnumeration()};
        AddHierarchy();
        AddElement(u"aoany");
        for (int subtypes = 0; subtypes < 3; ++subtypes) {
            // Taking the latest element stacks subtypes into deeper chains. In the first round
            // that is the aoany element.
            IEntityKx* parent = dice_.OneIn(2) ? elements_.back() : dice_.Pick(elements_);
            elements_.push_back(model_.CreateEntityFromBase(NewName(), parent, DeriveMode::Inherit));
        }
        // Eight types twice and String four times make 20 attributes. They are added after the
        // subtypes, so a supertype may gain an attribute when its subtypes already exist.
        for (const DataTypeCode type : kTypes)
            for (int copies = type == String ? 4 : 2; copies > 0; --copies) {
                const auto [owner, name, bounds] = NewMember();
                owner->CreateAttribute(name, type, bounds.min, bounds.max);
            }
        for (int round = 0; round < 4; ++round) {
            const auto [owner, name, bounds] = NewMember();
            owner->CreateEnumAttribute(name, dice_.Pick(enumerations), bounds.min, bounds.max);
            AddRelation();
        }
    }

private:
    struct Member {
        IEntityKx* owner;
        StringBase name;
        Bounds bounds;
    };

    StringBase NewName(std::set<StringBase>& taken)
    {
        StringBase name;
        // The filter must accept at least one of kNames, or this loop does not end.
        do
            name = dice_.Pick(kNames);
        while (!usable_(name));
        // Each failed insert adds one more digit: with "T" and "T4" taken, "T" may become "T4" and
        // then "T47". The filter has seen only the bare name.
        while (!taken.insert(name).second)
            ov::AppendFormat(name, u"%d", dice_.Below(10));
        return name;
    }
    StringBase NewName() { return NewName(elementNames_); }
    // One set serves the whole model, so a member added to a supertype cannot meet its own drawn
    // name in a subtype.
    StringBase NewMemberName() { return NewName(memberNames_); }
    // Braces evaluate from left to right, so the draws for owner, name and bounds come in a fixed
    // order. Function arguments would leave that order to the compiler.
    Member NewMember() { return {dice_.Pick(elements_), NewMemberName(), dice_.Pick(kBounds)}; }

    IEnumKx* AddEnumeration()
    {
        IEnumKx* enumeration = model_.CreateEnum(NewName());
        std::set<StringBase> items;
        // Dense values are 0, 1, 2, 3; the others are -5, 2, 9, 16, where no value equals its
        // position.
        const bool dense = dice_.OneIn(2);
        for (int32_t item = 0; item < 4; ++item)
            enumeration->AddItemWithValue(NewName(items), dense ? item : item * 7 - 5);
        return enumeration;
    }

    IEntityKx& AddElement(ov::WideView base)
    {
        IEntityKx& element = *elements_.emplace_back(model_.CreateEntity(NewName(), base, DeriveMode::FromBaseModel));
        element.DeriveAttribute(u"Id", u"id");
        element.DeriveAttribute(NewMemberName(), u"name");
        return element;
    }

    void AddHierarchy()
    {
        IEntityKx* parent = nullptr;
        for (const auto& level : kHierarchy) {
            IEntityKx& element = AddElement(level.base);
            // A base name used as it stands is not entered in memberNames_. It still cannot clash,
            // because no word of kNames, with or without digits, equals one of these base names.
            for (const ov::WideView attribute : level.attributes)
                if (!attribute.empty())
                    element.DeriveAttribute(dice_.OneIn(3) ? StringBase(attribute) : NewMemberName(), attribute);
            if (parent) {
                IAttributeKx* down = parent->CreateRelationTo(NewMemberName(), level.fromParent, &element);
                down->SetInverse(element.CreateRelationTo(NewMemberName(), level.toParent, parent));
            }
            parent = &element;
        }
        // After the loop, parent is the last level, the aolocalcolumn element.
        parent->CreateRelation(NewMemberName(), u"values", u"value_sequence");
    }

    void AddRelation()
    {
        // Both ends may fall on the same element; their names differ even then.
        const Member from = NewMember();
        const Member to = NewMember();
        const RelationKind kind = dice_.OneIn(3) ? RelationKind::Child : RelationKind::Info;
        IAttributeKx* relation =
            from.owner->CreateReferenceAttributeTo(from.name, to.owner, from.bounds.min, from.bounds.max, kind);
        if (dice_.OneIn(2))
            return;
        // The way back is Info with 0 to kMany, whatever the first end drew. Both attributes exist
        // before either names the other.
        IAttributeKx* inverse = to.owner->CreateReferenceAttributeTo(to.name, from.owner, 0, kMany, RelationKind::Info);
        inverse->SetInverseByName(from.owner->GetName(), from.name);
        relation->SetInverseByName(to.owner->GetName(), to.name);
    }

    IModelKx& model_;
    Dice dice_;
    NameFilter usable_;
    std::vector<IEntityKx*> elements_;
    std::set<StringBase> elementNames_;
    std::set<StringBase> memberNames_;
};

} // namespace

void DeclareSampleModel(IModelKx& model, uint32_t seed, NameFilter usable)
{
    ModelMaker(model, seed, usable).Declare();
}

} // namespace test
