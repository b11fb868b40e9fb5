/*
 * Answers questions about an entity's attributes and sets their base names and inverses. Most of
 * the work is done by index, and most ByName variants only find the index and forward it.
 * FindAttributeIndex reports an unknown name as 0, for which the look-up by index must yield no
 * attribute. A missing attribute then gives a neutral answer, such as an empty text, Unknown, 0 or
 * null, or else an error code.
 */
#include "model/Structure.h"

#include <algorithm>

namespace Kestrix {

StringBase ToEntityKx::GetAttributeName(int32_t index) const
{
    const ToAttributeKx* attribute = GetAttributeByIndex(index);
    return attribute ? attribute->name() : StringBase();
}

DataTypeCode ToEntityKx::GetAttributeType(int32_t index) const
{
    const ToAttributeKx* attribute = GetAttributeByIndex(index);
    return attribute ? attribute->type() : DataTypeCode::Unknown;
}

// Three answers, so that a missing attribute is not taken for one with a single value.
ValueKind ToEntityKx::IsAggregateAttribute(int32_t index) const
{
    const ToAttributeKx* attribute = GetAttributeByIndex(index);
    if (!attribute)
        return ValueKind::NoSuchAttribute;
    return attribute->IsAggregate() ? ValueKind::Aggregate : ValueKind::Single;
}

// On failure `min` and `max` stay untouched, so a caller must look at the code before reading
// them. A maximum of 0 stands for an unbounded one, as creation stores it.
cErrCodeKx ToEntityKx::GetAttributeBounds(int32_t index, int32_t* min, int32_t* max) const
{
    const ToAttributeKx* attribute = GetAttributeByIndex(index);
    if (!attribute)
        return cErrCodeKx::OutOfRange;
    *min = attribute->shape().min;
    *max = attribute->shape().max;
    return cErrCodeKx::Ok;
}

StringBase ToEntityKx::GetAttributeBaseName(int32_t index) const
{
    const ToAttributeKx* attribute = GetAttributeByIndex(index);
    return attribute ? attribute->GetBaseName() : StringBase();
}

cErrCodeKx ToEntityKx::SetAttributeBaseName(int32_t index, WideView baseName)
{
    ToAttributeKx* attribute = GetAttributeByIndex(index);
    // The answer is AttributeNotFound even for a bad index, so the ByName variant can forward
    // index 0 without a test of its own.
    if (!attribute)
        return cErrCodeKx::AttributeNotFound;
    attribute->SetBaseName(baseName);
    return cErrCodeKx::Ok;
}

StringBase ToEntityKx::GetInverseName(int32_t index) const
{
    const ToAttributeKx* attribute = GetAttributeByIndex(index);
    // Only an attribute in one of the two roles of a pair is asked for its inverse name; otherwise
    // the answer is empty.
    const bool paired = attribute && (attribute->Is(InverseRole::Inverse) || attribute->Is(InverseRole::Partner));
    return paired ? attribute->GetInverseName() : StringBase();
}

int32_t ToEntityKx::GetReferenceTargetCount(int32_t index) const
{
    const ToAttributeKx* attribute = GetAttributeByIndex(index);
    return attribute ? attribute->GetReferenceTargetCount() : 0;
}

ToEntityKx* ToEntityKx::GetReferenceTarget(int32_t index, int32_t target) const
{
    const ToAttributeKx* attribute = GetAttributeByIndex(index);
    return attribute ? attribute->GetReferenceTargetByIndex(target) : nullptr;
}

std::vector<ToEntityKx*> ToEntityKx::GetReferenceTargets(int32_t index) const
{
    const ToAttributeKx* attribute = GetAttributeByIndex(index);
    if (!attribute)
        return {};
    // The vector is the caller's own, so later changes to the attribute's targets do not show in
    // it.
    return {attribute->targets().begin(), attribute->targets().end()};
}

// A reference without targets accepts any candidate, even null. Once it has targets, one match is
// enough and null is refused.
bool ToEntityKx::AcceptsReferenceTarget(int32_t index, ToEntityKx* candidate) const
{
    const ToAttributeKx* attribute = GetAttributeByIndex(index);
    if (!attribute || !attribute->IsReference())
        return false;
    if (attribute->targets().empty())
        return true;
    // Descent can only be followed within one store, so for a candidate from another store the
    // names decide. If the target is "door", a foreign "door" is accepted, but a foreign
    // "steel_door" is not, even where it is a subtype of the foreign "door". Within the same store
    // such a subtype passes through DescendsFrom.
    return candidate && std::ranges::any_of(attribute->targets(), [&](const ToEntityKx* target) {
               return &candidate->store_ == &target->store_ ? candidate->DescendsFrom(target)
                                                            : store_.NamesEqual(candidate->name_, target->name_);
           });
}

DataTypeCode ToEntityKx::GetAttributeTypeByName(WideView name) const
{
    return GetAttributeType(FindAttributeIndex(name));
}

ValueKind ToEntityKx::IsAggregateAttributeByName(WideView name) const
{
    return IsAggregateAttribute(FindAttributeIndex(name));
}

cErrCodeKx ToEntityKx::GetAttributeBoundsByName(WideView name, int32_t* min, int32_t* max) const
{
    const int32_t index = FindAttributeIndex(name);
    // Index 0 is caught here because GetAttributeBounds would answer OutOfRange, which does not
    // fit a question asked by name.
    return index == 0 ? cErrCodeKx::AttributeNotFound : GetAttributeBounds(index, min, max);
}

StringBase ToEntityKx::GetAttributeBaseNameByName(WideView name) const
{
    return GetAttributeBaseName(FindAttributeIndex(name));
}

cErrCodeKx ToEntityKx::SetAttributeBaseNameByName(WideView name, WideView baseName)
{
    return SetAttributeBaseName(FindAttributeIndex(name), baseName);
}

StringBase ToEntityKx::GetInverseNameByName(WideView name) const
{
    return GetInverseName(FindAttributeIndex(name));
}

// Only the attribute itself has to exist. The partner is handed on as a name and is not looked up
// here.
cErrCodeKx ToEntityKx::SetInverseAttribute(WideView name, WideView partner)
{
    ToAttributeKx* attribute = FindStoredAttribute(name);
    if (!attribute)
        return cErrCodeKx::AttributeNotFound;
    attribute->DeclareInverseOf(partner);
    return cErrCodeKx::Ok;
}

int32_t ToEntityKx::GetReferenceTargetCountByName(WideView name) const
{
    return GetReferenceTargetCount(FindAttributeIndex(name));
}

// Null for an unknown name as well as for a target that the attribute does not find.
ToEntityKx* ToEntityKx::GetReferenceTargetByName(WideView name, int32_t target) const
{
    return GetReferenceTarget(FindAttributeIndex(name), target);
}

std::vector<ToEntityKx*> ToEntityKx::GetReferenceTargetsByName(WideView name) const
{
    return GetReferenceTargets(FindAttributeIndex(name));
}

// An unknown name gives false, unlike a reference without targets, which accepts everything.
bool ToEntityKx::AcceptsReferenceTargetByName(WideView name, ToEntityKx* candidate) const
{
    return AcceptsReferenceTarget(FindAttributeIndex(name), candidate);
}

} // namespace Kestrix
