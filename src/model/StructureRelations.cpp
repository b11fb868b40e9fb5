/*
 * Completes the inverse side of relations between entities. One pass goes over the attributes with
 * the inverse role and marks the attribute that each one names in its target entity as the
 * partner. The other walks down the levels below AoTest and names the parent reference of each.
 */
#include "model/Structure.h"

namespace Kestrix {
namespace {

cErrCodeKx LinkPartner(const ToAttributeKx& inverse)
{
    ToEntityKx* target = inverse.GetReferenceTargetByIndex(1);
    if (!target)
        return cErrCodeKx::EntityNotFound;
    ToAttributeKx* partner = target->FindStoredAttribute(inverse.GetInverseName());
    if (!partner)
        return cErrCodeKx::AttributeNotFound;
    // A partner that is already marked keeps the inverse name it has.
    if (!partner->Is(InverseRole::Partner)) {
        partner->SetInverseName(inverse.name());
        partner->Set(InverseRole::Partner);
    }
    return cErrCodeKx::Ok;
}

} // namespace

cErrCodeKx ToStructureKx::LinkInverseAttributes()
{
    for (const auto& entity : entities_) {
        for (const auto& attribute : entity->attributes()) {
            if (!attribute->Is(InverseRole::Inverse))
                continue;
            // The first failure ends the pass; links made before it stay.
            if (const cErrCodeKx code = LinkPartner(*attribute); Failed(code))
                return code;
        }
    }
    return cErrCodeKx::Ok;
}

void ToStructureKx::LinkTestLevelInverses()
{
    constexpr int kMaxLevels = 19;
    constexpr WideView kChildren = u"children";

    const ToEntityKx* test = FindEntityByName(u"AoTest");
    ToEntityKx* level = test ? test->GetDirectSubtype(1) : nullptr;
    // Each round steps to the target of "children"; the limit also ends a chain that loops.
    for (int depth = 0; level && depth < kMaxLevels; ++depth) {
        level = level->GetReferenceTargetByName(kChildren, 1);
        const ToEntityKx* base = level ? level->GetLastSupertype() : nullptr;
        if (!base)
            return;
        level->SetInverseAttribute(base->GetInternalName() == u"AoMeasurement" ? u"test" : u"parent_test", kChildren);
    }
}

} // namespace Kestrix
