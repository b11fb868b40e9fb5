#pragma once

#include "plugin/hosttypes/AttributeInterface.h"

namespace Kestrix {

/// How many values an attribute holds. Unlike on the host's interfaces, a maximum of 0 means no upper bound.
struct AttributeShape {
    bool aggregate = false;
    int32_t min = 1;
    int32_t max = 1;

    static constexpr AttributeShape Mandatory() { return {false, 1, 1}; }
    static constexpr AttributeShape Optional() { return {false, 0, 1}; }
    static constexpr AttributeShape Sequence(int32_t min, int32_t max = 0) { return {true, min, max}; }

    bool operator==(const AttributeShape&) const = default;
};

enum class ValueKind : uint32_t { Single = 0, Aggregate = 1, NoSuchAttribute = 2 };

/// The ten small numbers in which an attribute keeps what its schema said.
enum class AttributeProperty : uint32_t {
    Inherited = 0,
    Inverse = 1,
    /// The entry in the store's table of defined types, and the number of its members.
    DefinedType = 2,
    DefinedTypeMembers = 3,
    Logical = 4,
    AggrType = 5,
    DefType = 6,
    Optional = 7,
    /// How many attributes followed this one in the schema and were removed. Data files keep their positions.
    RemovedFollowers = 8,
    RefType = 9,
};
inline constexpr uint32_t kAttributePropertyCount = 10;

enum class InverseRole : uint32_t {
    None = 0,
    /// Declares itself the inverse of its partner.
    Inverse = 1,
    /// The explicit attribute that an inverse one names.
    Partner = 3,
};
enum class LogicalKind : uint32_t { None = 0, Boolean = 1, Logical = 2 };
enum class AggregateKind : uint32_t { Set = 0, List = 1, Bag = 2, Array = 3 };
enum class TypeOrigin : uint32_t { Plain = 0, Enumeration = 1, DefinedType = 2 };
enum class Presence : uint32_t { Mandatory = 0, Optional = 1 };

// The property whose values an enumeration names.
constexpr AttributeProperty PropertyOf(Inheritance)
{
    return AttributeProperty::Inherited;
}
constexpr AttributeProperty PropertyOf(InverseRole)
{
    return AttributeProperty::Inverse;
}
constexpr AttributeProperty PropertyOf(LogicalKind)
{
    return AttributeProperty::Logical;
}
constexpr AttributeProperty PropertyOf(AggregateKind)
{
    return AttributeProperty::AggrType;
}
constexpr AttributeProperty PropertyOf(TypeOrigin)
{
    return AttributeProperty::DefType;
}
constexpr AttributeProperty PropertyOf(Presence)
{
    return AttributeProperty::Optional;
}
constexpr AttributeProperty PropertyOf(RelationKind)
{
    return AttributeProperty::RefType;
}

} // namespace Kestrix
