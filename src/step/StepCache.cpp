#include "step/StepCache.h"

#include "instances/Instance.h"
#include "model/Entity.h"

namespace Kestrix::step {
namespace {

/// 0 when the target's entity has no attribute that is the inverse of this one. One that names the attribute's own
/// entity goes before one that names a supertype.
int32_t FindInverse(const ToAttributeKx& attribute, const ToEntityKx& target)
{
    int32_t ofSupertype = 0;
    for (int32_t index = 1; index <= target.AttributeCount(); ++index) {
        const ToAttributeKx& candidate = *target.GetAttributeByIndex(index);
        if (!candidate.Is(InverseRole::Inverse) || candidate.GetInverseName() != attribute.name())
            continue;
        const ToEntityKx* named = candidate.GetReferenceTargetByIndex(1);
        if (named == &attribute.owner())
            return index;
        if (ofSupertype == 0 && attribute.owner().DescendsFrom(named))
            ofSupertype = index;
    }
    return ofSupertype;
}

bool Link(const StepCache::Reference& reference, ToInstKx* target)
{
    ToInstKx* holder = reference.holder;
    ToChaHandleKx* channel = holder->GetChannelAt(reference.attribute);
    if (!channel || Failed(channel->SetValue(reference.position, target)))
        return false;
    if (const int32_t inverse = FindInverse(*channel->GetAttribute(), target->GetEntity()))
        target->AddValueAt(inverse, &holder, DataTypeCode::Reference);
    return true;
}

} // namespace

void StepCache::AddReference(const Reference& reference)
{
    if (reference.number != 0)
        references_.push_back(reference);
}

size_t StepCache::ResolveStepReferences() const
{
    size_t unresolved = 0;
    for (const Reference& reference : references_) {
        const auto found = instances_.find(reference.number);
        unresolved += found == instances_.end() || !Link(reference, found->second);
    }
    return unresolved;
}

} // namespace Kestrix::step
