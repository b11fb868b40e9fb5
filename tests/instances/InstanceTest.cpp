/*
 * Checks how values go into and out of a record's attributes: conversion, ranges, insertion and
 * deletion, references, extremes and modified flags. The tests add attributes to the shared
 * entity, write through the record and compare return codes and the text that Show builds, where
 * "-" is an undefined position. Attribute indexes and list positions count from 1. Later tests
 * change the entity after values were written and expect values and flags to stay with their
 * attribute's name.
 */
#include "instances/Fixture.h"

namespace test {
namespace {

using InstanceTest = StoreTest;

// Writes and reads one value under its own stored type, first in a single attribute and then in a
// list. The value must be absent before the write, and the attribute is erased each time so that
// the name is free for the next shape and type.
template <class T>
void ExpectRoundTrip(ToInstKx& record, const T& value)
{
    SCOPED_TRACE(testing::PrintToString(kStoredTypeOf<T>));
    ToEntityKx& entity = record.GetEntity();
    for (const AttributeShape shape : {kSingle, kList}) {
        ASSERT_EQ(entity.AddAttributeOfType(u"v", kStoredTypeOf<T>, shape), Code::Ok);
        EXPECT_EQ(record.Value<T>(u"v"), std::nullopt);
        EXPECT_EQ(record.AddValue(u"v", &value, kStoredTypeOf<T>), Code::Ok);
        EXPECT_EQ(record.Value<T>(u"v"), value);
        ASSERT_EQ(entity.EraseAttribute(u"v"), Code::Ok);
    }
}

TEST_F(InstanceTest, KeepsValuesOfEveryTypeExactly)
{
    // The fold calls the helper once for each tuple element, with T taken from the element. The
    // limits expose a detour through another type: INT64_MAX, for one, has no exact double.
    std::apply([&](const auto&... values) { (ExpectRoundTrip(record, values), ...); },
               std::tuple(uint8_t{255}, int16_t{-32768}, kMaxInt, INT64_MAX, UINT64_MAX, 0.1F, 0.1,
                          ToTimeKx("20240229235959123456789"), StringBase(u"Drehmoment \u00B5")));
}

TEST_F(InstanceTest, ConvertsOnTheWayInAndOut)
{
    Add(u"n", Type::Short);
    // Writing starts at position 2, so position 1 comes into being undefined.
    EXPECT_EQ(Write<StringBase>(record, u"n", {u"4", u"5"}, 2), Code::Ok);
    double values[3] = {9, 9, 9};
    EXPECT_EQ(record.GetDoubleValues(u"n", values, 1, 3), Code::Ok);
    // In a list, an undefined position is read as 0 and overwrites the 9.
    EXPECT_THAT(values, testing::ElementsAre(0, 4, 5));
    EXPECT_EQ(Show(record, u"n"), "- 4 5");

    AddLevel(kList);
    // Item names match without regard to case, and a number selects the item by value, so 1
    // becomes Low. A name that is no item is refused and adds nothing.
    EXPECT_EQ(record.AddStringValue(u"level", u"HIGH"), Code::Ok);
    EXPECT_EQ(record.AddLongValue(u"level", 1), Code::Ok);
    EXPECT_NE(record.SetStringValue(u"level", u"middle"), Code::Ok);
    EXPECT_EQ(Show(record, u"level"), "High Low");
}

TEST_F(InstanceTest, ASingleValueIsReadFromAnyStartButWrittenOnlyAtOne)
{
    Add(u"n", Type::Long, kSingle);
    double values[3] = {9, 9, 9};
    EXPECT_EQ(record.GetDoubleValues(u"n", values, 1, 1), Code::Ok);
    EXPECT_EQ(values[0], 9) << "an undefined value leaves the buffer alone";
    EXPECT_EQ(record.SetLongValue(u"n", 1, 2), Code::OutOfRange);
    EXPECT_EQ(Write<int32_t>(record, u"n", {1, 2}), Code::OutOfRange);
    EXPECT_EQ(record.SetLongValue(u"n", 4), Code::Ok);
    // The start 5 and the count 3 are accepted, but just one value exists, so only the first slot
    // is filled.
    EXPECT_EQ(record.GetDoubleValues(u"n", values, 5, 3), Code::Ok);
    EXPECT_THAT(values, testing::ElementsAre(4, 9, 9));
}

TEST_F(InstanceTest, ImpossibleRangesChangeNothing)
{
    Add(u"n", Type::Long);
    Write<int32_t>(record, u"n", {1, 2, 3});
    // The flag is cleared after the setup, so the last check sees only what the refused calls do.
    record.ClearModified();
    // The last two ranges would end at position 2147483648, one more than int32_t holds, so a
    // plain sum of start and count would overflow.
    const std::pair<int32_t, int32_t> ranges[] = {{0, 5}, {-1, 1}, {INT32_MIN, 1}, {1, -2}, {2, kMaxInt}, {kMaxInt, 2}};
    for (const auto& [start, count] : ranges) {
        SCOPED_TRACE(testing::Message() << start << "+" << count);
        // Long is the stored type and Double needs conversion; both have to refuse before the
        // five-element buffer is touched.
        for (const Type type : {Type::Long, Type::Double}) {
            double buffer[5] = {};
            EXPECT_EQ(record.SetValues(u"n", start, count, buffer, type), Code::OutOfRange);
            EXPECT_EQ(record.GetValues(u"n", start, count, buffer, type), Code::OutOfRange);
        }
        EXPECT_EQ(record.InsertInChannel(u"n", start, count), Code::OutOfRange);
    }
    // With three values, 5 is two past the end. For deletion, 4 is already outside, and -2 is
    // refused although -1 has a meaning there.
    EXPECT_EQ(record.InsertInChannel(u"n", 5, 1), Code::OutOfRange);
    EXPECT_EQ(record.DeleteInChannel(u"n", 4, 1), Code::OutOfRange);
    EXPECT_EQ(record.DeleteInChannel(u"n", 1, -2), Code::OutOfRange);
    EXPECT_EQ(record.SetChannelLength(u"n", -1), Code::OutOfRange);
    EXPECT_EQ(Show(record, u"n"), "1 2 3");
    EXPECT_FALSE(record.IsModified());
}

TEST_F(InstanceTest, InsertionLeavesTheGapItsValuesAndDeletionStopsAtTheEnd)
{
    Add(u"s", Type::String);
    Write<StringBase>(record, u"s", {u"a", u"b", u"c"});
    EXPECT_EQ(record.InsertInChannel(u"s", 2, 2), Code::Ok);
    // The old b and c move to positions 4 and 5, and the opened positions 2 and 3 still show them.
    EXPECT_EQ(Show(record, u"s"), "a b c b c");
    // A count that is too large is cut at the end of the list, here to one value.
    EXPECT_EQ(record.DeleteInChannel(u"s", 5, kMaxInt), Code::Ok);
    EXPECT_EQ(Show(record, u"s"), "a b c b");
    // A count of -1 deletes from the start position to the end.
    EXPECT_EQ(record.DeleteInChannel(u"s", 3, -1), Code::Ok);
    EXPECT_EQ(Show(record, u"s"), "a b");
}

TEST_F(InstanceTest, AddingAppendsToAnUnboundedSequenceAndFillsTheGapsOfABoundedOne)
{
    Add(u"open", Type::Long);
    Add(u"bounded", Type::Long, AttributeShape::Sequence(0, 3));
    Add(u"one", Type::Long, kSingle);
    for (const WideView name : {u"open", u"bounded"}) {
        // Both lists now read "- 9 -", with gaps before and after the 9.
        record.SetChannelLength(name, 3);
        record.SetLongValue(name, 9, 2);
    }
    for (const int32_t value : {1, 2})
        for (const WideView name : {u"open", u"bounded", u"one"})
            record.AddLongValue(name, value);
    // The unbounded list continues after its last defined value, so 1 takes position 3 and the gap
    // at 1 stays. The bounded one fills position 1, then 3, and is full.
    EXPECT_EQ(Show(record, u"open"), "- 9 1 2");
    EXPECT_EQ(Show(record, u"bounded"), "1 9 2");
    EXPECT_EQ(Show(record, u"one"), "1");
    EXPECT_EQ(record.AddLongValue(u"bounded", 3), Code::OutOfRange);
    EXPECT_EQ(record.AddLongValue(u"one", 3), Code::OutOfRange);
}

TEST_F(InstanceTest, ReferencesMustSuitTheTargets)
{
    ToEntityKx& part = NewEntity(u"part");
    ToInstKx* screw = store.CreateDerivedEntity(u"screw", part, 9)->CreateInstance();
    item.AddReferenceAttribute(u"parts", &part, kList);
    // A record of a derived entity suits a reference to its base, and null is accepted as well.
    EXPECT_EQ(Write<ToInstKx*>(record, u"parts", {screw, nullptr}), Code::Ok);
    EXPECT_EQ(record.SetLongValue(u"parts", 1), Code::WrongDataType);
    // One unsuitable target refuses the write: position 2 keeps its null instead of taking screw,
    // and position 3 shows as undefined.
    EXPECT_EQ(Write<ToInstKx*>(record, u"parts", {screw, &record}, 2), Code::InvalidObject);
    EXPECT_EQ(Show(record, u"parts"), "2 null -");

    record.SetUndefined(u"parts", 1);
    // An undefined reference is read as null and does overwrite the buffer, unlike an undefined
    // single number. The pointer to the record is lost here, as screw serves as the buffer.
    EXPECT_EQ(record.GetReferenceValues(u"parts", &screw, 1, 1), Code::Ok);
    EXPECT_EQ(screw, nullptr);
}

TEST_F(InstanceTest, MinimumAndMaximum)
{
    Add(u"n", Type::Long);
    Add(u"s", Type::String);
    item.AddReferenceAttribute(u"r", &item, kSingle);
    // The value -99 tells the store's undefined number apart from a plain 0.
    store.UndefinedDouble() = -99;
    double min = 0;
    double max = 0;
    EXPECT_EQ(record.GetMinMax(u"n", 0, 100, &min, &max), Code::Ok);
    EXPECT_EQ(std::pair(min, max), std::pair(-99.0, -99.0));
    // An existing attribute without values answers 0, a missing one the undefined number.
    EXPECT_EQ(record.GetMinimum(u"n"), 0);
    EXPECT_EQ(record.GetMinimum(u"absent"), -99);

    Write<int32_t>(record, u"n", {3, 5, 1});
    // The bounds 0 and 100 are cut to the three existing positions rather than refused.
    EXPECT_EQ(record.GetMinMax(u"n", 0, 100, &min, &max), Code::Ok);
    EXPECT_EQ(std::pair(min, max), std::pair(1.0, 5.0));
    record.SetUndefined(u"n", 2);
    // One undefined position within the range is enough for this code, and GetMaximum then answers
    // 0.
    EXPECT_EQ(record.GetMinMax(u"n", 1, 3, &min, &max), Code::ValueUndefined);
    EXPECT_EQ(record.GetMaximum(u"n"), 0);

    Write<StringBase>(record, u"s", {u"ab", u"abcd"});
    // Strings are measured by their length, so "abcd" gives 4.
    EXPECT_EQ(record.GetMaximum(u"s"), 4);
    record.SetReferenceValue(u"r", &record);
    EXPECT_EQ(record.GetMinMax(u"r", 1, 1, &min, &max), Code::WrongValueType);
}

TEST_F(InstanceTest, AnAttributeThatDoesNotExistIsAnsweredNotTouched)
{
    Add(u"n", Type::Long);
    int32_t value = 0;
    // The entity has one attribute, so 0 and 2 lie just outside the valid indexes.
    for (const int32_t index : {-1, 0, 2}) {
        EXPECT_EQ(record.SetValuesAt(index, 1, 1, &value, Type::Long), Code::BadAttributeIndex);
        EXPECT_EQ(record.GetValuesAt(index, 1, 1, &value, Type::Long), Code::BadAttributeIndex);
        EXPECT_EQ(record.DeleteInChannelAt(index, 1, 0), Code::BadAttributeIndex);
        EXPECT_EQ(record.ReleaseChannelAt(index), Code::NoChannel);
        EXPECT_EQ(record.GetChannelAt(index), nullptr);
        EXPECT_EQ(Utf8(record.GetDataTypeNameAt(index)), "undefined");
    }
    EXPECT_EQ(record.AddLongValue(u"absent", 1), Code::AttributeNotFound);
    EXPECT_EQ(record.GetSize(u"absent"), 35);
    // By name the answer is empty, whereas a bad index gives "undefined".
    EXPECT_EQ(Utf8(record.GetDataTypeName(u"absent")), "");
}

TEST_F(InstanceTest, AskingMakesNoChannel)
{
    const int32_t index = Add(u"n", Type::Long, AttributeShape::Sequence(2));
    // The minimum length of 2 shows two undefined positions although nothing is stored. The calls
    // up to the channel check must leave it that way.
    EXPECT_EQ(Show(record, u"n"), "- -");
    EXPECT_EQ(record.GetValueCountAt(index), 0);
    EXPECT_EQ(record.DeleteInChannelAt(index, 1, 0), Code::Ok);
    EXPECT_FALSE(record.HasChannelAt(index));

    record.AddLongValue(u"n", 1);
    EXPECT_EQ(record.IndexOfChannel(record.GetChannel(u"n")), index);
    // Releasing the channel drops the value, and the record looks as it did before the first
    // write.
    EXPECT_EQ(record.ReleaseChannel(u"n"), Code::Ok);
    EXPECT_EQ(Show(record, u"n"), "- -");
}

TEST_F(InstanceTest, OnlyWritingValuesMarksAnAttributeModified)
{
    Add(u"a", Type::Long);
    Add(u"b", Type::Long);
    // Clearing after both attributes were added leaves only the following calls to be seen.
    store.ClearModified();
    record.SetChannelLength(u"a", 3);
    record.DeleteInChannel(u"a", 1, 1);
    EXPECT_FALSE(item.IsModified());
    record.SetLongValue(u"b", 1);
    EXPECT_TRUE(item.IsModified());
    EXPECT_TRUE(record.IsAttributeModified(u"b"));
    // Writing b marks b and the entity, but neither a nor the record's own flag.
    EXPECT_FALSE(record.IsAttributeModified(u"a") || record.GetModifiedFlag());
}

TEST_F(InstanceTest, ModifiedFlagsStayWithTheirAttributeAsTheEntityGrowsAndChanges)
{
    const auto modified = [&] {
        std::string flags;
        for (const WideView name : {u"inherited", u"a", u"b", u"c"})
            flags += record.IsAttributeModified(name) ? '+' : '-';
        return flags;
    };
    // The flag for a is set before b and c exist, so it has to last while the entity grows.
    Add(u"a", Type::Long);
    record.SetLongValue(u"a", 1);
    Add(u"b", Type::Long);
    Add(u"c", Type::Long);
    record.SetLongValue(u"c", 3);
    // A name that does not exist yet counts as unmodified, hence the first "-".
    EXPECT_EQ(modified(), "-+-+");

    ToEntityKx& base = NewEntity(u"base");
    base.AddAttributeOfType(u"inherited", Type::Double, kSingle);
    item.InheritAttributes(base, 1);
    item.EraseAttribute(u"b");
    EXPECT_EQ(modified(), "-+-+");
    // A flag can be set without writing a value.
    record.SetAttributeModified(u"inherited");
    EXPECT_EQ(modified(), "++-+");
}

TEST_F(InstanceTest, ValuesFollowTheirAttributeWhenTheEntityChanges)
{
    for (const WideView name : {u"a", u"b", u"c"}) {
        Add(name, Type::Long);
        // The attribute count serves as the value, so a, b and c hold 1, 2 and 3.
        record.AddLongValue(name, item.AttributeCount());
    }
    ToEntityKx& base = NewEntity(u"base");
    base.AddAttributeOfType(u"inherited", Type::Double, kSingle);
    item.InheritAttributes(base, 1);
    item.EraseAttribute(u"b");
    EXPECT_EQ(Show(record, u"inherited") + Show(record, u"a") + Show(record, u"c"), "-13");

    // With replacement on, adding c again changes it from a list of numbers to a single string and
    // converts its value.
    item.SetReplaceAttributes(true);
    Add(u"c", Type::String, kSingle);
    // Show would print 3 for a number too, so the channel's type is checked separately.
    EXPECT_EQ(record.GetChannel(u"c")->GetDataType(), Type::String);
    EXPECT_EQ(Show(record, u"c"), "3");
}

} // namespace
} // namespace test
