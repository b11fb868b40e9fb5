/*
 * Runs long random sequences of operations on the channels of two files and mirrors each one on
 * plain vectors. After every step the test checks that no bytes are claimed twice and that each
 * channel still reads back what its vector holds. The generator is seeded by the test parameter,
 * so a failing sequence can be repeated.
 */
#include "util/binaryfiles/Fixture.h"

#include <random>

namespace ov::util::file::bin {
namespace {

/// Does to plain vectors what it does to the channels of two files.
class RandomOperations : public BinFileTest, public testing::WithParamInterface<unsigned> {
protected:
    // Pairs a channel with the values it must hold; whatever changes one must change the other.
    struct Column {
        IChannel* channel;
        Values values;
    };

    // The limit must not be 0. A plain remainder gives the same sequence with every standard
    // library, which the standard distributions do not promise.
    size_t below(size_t limit) { return random() % limit; }
    Values freshValues() { return sequence(static_cast<int32_t>(below(1'000'000)), below(12)); }

    void changeFile(FileImp& file)
    {
        switch (below(8)) {
        case 0:
            return file.defragment(static_cast<uint16_t>(below(60)));
        case 1:
            return file.rebuildFreeBlocks();
        case 2:
            return file.setGrowthFactor(0.5 * static_cast<double>(below(6)), below(2) == 0);
        case 3:
            // Both outcomes are accepted; the checks after the step decide whether the data
            // survived.
            EXPECT_THAT(failureOf([&] { file.compactInPlace(); }),
                        testing::AnyOf(ErrorCode::None, ErrorCode::BadPosition));
            return;
        default:
            const Values values = freshValues();
            columns.push_back({&store(file, values), values});
        }
    }

    void changeColumn(Column& column)
    {
        switch (below(10)) {
        case 0:
        case 1:
            column.channel->remove();
            // The last column takes the freed place, so the order changes, and `column` must not
            // be used after the pop.
            std::swap(column, columns.back());
            return columns.pop_back();
        case 2:
            // Shrinks to at most half: 9 values leave between 0 and 4.
            column.values.resize(below(column.values.size() + 1) / 2);
            return column.channel->setCount(column.values.size());
        case 3:
            column.channel->setCount(column.values.size() + below(9));
            // Filling with the byte 0x55 makes each 32-bit value 0x55555555, so the values added
            // by the growth are known too.
            column.values.assign(column.channel->getCount(), 0x55555555);
            return column.channel->fill(0x55);
        case 4:
            // The new Column is complete before push_back may move the storage, so `column` is
            // still valid when it is read.
            return columns.push_back({&column.channel->getFile().appendChannel(*column.channel), column.values});
        case 5:
            // May pick the same column, which also tries a swap with itself, or one from the other
            // file.
            return swap(column, columns[below(columns.size())]);
        default:
            return write(column, below(column.values.size() + 1), freshValues());
        }
    }

    static void swap(Column& first, Column& second)
    {
        first.channel->swap(*second.channel);
        first.values.swap(second.values);
    }

    static void write(Column& column, size_t start, const Values& values)
    {
        column.channel->write(BinType::Int32, start, values.size(), values.data());
        // The start is at most the old size, so no gap arises. Writing 3 values at 4 into a column
        // of 5 makes it 7 long.
        column.values.resize(std::max(column.values.size(), start + values.size()));
        std::ranges::copy(values, column.values.data() + start);
    }

    /// No byte is claimed twice, by a channel or by the free list, and none beyond the end.
    void verifyClaims(const FileImp& file) const
    {
        file.freeBlocks().checkConsistency();
        // A copy, so that the claims made below do not touch the file's own free list.
        UnusedBlockManager claimed = file.freeBlocks();
        for (const Column& column : columns) {
            const ChannelDescriptor& place = column.channel->getDescriptor();
            if (&column.channel->getFile() == &file)
                claimed.release(place.startOffset, place.capacity * sizeof(int32_t));
        }
        // Claims everything from the end of the file on, so a channel or free block that reaches
        // past it collides.
        claimed.release(file.size(), INT64_MAX);
    }

    std::mt19937 random{GetParam()};
    std::vector<Column> columns;
};

TEST_P(RandomOperations, ChannelsHoldWhatVectorsHold)
{
    const IntrusivePtr<FileImp> files[] = {
        open(), FileImp::create(FileBase(path + u"2", false, false), ByteOrder::LittleEndian)};
    for (int step = 0; step < 1500; ++step) {
        SCOPED_TRACE(step);
        // Few columns favour changes to a file, half of which add one: with 4 columns a draw of 12
        // or more does it, and from 16 on only the one in ten remains. The test for empty also
        // keeps below from getting 0.
        if (below(24) >= columns.size() + 8 || columns.empty() || below(10) == 0)
            changeFile(*files[below(2)]);
        else
            changeColumn(columns[below(columns.size())]);

        // Both files are checked, as one step can affect channels in each.
        for (const auto& file : files)
            ASSERT_NO_THROW(verifyClaims(*file));
        for (const Column& column : columns)
            ASSERT_EQ(valuesOf(*column.channel), column.values);
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomOperations, testing::Values(1, 2, 3));

} // namespace
} // namespace ov::util::file::bin
