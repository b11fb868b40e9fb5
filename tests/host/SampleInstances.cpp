/*
 * Fills a data file with instances and random values, mixing edge cases among ordinary ones. All
 * instances of the application elements are created before the first is filled, so a relation can
 * point to any of them, even to the instance it starts from. `Draw` makes a single value,
 * `Generate` turns draws into a sequence, and `Fill` chooses the treatment of an attribute by its
 * internal name and type. All draws come from one seeded `Dice`, so adding, removing or reordering
 * a draw changes whatever follows it for the same seed.
 */
#include "host/Dice.h"
#include "host/Sample.h"
#include "qkt/Format.h"

#include <algorithm>
#include <bit>

namespace test {
namespace {

using namespace tavhost;

// Pieces are joined without a separator, so neighbours form new combinations, such as three quotes
// in a row. A new piece that a format cannot carry needs a place in the loss table of the round
// trip test.
constexpr ov::WideView kTextPieces[] = {
    u"",   u"word", u" ",  u"  ",    u"\t",        u"\n",  u"\r\n",       u"\x01",   u"\x7F",
    u"\"", u"\"\"", u"'",  u"''",    u"\\",        u"\\n", u"<&",         u"]]>",    u"&lt;",
    u"/*", u"(*",   u"//", u"/X/41", u"UNDEFINED", u"$",   u";;;;;",      u",",      u"%s",
    u"12", u"äß",   u"€",  u"\x85",  u"\x2028",    u"Ω速", u"\U0001F600", u"\xD800", u"\xFFFF",
};

constexpr DataTypeCode kRecordTypes[] = {DataTypeCode::Byte,  DataTypeCode::Short,  DataTypeCode::Long,
                                         DataTypeCode::Float, DataTypeCode::Double, DataTypeCode::Time,
                                         DataTypeCode::String};

/// Long enough to be written in several blocks.
constexpr size_t kLongColumn = 1200;

template <std::integral T>
T Draw(Dice& dice)
{
    using Limits = std::numeric_limits<T>;
    // The last two are what the store takes for "no value".
    const T edges[] = {0, 1, Limits::min(), Limits::max(), static_cast<T>(-32767), static_cast<T>(1234567890)};
    // One draw in three is an edge, the others are raw bits cut to the width of `T`. In narrow
    // types the edges wrap: 1234567890 becomes 722 as a 16-bit integer.
    return dice.OneIn(3) ? dice.Pick(edges) : static_cast<T>(dice.Bits());
}

template <std::floating_point T>
T Draw(Dice& dice)
{
    using Limits = std::numeric_limits<T>;
    const T edges[] = {0,
                       -T{0},
                       1,
                       T(1e-7),
                       T(1e15),
                       Limits::min(),
                       Limits::denorm_min(),
                       Limits::max(),
                       Limits::lowest(),
                       Limits::infinity(),
                       -Limits::infinity(),
                       Limits::quiet_NaN()};
    if (dice.OneIn(3))
        return dice.Pick(edges);
    // A 32-bit integer divided by 1000 gives a plain number with up to three decimals, between
    // about -2147483 and 2147483.
    if (dice.OneIn(2))
        return static_cast<T>(static_cast<int32_t>(dice.Bits())) / 1000;
    // Any bit pattern may come out, NaNs and denormals included. `bit_cast` needs an integer of
    // exactly the size of `T`.
    return std::bit_cast<T>(static_cast<std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>>(dice.Bits()));
}

template <std::same_as<ToTimeKx> T>
T Draw(Dice& dice)
{
    constexpr std::string_view kEdges[] = {"0001", "1904", "19031231235959999", "20240229", "99991231235959999999999"};
    if (dice.OneIn(4))
        return ToTimeKx(dice.Pick(kEdges));
    // `count` is the number of choices, not the last one: 1 and 12 give the months 1 to 12.
    const auto field = [&](size_t first, size_t count) { return static_cast<int16_t>(first + dice.Below(count)); };
    // With 1 the three fractions are all 0, so about half of these times end at a full second.
    const size_t fraction = dice.OneIn(2) ? 1 : 1000;
    // Days stop at 28 to be valid in every month. The braces fix the order of the draws from left
    // to right; arguments in parentheses could be evaluated in another order by another compiler,
    // and a seed would no longer mean the same sample.
    DateTime time{field(1850, 300), field(1, 12),       field(1, 28),       field(0, 24),      field(0, 60),
                  field(0, 60),     field(0, fraction), field(0, fraction), field(0, fraction)};
    // A tie may be rounded either way.
    if (time.nanosecond == 950)
        ++time.nanosecond;
    return ToTimeKx(time);
}

template <std::same_as<StringBase> T>
T Draw(Dice& dice)
{
    StringBase text = dice.OneIn(60) ? StringBase(5000, u'x') : StringBase();
    // The one to three pieces may all be empty, so an empty text can come out.
    for (size_t pieces = 1 + dice.Below(3); pieces > 0; --pieces)
        text += dice.Pick(kTextPieces);
    return text;
}

template <class Make>
ValueSequence Generate(size_t count, Make make)
{
    // The return type of `make` decides the data type of the sequence, which is why some callers
    // wrap their pick in a `StringBase`.
    std::vector<decltype(make())> values(count);
    std::ranges::generate(values, make);
    return {kDataTypeOf<decltype(make())>, static_cast<int32_t>(count), values.data()};
}

class InstanceMaker {
public:
    InstanceMaker(DataFile& file, uint32_t seed) : file_(file), dice_(seed) {}

    void Add(size_t most)
    {
        // With `most` = 3, a local column element gets exactly 6 instances and any other element 0
        // to 3.
        for (IEntityKx* element : ApplicationElements(file_.model()))
            for (size_t count = IsColumn(*element) ? 2 * most : dice_.Below(most + 1); count > 0; --count)
                instances_.push_back(file_.Create(*element));
        for (const Instance& instance : instances_)
            for (IAttributeKx* attribute : AttributesOf(*instance->GetEntity()))
                Fill(instance, *attribute);
    }

private:
    static bool IsColumn(IEntityKx& element) { return element.GetCategory() == EntityCategory::LocalColumn; }

    void Fill(const Instance& instance, IAttributeKx& attribute)
    {
        const StringBase name = attribute.GetInternalName();
        // Comes before the dice below, so that no column is skipped by chance here.
        if (name == u"values")
            return AddColumnValues(instance, attribute);
        // Ids stay as they are after creation, and about a quarter of the other attributes get
        // nothing.
        if (name == u"id" || dice_.OneIn(4))
            return;
        if (name == u"instance_attributes")
            AddInstanceAttributes(instance, attribute);
        else if (name == u"external_references")
            file_.SetValues(instance, attribute, Values(attribute, 6));
        else if (name == u"sequence_representation")
            AddRepresentation(instance, attribute);
        else if (attribute.GetDataType() == DataTypeCode::Reference)
            AddRelations(instance, attribute);
        else
            AddValues(instance, attribute, 2);
    }

    ValueSequence Values(IAttributeKx& attribute, size_t count)
    {
        // Checked ahead of the data type, because an enumeration is filled with the names of its
        // items.
        if (IEnumKx* items = attribute.GetEnumeration())
            return Generate(count, [&] { return items->GetItemNameAt(dice_.Below(items->GetItemCount())); });
        return VisitDataType(attribute.GetDataType(), [&]<class T>(std::type_identity<T>) -> ValueSequence {
            // References have no values to draw; `AddRelations` handles them.
            if constexpr (std::is_pointer_v<T>)
                return {};
            else
                return Generate(count, [&] { return Draw<T>(dice_); });
        });
    }

    /// A list may get one more value behind an undefined position.
    void AddValues(const Instance& instance, IAttributeKx& attribute, size_t most)
    {
        const size_t count = attribute.IsSingleValued() ? 1 : 1 + dice_.Below(most);
        file_.SetValues(instance, attribute, Values(attribute, count));
        // Positions count from 1: with two values, the extra one goes to position 4 and leaves 3
        // undefined. `MayHaveGap` in the round trip test relies on the gap being next to last.
        if (!attribute.IsSingleValued() && dice_.OneIn(4))
            file_.SetValues(instance, attribute, Values(attribute, 1), static_cast<int32_t>(count + 2));
    }

    void AddRepresentation(const Instance& column, IAttributeKx& attribute)
    {
        constexpr ov::WideView kRepresentations[] = {u"explicit", u"raw_linear", u"implicit_constant",
                                                     u"implicit_linear"};
        file_.SetValues(column, attribute, Generate(1, [&] { return StringBase(dice_.Pick(kRepresentations)); }));
    }

    void Append(const Instance& from, IAttributeKx& relation, const Instance& to, uint32_t gap = 0)
    {
        // `gap` is the number of positions left undefined ahead of the new reference.
        const auto position = static_cast<int32_t>(file_.CountValues(from, relation) + 1 + gap);
        file_.SetValues(from, relation, Generate(1, [&] { return to.get(); }), position);
    }

    bool HasRoom(const Instance& instance, IAttributeKx& relation)
    {
        int64_t min = 0;
        int64_t max = 0;
        relation.GetCardinality(&min, &max);
        return max == kMany || file_.CountValues(instance, relation) < max;
    }

    bool Refers(const Instance& from, IAttributeKx& relation, const Instance& to)
    {
        // A gap left by `Append` may yield an empty target, hence the test before the call.
        return std::ranges::any_of(file_.References(from, relation),
                                   [&](const Instance& target) { return target && target->IsEqual(to.get()); });
    }

    /// Like a careful host, keeps both ends of a relation in step.
    void AddRelations(const Instance& from, IAttributeKx& relation)
    {
        IAttributeKx* inverse = relation.GetInverseAttribute();
        for (const Instance& to : instances_) {
            // `Refers` matters when the loop comes to the other end of a pair: the first end has
            // already entered both references, and they would be entered twice. Room is checked at
            // both ends before either is written, so a pair is not left half done.
            if (!to->GetEntity()->IsKindOf(relation.GetReferenceTarget(nullptr)) || dice_.OneIn(2) ||
                !HasRoom(from, relation) || Refers(from, relation, to) || (inverse && !HasRoom(to, *inverse)))
                continue;
            // The last argument is 0 or 1. Gaps occur just in lists without an inverse.
            Append(from, relation, to, !relation.IsSingleValued() && !inverse && dice_.OneIn(8));
            if (inverse)
                Append(to, *inverse, from);
        }
    }

    Instance NewRecord(ov::WideView entityName, size_t most)
    {
        IEntityKx& entity = *file_.model().GetEntity(entityName);
        // The record is not added to `instances_`, so `AddRelations` does not pick it as a target,
        // and the loop in `Add` that is running over that vector stays valid.
        Instance record = file_.Create(entity);
        IAttributeKx& values = *entity.GetAttributeByName(u"values");
        // 1 and `kLongColumn` are exact counts; any other `most` is an upper limit, and a gap may
        // be added.
        if (most == 1)
            file_.SetValues(record, values, Values(values, 1));
        else if (most == kLongColumn)
            file_.SetValues(record, values, Values(values, most));
        else
            AddValues(record, values, most);
        return record;
    }

    /// The first column is a long one of doubles.
    void AddColumnValues(const Instance& column, IAttributeKx& attribute)
    {
        const bool first = std::exchange(noColumnYet_, false);
        const DataTypeCode type = first ? DataTypeCode::Double : dice_.Pick(kRecordTypes);
        // The first column is sure to get its 1200 values; of the later ones about one in eight
        // stays without any.
        if (first || !dice_.OneIn(8))
            Append(column, attribute, NewRecord(SequenceNameFromType(type), first ? kLongColumn : 20));
    }

    void AddInstanceAttributes(const Instance& instance, IAttributeKx& attribute)
    {
        constexpr ov::WideView kNames[] = {u"note%d", u"a %d\"<b>", u"Größe_2%d"};
        // `count` also goes into the name, so the two attributes an instance may get have
        // different names even if both draw the same pattern.
        for (size_t count = dice_.Below(3); count > 0; --count) {
            const ov::WideView entity = AttributeEntityNameFromType(dice_.Pick(kRecordTypes));
            // About one record in four may hold several values, the others hold one.
            const Instance record = NewRecord(entity, dice_.OneIn(4) ? 3 : 1);
            file_.SetValues(record, *record->GetEntity()->GetAttributeByName(u"name"),
                            Generate(1, [&] { return ov::Format(dice_.Pick(kNames), count); }));
            Append(instance, attribute, record);
        }
    }

    DataFile& file_;
    Dice dice_;
    std::vector<Instance> instances_;
    bool noColumnYet_ = true;
};

} // namespace

void AddSampleInstances(DataFile& file, uint32_t seed, size_t most)
{
    InstanceMaker(file, seed).Add(most);
}

} // namespace test
