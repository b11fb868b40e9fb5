/*
 * Decides which end of a relation a file omits, by looking up the partner attribute and comparing
 * ranks when both ends call themselves inverse.
 */
#include "step/InverseSide.h"

#include "model/Entity.h"

#include <tuple>

namespace Kestrix::step {
namespace {

/// The same for an attribute and its copies in subtypes.
auto Rank(const ToAttributeKx& attribute)
{
    return std::tuple(attribute.IsAggregate(), attribute.name().view(),
                      attribute.targets().front()->GetInternalName().view());
}

} // namespace

bool IsInverseSide(const ToAttributeKx& attribute)
{
    if (!attribute.Is(InverseRole::Inverse))
        return false;
    ToEntityKx* target = attribute.GetReferenceTargetByIndex(1);
    if (!target)
        return true;
    const ToAttributeKx* partner = target->FindStoredAttribute(attribute.GetInverseName());
    if (!partner)
        partner = AsStored(target->FindAttributeByName(attribute.GetInverseName()));
    const bool mutual = partner && partner->Is(InverseRole::Inverse) && !partner->targets().empty();
    // A partner that is mutual has a target, which Rank needs. As true ranks above false, an
    // aggregate facing a single attribute is the inverse side.
    return !mutual || Rank(attribute) > Rank(*partner);
}

} // namespace Kestrix::step
