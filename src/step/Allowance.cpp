/*
 * Sets a budget of places from the size of the declared schema, which callers draw down before
 * they build.
 */
#include "step/Allowance.h"

#include "model/Structure.h"

namespace Kestrix::step {

SchemaAllowance::SchemaAllowance(const ToStructureKx& store)
{
    int64_t declarations = 0;
    for (const auto& entity : store.entities())
        declarations += 1 + entity->AttributeCount();
    // Ten entities with five attributes each make 60 declarations, so 131072 + 960 = 132032
    // places.
    left_ = kPlacesAtLeast + kPlacesPerDeclaration * declarations;
}

bool SchemaAllowance::Take(int64_t places)
{
    if (places > left_)
        return false;
    left_ -= places;
    return true;
}

int64_t PlacesOf(const ToAttributeKx& attribute)
{
    // An attribute with three targets costs 4.
    return 1 + int64_t{attribute.GetReferenceTargetCount()};
}

int64_t PlacesOf(const ToEntityKx& entity)
{
    int64_t places = 0;
    for (const auto& attribute : entity.attributes())
        places += PlacesOf(*attribute);
    return places;
}

} // namespace Kestrix::step
