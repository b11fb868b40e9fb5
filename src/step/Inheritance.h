#pragma once

#include <cstdint>

namespace Kestrix {
class ToEntityKx;
class ToStructureKx;
} // namespace Kestrix

namespace Kestrix::step {

class SchemaAllowance;

inline constexpr int32_t kMaxInheritanceLevel = 500;

enum class InheritanceOutcome {
    Complete,
    /// An entity lies in or below a cycle, or below the last level. No entity has inherited anything.
    Unordered,
    /// Inheriting stopped where it would have passed the allowance. Some entities have inherited, others not.
    PastAllowance,
};

struct InheritanceLevels {
    /// An entity without supertypes has level 1.
    int32_t highest = 1;
    InheritanceOutcome outcome = InheritanceOutcome::Complete;
};

/// Gives every entity the attributes of its supertypes, in the order in which physical files list them: those of the
/// first supertype, those of the others, then its own.
InheritanceLevels ComputeInheritanceLevels(ToStructureKx& store, SchemaAllowance& allowance);

/// Puts the entity's attributes in front of those of all entities below it, and answers how many these are.
int32_t CollectSubtypes(ToEntityKx& entity);

} // namespace Kestrix::step
