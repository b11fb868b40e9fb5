/*
 * Checks the channels that hold an attribute's values, addressed by positions that start at 1,
 * against a plain vector and against fixed edge cases. The random test makes each change twice, in
 * a simple model and in the channel, then compares size, values, defined flags and counts before
 * the next change. The other tests use the fixture's record to show what single values, mismatched
 * types, differently shaped sequences and very long declared lengths accept or refuse.
 */
#include "instances/Fixture.h"

#include <random>

namespace test {
namespace {

using ChannelTest = StoreTest;

/// A sequence the slow and obvious way.
struct PlainSequence {
    // The value and its flag are separate: undefining a cell keeps its value. Equality compares
    // both, so values behind undefined positions must agree too.
    struct Cell {
        int32_t value = 0;
        bool defined = false;
        bool operator==(const Cell&) const = default;
    };

    void Write(int32_t start, const std::vector<int32_t>& values)
    {
        // Writing past the end leaves undefined zeros in between: with 3 cells, start 5 and 2
        // values, the size becomes 6 and position 4 stays undefined.
        cells.resize(std::max(cells.size(), start - 1 + values.size()));
        for (const int32_t value : values)
            cells[start++ - 1] = {value, true};
    }
    void Insert(int32_t position, int32_t count)
    {
        // The gap isn't cleared. Inserting 2 at position 2 of a b c gives a b c b c, so positions
        // 2 and 3 keep what they held. The copy runs from the end because going forwards would
        // overwrite cells not yet moved.
        cells.resize(cells.size() + count);
        for (int32_t from = size() - count; from >= position; --from)
            cells[from - 1 + count] = cells[from - 1];
    }
    void Delete(int32_t position, int32_t count)
    {
        // The end is clamped, so deleting 10 from position 4 of 5 removes two cells, and deleting
        // at size + 1 removes none.
        cells.erase(cells.begin() + position - 1, cells.begin() + std::min(position - 1 + count, size()));
    }
    void Define(int32_t first, int32_t last, bool defined)
    {
        // Positions past the end are ignored, which lets callers pass kMaxInt for "to the end" and
        // keeps the size unchanged.
        for (int32_t position = first; position <= std::min(last, size()); ++position)
            cells[position - 1].defined = defined;
    }
    int32_t size() const { return static_cast<int32_t>(cells.size()); }

    std::vector<Cell> cells;
};

void ChangeBoth(ToChaHandleKx& channel, PlainSequence& plain, std::mt19937& random)
{
    // Yields 1 to max, so max must be at least 1.
    const auto upTo = [&](int32_t max) { return static_cast<int32_t>(random() % max) + 1; };
    // One past the end is included, which covers appending and also works while the sequence is
    // empty.
    const int32_t position = upTo(plain.size() + 1);
    const int32_t count = upTo(150);
    switch (upTo(8)) {
    case 1: {
        std::vector<int32_t> values(count);
        std::ranges::generate(values, [&] { return upTo(1000); });
        // Starts up to 69 positions beyond `position`, so some writes leave a gap behind the old
        // end.
        const int32_t start = position + upTo(70) - 1;
        plain.Write(start, values);
        return ThrowIfFailed(channel.SetValues(start, count, values.data(), Type::Long));
    }
    case 2:
        plain.Insert(position, count);
        return ThrowIfFailed(channel.InsertValues(position, count));
    case 3:
        plain.Delete(position, count);
        channel.DeleteValues(position, count);
        return;
    case 4:
        // The new size is unrelated to the old one beyond its upper bound, so this both shrinks
        // and grows the sequence.
        plain.cells.resize(position + count);
        return ThrowIfFailed(channel.SetSize(position + count));
    case 5:
        plain.Define(position, position, false);
        return channel.SetUndefined(position);
    case 6:
        plain.Define(position, position, true);
        return channel.SetDefined(position);
    case 7:
        plain.Define(position + 1, kMaxInt, false);
        return channel.SetUndefinedAfter(position);
    default:
        plain.Define(position, kMaxInt, true);
        return channel.SetDefinedFrom(position);
    }
}

TEST_F(ChannelTest, BothKindsOfSequenceAgreeWithAPlainListUnderRandomChanges)
{
    // The fixed seed makes a failing step repeatable. The generator runs on between the two
    // channels, so the second gets different changes.
    std::mt19937 random(1);
    for (const int32_t index :
         {Add(u"vector", Type::Long), Add(u"blocks", Type::Long, AttributeShape::Sequence(0, -1))}) {
        ToChaHandleKx& channel = *record.GetChannelAt(index);
        PlainSequence plain;
        for (int step = 0; step < 2000; ++step) {
            ChangeBoth(channel, plain, random);
            ASSERT_EQ(channel.GetSize(), plain.size()) << step;
            // The model never holds -1, so any element that GetValues leaves unwritten shows up as
            // a difference.
            std::vector<int32_t> values(plain.size(), -1);
            ASSERT_EQ(channel.GetValues(1, plain.size(), values.data(), Type::Long), Code::Ok);
            // Stays 0 if no position is defined, and GetLastDefined must then return 0 as well.
            int32_t last = 0;
            int32_t defined = 0;
            for (int32_t i = 0; i < plain.size(); ++i) {
                ASSERT_TRUE((plain.cells[i] == PlainSequence::Cell{values[i], channel.IsDefined(i + 1)})) << step;
                last = plain.cells[i].defined ? i + 1 : last;
                defined += plain.cells[i].defined;
            }
            ASSERT_EQ(channel.GetLastDefined(), last) << step;
            ASSERT_EQ(channel.GetDefinedCount(), defined) << step;
        }
    }
}

TEST_F(ChannelTest, ASingleValueHasOnePositionWhateverIsAsked)
{
    ToChaHandleKx& channel = *record.GetChannelAt(Add(u"n", Type::Long, kSingle));
    int32_t value = -1;
    EXPECT_EQ(channel.GetValue(1, &value), Code::ValueUndefined);
    EXPECT_EQ(channel.SetValue(2, 7), Code::OutOfRange);
    EXPECT_EQ(channel.SetValue(1, 7), Code::Ok);
    // Sizes other than 0 are accepted without effect here, although writing to position 2 was
    // refused.
    EXPECT_EQ(channel.SetSize(5), Code::Ok);
    EXPECT_EQ(Show(record, u"n"), "7");
    EXPECT_EQ(channel.SetSize(0), Code::Ok);
    EXPECT_EQ(Show(record, u"n"), "-");
    // SetSize(0) only undefined the value. Defining position 3 reaches the single position and
    // brings the 7 back.
    channel.SetDefined(3);
    EXPECT_EQ(Show(record, u"n"), "7");
}

TEST_F(ChannelTest, AccessWithAnotherTypeOrWithoutAChannelIsRefused)
{
    ToChaHandleKx unbound;
    Add(u"blob", Type::Blob);
    Add(u"short", Type::Short);
    for (ToChaHandleKx* handle : {&unbound, record.GetChannel(u"blob"), record.GetChannel(u"short")}) {
        // A double is refused even by the Short channel, where 1 would fit: values aren't
        // converted on this path.
        double value = 1;
        EXPECT_EQ(handle->SetValue(1, value), Code::WrongDataType);
        EXPECT_EQ(handle->GetValue(1, &value), Code::WrongDataType);
        EXPECT_EQ(handle->SetStringValue(1, u"x"), Code::WrongDataType);
        EXPECT_EQ(handle->SetValue(1, &record), Code::WrongDataType);
        EXPECT_EQ(handle->Fill(&value, Type::Double, 2), Code::WrongDataType);
        // SetDefined returns no code, so the next two checks show that it changed nothing and that
        // the refused writes didn't lengthen the channel.
        handle->SetDefined(1);
        EXPECT_FALSE(handle->IsDefined(1));
        EXPECT_EQ(handle->GetSize(), 0);
    }
}

TEST_F(ChannelTest, OnlyAContiguousSequenceCanBeFilledOrEmptied)
{
    const int32_t vector = Add(u"vector", Type::Short, AttributeShape::Sequence(2, 3));
    const int32_t blocks = Add(u"blocks", Type::Short, AttributeShape::Sequence(2, -1));
    const int16_t seven = 7;
    EXPECT_EQ(record.FillAt(vector, 4, &seven, Type::Short), Code::Ok);
    EXPECT_EQ(record.FillAt(vector, -1, &seven, Type::Short), Code::OutOfRange);
    EXPECT_EQ(Show(record, u"vector"), "7 7 7 7");
    // Filling also sets the length: the count drops from four defined values to one.
    EXPECT_EQ(record.FillAt(vector, 1, &seven, Type::Short), Code::Ok);
    EXPECT_EQ(record.GetDefinedCountAt(vector), 1);
    EXPECT_EQ(record.SetChannelLengthAt(vector, 0), Code::Ok);

    EXPECT_EQ(record.FillAt(blocks, 4, &seven, Type::Short), Code::NotAvailable);
    EXPECT_EQ(record.SetChannelLengthAt(blocks, 0), Code::OutOfRange);
    // Both refusals leave the two initial undefined positions as they were.
    EXPECT_EQ(Show(record, u"blocks"), "- -");
}

TEST_F(ChannelTest, ADeclaredLengthCostsNoMemory)
{
    // These would be 16 terabytes.
    Add(u"huge", Type::Double, AttributeShape::Sequence(kMaxInt));
    for (int i = 0; i < 1000; ++i) {
        ToInstKx& next = *item.CreateInstance();
        // Starts at 1 so that the final 0 must come from GetDouble, which reports Ok for a far
        // position that was never set.
        double last = 1;
        ASSERT_EQ(next.SetDoubleValue(u"huge", 2.5), Code::Ok);
        ASSERT_EQ(next.GetLength(u"huge"), kMaxInt);
        ASSERT_EQ(next.GetValueCount(u"huge"), 1);
        ASSERT_EQ(next.GetDouble(&last, kMaxInt, u"huge"), Code::Ok);
        ASSERT_EQ(last, 0);
    }
}

} // namespace
} // namespace test
