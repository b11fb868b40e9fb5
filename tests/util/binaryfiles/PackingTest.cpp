/*
 * Tests how a binary file measures and removes its unused space, by defragmenting, by rebuilding
 * the free list and by compacting in place. Each test lays channels over known bytes, so that the
 * expected offsets and contents can be worked out by hand.
 */
#include "util/binaryfiles/Fixture.h"

#include "support/FileFault.h"

namespace ov::util::file::bin {
namespace {

using Packing = BinFileTest;

TEST_F(Packing, FragmentationIsZeroOrAHundredOnlyWhenExact)
{
    const struct {
        size_t size;
        uint64_t values;
        int16_t percent;
    } cases[] = {{0, 0, 0}, {1000, 0, 100}, {1000, 249, 1}, {1000, 1, 99}, {1000, 125, 50}, {1000, 250, 0}, {0, 5, 0}};
    for (const auto& example : cases) {
        const auto file = open(std::string(example.size, 'x'));
        file->addChannel(int32At(path, 0, example.values));
        EXPECT_EQ(file->fragmentationPercent(), example.percent) << example.values;
    }
}

TEST_F(Packing, OverlappingChannelsAreRefused)
{
    const auto file = open(std::string(100, 'x'));
    file->addChannel(int32At(path, 8, 10));
    // The first channel covers bytes 8 to 47, so bytes 12 to 15 are claimed twice.
    file->addChannel(int32At(path, 12, 1));
    EXPECT_EQ(failureOf([&] { file->defragment(0); }), ErrorCode::OutOfRange);
    EXPECT_EQ(failureOf([&] { file->rebuildFreeBlocks(); }), ErrorCode::BadPosition);
    EXPECT_EQ(failureOf([&] { file->compactInPlace(); }), ErrorCode::BadPosition);
}

TEST_F(Packing, RebuildingFreesEveryGap)
{
    const auto file = open(std::string(100, 'x'));
    file->addChannel(int32At(path, 40, 4));
    file->rebuildFreeBlocks();
    // Four values from byte 40 end at 56, which leaves 40 bytes before them and 44 after.
    EXPECT_TRUE(std::ranges::equal(file->freeBlocks().blocks(), std::vector<FreeBlock>{{0, 40}, {56, 44}}));
    EXPECT_EQ(file->statistics().gapsRegistered, 2u);
}

TEST_F(Packing, ARemovedBlockChannelKeepsItsBytesUntilTheThresholdIsExceeded)
{
    const auto file = open(bytesOf(sequence(0, 8)));
    file->addChannel(int32At(path, 16, 4));
    // Bytes 16 to 31 stay in use, so 16 of 32 are unused: exactly 50 percent, which does not
    // exceed a threshold of 50 but does exceed 49.
    file->addChannel(int32At(path, 0, 2, 8)).remove();
    file->defragment(50);
    EXPECT_EQ(file->statistics(), FileStatistics{.removedBlockChannelCount = 1});

    file->defragment(49);
    EXPECT_EQ(file->statistics(), FileStatistics{});
    EXPECT_EQ(folder.Read("data.bin"), bytesOf(sequence(4, 4)));
}

TEST_F(Packing, DescriptorsMatchTheFileWhereverDefragmentingFails)
{
    IntrusivePtr<FileImp> file;
    IChannel* channels[2] = {};
    const auto prepare = [&] {
        // Lets go of the old file before open writes data.bin anew.
        file = nullptr;
        file = open(bytesOf(sequence(0, 10)));
        channels[0] = &file->addChannel(int32At(path, 28, 2));
        channels[1] = &file->addChannel(int32At(path, 4, 3));
    };
    const auto verify = [&] {
        EXPECT_EQ(valuesOf(*channels[0]), (Values{7, 8}));
        EXPECT_EQ(valuesOf(*channels[1]), (Values{1, 2, 3}));
        EXPECT_EQ(file->size(), folder.Read("data.bin").size());
        // A failed run must not leave a temporary file beside data.bin either.
        EXPECT_THAT(folder.List(), testing::ElementsAre("data.bin"));
    };
    // failureOf takes up the exception of a struck run, so that the loop over the faults can go
    // on.
    const auto defragment = [&] { failureOf([&] { file->defragment(0); }); };

    prepare();
    // Each struck run is checked and then set up afresh; the last run, which no fault strikes, is
    // checked below.
    EXPECT_GE(test::ForEachFileFault(test::FileCall::Any, defragment, [&] { verify(), prepare(); }), 5);
    verify();
    // Channels are packed by their position in the file, not in the order they were added.
    EXPECT_EQ(folder.Read("data.bin"), bytesOf({1, 2, 3, 7, 8}));
}

TEST_F(Packing, CompactingMovesChannelsDownAndReusesTheTail)
{
    const auto file = open(bytesOf(sequence(0, 8)));
    file->addChannel(int32At(path, 24, 2));
    file->addChannel(int32At(path, 8, 1));
    file->compactInPlace();
    EXPECT_EQ(file->size(), 12u);
    store(*file, {9});
    // The values 2, 6 and 7 move to the front and the size becomes 12, but the file on disk keeps
    // its 32 bytes. The new 9 goes to byte 12, and the old tail follows it.
    EXPECT_EQ(folder.Read("data.bin"), bytesOf({2, 6, 7, 9, 4, 5, 6, 7}));
}

} // namespace
} // namespace ov::util::file::bin
