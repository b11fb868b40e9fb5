// The walk's operations on the values of attributes: reading and writing them, ids and references, and the length of
// channels.

#include "host/walk/Values.h"
#include "host/walk/Walker.h"

#include <limits>

namespace tavwalk {
namespace {

// Repeated entries weight the draw: three of the six are 1, and the 0 writes an empty list of
// references.
constexpr uint32_t kReferenceCounts[] = {1, 1, 1, 0, 2, 3};
// Serves insertion and deletion alike. The 0 and the largest uint32_t try the ends of the range.
constexpr uint32_t kInsertCounts[] = {1, 1, 2, 3, 0, std::numeric_limits<uint32_t>::max()};

std::string Range(int32_t start, int32_t count)
{
    return " from " + Number(start) + " take " + Number(count);
}

} // namespace

// Reads a drawn range of one attribute that passes the filter, and records range, values and
// status. The start and count are drawn from the current number of values, which CountOf finds
// first.
void Walker::ReadValues(Random& random, Filter filter)
{
    const Instance instance = PickInstance(random);
    IAttributeKx* attribute = PickAttribute(random, instance, filter);
    if (!attribute)
        return transcript_.Note("GetValues: no instance or attribute");
    const uint32_t count = CountOf(instance, *attribute);
    ValuesRequest request(attribute, DrawStart(random, count), DrawCount(random, count));
    const ToIntMsgKx status = data_->Try(&Plugin::GetValues, instance.get(), &request);
    transcript_.Call("GetValues " + NameOf(instance.get()) + " " + NameOf(*attribute) +
                         Range(request.GetStart(), request.GetCount()) + " = " + ValuesText(request.Values()),
                     status);
    NoteIds(*attribute, request.Values());
    // References read from the plugin are held by the caller and must be given back. This comes
    // last, because the transcript and NoteIds still use the values.
    if (request.Values().GetType() == DataTypeCode::Reference)
        request.Values().ReleaseReferences();
}

void Walker::GetValues(Random& random)
{
    ReadValues(random, IsAny);
}

void Walker::GetReferences(Random& random)
{
    ReadValues(random, IsReference);
}

// Shared end of all the operations here that set values. Three times in four it writes from
// position 1, otherwise from a drawn start; one time in five the values go through MakeExtern
// instead of SetValues.
void Walker::WriteValues(Random& random, const Instance& instance, IAttributeKx& attribute, ValueSequence values)
{
    const int32_t start = random.OneIn(4) ? DrawStart(random, CountOf(instance, attribute), Access::Write) : 1;
    const bool cut = random.OneIn(5);
    // The text is made before the values are moved into the request, since afterwards the
    // parameter no longer holds them.
    const std::string call = std::string(cut ? "MakeExtern " : "SetValues ") + NameOf(instance.get()) + " " +
                             NameOf(attribute) + " at " + Number(start) + " " + ValuesText(values);
    ValuesRequest request(&attribute, start, std::move(values));
    ToIntMsgKx status;
    if (cut) {
        RequestSource source({&request, 1});
        status = data_->Try(&Plugin::MakeExtern, instance.get(), &source);
    } else {
        status = data_->Try(&Plugin::SetValues, instance.get(), &request);
    }
    transcript_.Call(call, status);
    // Ids from a refused write are not noted, as the instance did not take them. The values are
    // read from the request, which owns them by now.
    if (status == cErrCodeKx::Ok)
        NoteIds(attribute, request.Values());
}

void Walker::SetValues(Random& random)
{
    const Instance instance = PickInstance(random);
    // References are left to SetReferences, which must find instances to point at. Id attributes
    // can still turn up here, and get their values from DrawIds like those in SetId.
    IAttributeKx* attribute = PickAttribute(random, instance, IsNoReference);
    if (!attribute)
        return transcript_.Note("SetValues: no instance or attribute");
    WriteValues(random, instance, *attribute,
                IsIdAttribute(*attribute) ? DrawIds(random, *attribute) : DrawValues(random, *attribute));
}

void Walker::SetId(Random& random)
{
    const Instance instance = PickInstance(random);
    IAttributeKx* attribute = PickAttribute(random, instance, IsIdAttribute);
    if (!attribute)
        return transcript_.Note("SetValues: no instance or id attribute");
    // Two times in three the id is a drawn one; the remaining third goes on to copy an id that is
    // already in use.
    if (!random.OneIn(3))
        return WriteValues(random, instance, *attribute, DrawIds(random, *attribute));

    // The id of another instance, so that two hold the same.
    const Instance other = PickInstance(random);
    IAttributeKx* otherId = PickAttribute(random, other, IsIdAttribute);
    if (!otherId)
        return transcript_.Note("GetValues: no other instance with an id");
    // Start 1 with the largest count asks for all the values, however many there are.
    ValuesRequest request(otherId, 1, std::numeric_limits<int32_t>::max());
    const ToIntMsgKx status = data_->Try(&Plugin::GetValues, other.get(), &request);
    transcript_.Call("GetValues " + NameOf(other.get()) + " " + NameOf(*otherId) + " = " + ValuesText(request.Values()),
                     status);
    if (status == cErrCodeKx::Ok)
        WriteValues(random, instance, *attribute, std::move(request.Values()));
}

void Walker::CountValues(Random& random)
{
    const Instance instance = PickInstance(random);
    // The number is dropped: making the call is the whole operation.
    if (IAttributeKx* attribute = PickAttribute(random, instance, IsAny))
        CountOf(instance, *attribute);
    else
        transcript_.Note("CountValues: no instance or attribute");
}

// Writes up to three references into a reference attribute. Most targets fit the relation, but
// null, deleted and unrelated instances are mixed in to see how the plugin answers them.
void Walker::SetReferences(Random& random)
{
    const Instance instance = PickInstance(random);
    IAttributeKx* attribute = PickAttribute(random, instance, IsReference);
    if (!attribute)
        return transcript_.Note("SetValues: no instance or reference");
    // Elements of the target's kind, derived ones included, are suitable. Without a target the
    // list stays empty, and the draw below falls back to all elements.
    IEntityKx* target = attribute->GetReferenceTarget(nullptr);
    std::vector<IEntityKx*> suitable;
    for (IEntityKx* entity : elements_)
        if (target && entity->IsKindOf(target))
            suitable.push_back(entity);
    std::vector<Instance> targets;
    for (uint32_t i = random.Pick(kReferenceCounts); i > 0; --i) {
        // Of ten outcomes, one gives null, one a deleted instance, one any instance, and seven an
        // instance of a suitable element. While nothing has been deleted, the second acts like the
        // third.
        switch (random.Below(10)) {
        case 0:
            targets.emplace_back(nullptr);
            break;
        case 1:
            targets.push_back(deleted_.empty() ? PickInstance(random) : random.Pick(deleted_));
            break;
        case 2:
            // Perhaps one of an element that the relation does not reach.
            targets.push_back(PickInstance(random));
            break;
        default:
            targets.push_back(PickFrom(random, suitable.empty() ? elements_ : suitable));
        }
    }
    // Bare pointers for the value sequence. The instances in `targets` keep them alive, so that
    // vector must last until WriteValues is done.
    std::vector<IPluginInstanceKx*> handles;
    for (const Instance& each : targets)
        handles.push_back(each.get());
    WriteValues(random, instance, *attribute,
                ValueSequence(DataTypeCode::Reference, static_cast<int32_t>(handles.size()), handles.data()));
}

// Picks an instance and any of its attributes for the three channel operations. A null attribute
// means that the note is already written under the name in `call`, so the caller just returns.
std::pair<Instance, IAttributeKx*> Walker::PickChannel(Random& random, std::string_view call)
{
    Instance instance = PickInstance(random);
    IAttributeKx* attribute = PickAttribute(random, instance, IsAny);
    if (!attribute)
        transcript_.Note(std::string(call) + ": no instance or attribute");
    return {std::move(instance), attribute};
}

void Walker::SetChannelLength(Random& random)
{
    const auto [instance, attribute] = PickChannel(random, "SetChannelLength");
    if (!attribute)
        return;
    const uint32_t count = CountOf(instance, *attribute);
    // Lengths at and around the present one: with 5 values they are 0, 1, 5, 6, 8, 4 and the
    // largest uint32_t. With none, 2 replaces count - 1, which would wrap around to that largest
    // number.
    const uint32_t lengths[] = {
        0, 1, count, count + 1, count + 3, count > 0 ? count - 1 : 2, std::numeric_limits<uint32_t>::max()};
    const uint32_t length = random.Pick(lengths);
    transcript_.Call("SetChannelLength " + NameOf(instance.get()) + " " + NameOf(*attribute) + " to " + Number(length),
                     data_->Try(&Plugin::SetChannelLength, instance.get(), attribute, length));
}

void Walker::InsertInChannel(Random& random)
{
    const auto [instance, attribute] = PickChannel(random, "InsertInChannel");
    if (!attribute)
        return;
    // Drawn with Access::Write, as the start in WriteValues is, while DeleteInChannel draws its
    // position as a read does.
    const auto position = static_cast<uint32_t>(DrawStart(random, CountOf(instance, *attribute), Access::Write));
    const uint32_t count = random.Pick(kInsertCounts);
    transcript_.Call("InsertInChannel " + NameOf(instance.get()) + " " + NameOf(*attribute) + " at " +
                         Number(position) + " count " + Number(count),
                     data_->Try(&Plugin::InsertInChannel, instance.get(), attribute, position, count));
}

void Walker::DeleteInChannel(Random& random)
{
    const auto [instance, attribute] = PickChannel(random, "DeleteInChannel");
    if (!attribute)
        return;
    const uint32_t have = CountOf(instance, *attribute);
    const auto position = static_cast<uint32_t>(DrawStart(random, have));
    // One time in four the count is that of all the values, whatever the position: with 5 values
    // and position 3 the request runs past the end.
    const uint32_t count = random.OneIn(4) ? have : random.Pick(kInsertCounts);
    transcript_.Call("DeleteInChannel " + NameOf(instance.get()) + " " + NameOf(*attribute) + " at " +
                         Number(position) + " count " + Number(count),
                     data_->Try(&Plugin::DeleteInChannel, instance.get(), attribute, position, count));
}

} // namespace tavwalk
