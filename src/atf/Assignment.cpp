// Where the values of an assignment go.

#include "atf/Assignment.h"

#include "atf/Columns.h"
#include "atf/ReadLog.h"
#include "atf/TypeNames.h"
#include "instances/Instance.h"
#include "model/BaseNames.h"
#include "model/Structure.h"
#include "qkt/Format.h"

namespace Kestrix::atf {

// `attribute` is held by reference and must outlive the assignment. An absent attribute starts
// without a channel, and storing does nothing until a carrier brings one.
Assignment::Assignment(ToInstKx& instance, const AssignedAttribute& attribute, Dialect dialect,
                       ReferenceTable& references, ReadLog& log)
    : instance_(instance), attribute_(attribute), dialect_(dialect), references_(references), log_(log),
      type_(attribute.type), cursor_{&instance, attribute.index},
      channel_(IsAbsent() ? nullptr : instance.GetChannelAt(attribute.index))
{
    if (TakesPlaceOfList())
        instance.SetChannelLengthAt(attribute.index, 0);
}

/// A list takes the place of one that an earlier assignment gave the attribute whole, also at the positions of values
/// that do not suit the type, which hold no value. A single value that does not suit the type leaves the earlier one,
/// as stored files have been read.
bool Assignment::TakesPlaceOfList() const
{
    const ToAttributeKx* declared = channel_ ? instance_.GetAttribute(attribute_.index) : nullptr;
    return declared && declared->IsAggregate();
}

void Assignment::SetType(std::string_view typeName)
{
    // A name that is not listed leaves the type as it was.
    if (const DataTypeCode named = ListedType(typeName); named != DataTypeCode::Unknown)
        type_ = named;
    // In V1.3 the sequence waits for the first value or component, which may still settle the
    // type.
    if (AwaitsSequence() && dialect_ == Dialect::V14)
        OpenSequence();
    else if (IsAbsent() && !HasCarrier())
        OpenInstanceAttribute();
}

void Assignment::SetTarget(const ToEntityKx& target)
{
    type_ = DataTypeCode::Reference;
    // Takes precedence over the target that the model declares when references by id are deferred.
    namedTarget_ = &target;
}

void Assignment::OpenSequence()
{
    ToEntityKx* entity = instance_.GetModel().FindEntityByName(SequenceNameFromType(type_));
    ToInstKx* sequence = entity ? entity->CreateInstance() : nullptr;
    // `Stop` must not return, since the code below relies on a sequence and a channel.
    if (!sequence)
        log_.Stop("\nWrong sequence entity!!!\n");
    CarryIn(*sequence);
    if (!channel_)
        log_.Stop("\nNo sequence channel  !!!\n");
}

void Assignment::OpenInstanceAttribute()
{
    ToEntityKx* entity = instance_.GetModel().FindEntityByName(AttributeEntityNameFromType(SequenceStorageType(type_)));
    // Without a carrier the channel stays null, the values are dropped, and `End` reports the
    // attribute as wrong.
    if (ToInstKx* carrier = entity ? entity->CreateInstance() : nullptr) {
        carrier->SetStringValue(names::kName, attribute_.name);
        CarryIn(*carrier);
    }
}

void Assignment::CarryIn(ToInstKx& carrier)
{
    // From here on `HasCarrier` is true. The position is kept: a V1.3 column opened by its first
    // value has already advanced to 1, and that value lands there.
    cursor_.instance = &carrier;
    cursor_.attribute = carrier.FindAttribute(names::kValues);
    channel_ = carrier.GetChannelAt(cursor_.attribute);
}

void Assignment::AddComponent(const StringBase& name, const StringBase* path, Component component)
{
    // A count of 0 means that the component names none, so the instance's own `value_count`
    // serves, or 0 if that is missing too.
    if (component.count == 0)
        component.count = instance_.Value<int32_t>(u"value_count").value_or(0);
    if (const std::string_view fault = ReadComponent(path, component); !fault.empty())
        log_.Error(ov::Format("\n*** Component %.64s %s. ***\n", name.view(), fault));
}

/// Answers what is wrong with it.
std::string_view Assignment::ReadComponent(const StringBase* path, const Component& component)
{
    if (!path)
        return "not found";
    if (AwaitsSequence() && dialect_ == Dialect::V13 && component.IsSupported()) {
        type_ = component.type;
        OpenSequence();
    }
    // `AwaitsSequence` still holds here for a V1.4 column whose type was not named.
    if (!component.IsSupported() || !IsLocalColumn(instance_.GetEntity()) || !channel_ || AwaitsSequence())
        return "is not supported";
    try {
        return ReadComponentValues(ov::platform::File(*path), component, cursor_) ? "" : "is incomplete";
    } catch (const ov::platform::SystemError&) {
        return "cannot be read";
    }
}

void Assignment::End()
{
    // A V1.4 column must have named its type by now, or there is no sequence to hold its values.
    if (AwaitsSequence() && dialect_ == Dialect::V14)
        log_.Stop("\nValues error on ATF-File.\n");
    references_.SetPending(attribute_.index, std::move(pending_));
    // The length follows the positions passed, not the values stored: three literals of which the
    // last did not suit the type still give length 3.
    cursor_.instance->SetChannelLengthAt(cursor_.attribute, cursor_.position);

    if (HasCarrier() && IsAbsent()) {
        // Instance attributes add up, one carrier for each assignment, whereas a column below
        // refers to one sequence, and a later one replaces it.
        instance_.AddReferenceValue(names::kInstanceAttributes, cursor_.instance);
    } else if (HasCarrier()) {
        instance_.SetValuesAt(attribute_.index, 1, 1, &cursor_.instance, DataTypeCode::Reference);
        instance_.SetChannelLengthAt(attribute_.index, 1);
    } else if (IsAbsent()) {
        log_.Trace(NarrowStringBase(attribute_.name.view()));
        log_.Error("*** Wrong Attribute ***\n");
    } else if (cursor_.position > 1 && !instance_.GetAttribute(attribute_.index)->IsAggregate()) {
        log_.Error(ov::Format("\n*** Attribute %.64s keeps only its first value. ***\n", attribute_.name.view()));
    }
}

} // namespace Kestrix::atf
