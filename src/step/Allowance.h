#pragma once

#include <cstdint>

namespace Kestrix {
class ToAttributeKx;
class ToEntityKx;
class ToStructureKx;
} // namespace Kestrix

namespace Kestrix::step {

/// What the passes at the end of a schema may build, counted in places: one for each attribute and one for each
/// entity that a reference may point to. Every entity holds copies of the attributes it inherits, and every attribute
/// of a select type lists all its entities, so a small schema could ask for gigabytes through a deep chain of
/// supertypes or a large select that many attributes share.
///
/// The allowance holds a chain as deep as allowed with an attribute at each level, and grows with what the schema
/// declares.
class SchemaAllowance {
public:
    static constexpr int64_t kPlacesAtLeast = int64_t{1} << 17;
    static constexpr int64_t kPlacesPerDeclaration = 16;

    /// For a model that holds what the schema declared, and nothing built from it yet.
    explicit SchemaAllowance(const ToStructureKx& store);

    /// Answers false, and takes nothing, when they would pass what is left.
    [[nodiscard]] bool Take(int64_t places);

private:
    int64_t left_;
};

/// The places that the attribute fills.
int64_t PlacesOf(const ToAttributeKx& attribute);
/// The places that copies of all the entity's attributes fill.
int64_t PlacesOf(const ToEntityKx& entity);

} // namespace Kestrix::step
