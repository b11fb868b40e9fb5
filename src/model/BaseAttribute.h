#pragma once

#include "model/AttributeProperty.h"

#include <limits>

/// The words in which the tables of the base model are written.
namespace Kestrix::base {

/// The versions of the base model that have something, both ends included.
struct Versions {
    int32_t first = std::numeric_limits<int32_t>::min();
    int32_t last = std::numeric_limits<int32_t>::max();

    constexpr bool Contains(int32_t version) const { return first <= version && version <= last; }
};

/// One attribute of a base entity. It starts as a single mandatory value of every version, and each word answers a
/// changed copy: `Relation(u"unit", u"aounit").Optional().InverseOf(u"measurement_quantities")`.
struct Attribute {
    WideView name;
    DataTypeCode type;
    WideView enumeration{};
    WideView target{};
    WideView secondTarget{};
    WideView partner{};
    AttributeShape shape{};
    AggregateKind aggregateKind = AggregateKind::Set;
    Presence presence = Presence::Mandatory;
    RelationKind relationKind = RelationKind::Unspecified;
    Inheritance inheritance = Inheritance::Own;
    bool marker = false;
    Versions versions{};

    template <class T>
    constexpr Attribute With(T Attribute::*member, std::type_identity_t<T> value) const
    {
        Attribute changed = *this;
        changed.*member = value;
        return changed;
    }

    /// The bounds of an optional value, without the keyword `OPTIONAL` in the schema.
    constexpr Attribute AtMostOne() const { return With(&Attribute::shape, AttributeShape::Optional()); }
    constexpr Attribute Optional() const
    {
        return (shape.aggregate ? *this : AtMostOne()).With(&Attribute::presence, Presence::Optional);
    }
    constexpr Attribute Set(int32_t min = 0, int32_t max = 0) const
    {
        return With(&Attribute::shape, AttributeShape::Sequence(min, max));
    }
    constexpr Attribute List(int32_t min = 0) const
    {
        return Set(min).With(&Attribute::aggregateKind, AggregateKind::List);
    }
    constexpr Attribute Or(WideView entity) const { return With(&Attribute::secondTarget, entity); }
    /// Only the declaring side says so; the partner learns of it when the model is linked.
    constexpr Attribute InverseOf(WideView attribute) const { return With(&Attribute::partner, attribute); }
    constexpr Attribute Child() const { return With(&Attribute::relationKind, RelationKind::Child); }
    constexpr Attribute Inherited() const { return With(&Attribute::inheritance, Inheritance::Inherited); }
    constexpr Attribute Marked() const { return With(&Attribute::marker, true); }
    constexpr Attribute Since(int32_t version) const { return With(&Attribute::versions, {.first = version}); }
    constexpr Attribute Until(int32_t version) const { return With(&Attribute::versions, {.last = version}); }
};

constexpr Attribute Value(WideView name, DataTypeCode type)
{
    return {.name = name, .type = type};
}

constexpr Attribute Choice(WideView name, WideView enumeration)
{
    return {.name = name, .type = DataTypeCode::String, .enumeration = enumeration};
}

constexpr Attribute Relation(WideView name, WideView target)
{
    return {.name = name, .type = DataTypeCode::Reference, .target = target};
}

using enum DataTypeCode;

} // namespace Kestrix::base
