#pragma once

#include "model/AttributeProperty.h"

#include <unordered_map>

namespace Kestrix {
class ToStructureKx;
}

/// While a schema is read, an attribute whose type is a name refers to an entity of that name, or to a placeholder.
/// These passes give it the type that the name stands for. A name that stands for nothing keeps its placeholder.
namespace Kestrix::step {

class SchemaAllowance;

struct Aggregate {
    AttributeShape shape;
    AggregateKind kind;
};

/// By their entries among the defined types, which hold only names.
using AggregateAliases = std::unordered_map<int32_t, Aggregate>;

/// For selects and aliases; then runs `ResolveReferenceTargets`. Answers false, and stops, where the references it
/// makes would pass the allowance.
[[nodiscard]] bool ResolveExpressTypes(ToStructureKx& store, const AggregateAliases& aggregates,
                                       SchemaAllowance& allowance);

/// For enumerations; then removes the placeholders of types and enumerations that nothing refers to any more.
void ResolveReferenceTargets(ToStructureKx& store);

} // namespace Kestrix::step
