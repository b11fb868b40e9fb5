#pragma once

#include <cstdint>

namespace Kestrix {
class ToEntityKx;
class ToStructureKx;
} // namespace Kestrix

namespace Kestrix::step {

inline constexpr int32_t kMaxInheritanceLevel = 500;

/// A deep chain hands each attribute down to every level below it, so a small schema could ask for a model of
/// millions of attributes. Inheriting may write this many attribute places, which hold a chain as deep as allowed with
/// an attribute at each level, and so many more for each entity and each attribute that the model had before.
inline constexpr int64_t kInheritedPlacesAtLeast = int64_t{1} << 17;
inline constexpr int64_t kInheritedPlacesPerDeclaration = 16;

enum class InheritanceOutcome {
    Complete,
    /// An entity lies in or below a cycle, or below the last level. No entity has inherited anything.
    Unordered,
    /// Inheriting stopped where it would have written more places than allowed. Some entities have inherited, others
    /// not.
    TooManyAttributes,
};

struct InheritanceLevels {
    /// An entity without supertypes has level 1.
    int32_t highest = 1;
    InheritanceOutcome outcome = InheritanceOutcome::Complete;
};

/// Gives every entity the attributes of its supertypes, in the order in which physical files list them: those of the
/// first supertype, those of the others, then its own.
InheritanceLevels ComputeInheritanceLevels(ToStructureKx& store);

/// Puts the entity's attributes in front of those of all entities below it, and answers how many these are.
int32_t CollectSubtypes(ToEntityKx& entity);

} // namespace Kestrix::step
