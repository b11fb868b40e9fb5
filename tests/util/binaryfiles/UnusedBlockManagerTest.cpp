/*
 * Checks the bookkeeping of free byte ranges in a file: releasing, allocating, growing into a free
 * block and the check of a whole list. The tests build a manager through released, act on it and
 * compare the complete list of blocks, so that side effects show as well as results. The list must
 * stay sorted, with a gap between neighbours, since ranges that touch are merged on release.
 */
#include "util/binaryfiles/Fixture.h"

namespace ov::util::file::bin {
namespace {

using Blocks = std::vector<FreeBlock>;

UnusedBlockManager released(const Blocks& ranges)
{
    UnusedBlockManager manager;
    for (const FreeBlock& range : ranges)
        manager.release(range.offset, range.length);
    return manager;
}

Blocks blocksOf(const UnusedBlockManager& manager)
{
    return {manager.blocks().begin(), manager.blocks().end()};
}

TEST(UnusedBlockManager, KeepsRangesSortedAndMerged)
{
    // The second case closes the gap between two blocks, which become one. The last shows that an
    // empty range adds nothing, even inside a free block.
    const std::pair<Blocks, Blocks> cases[] = {
        {{{100, 10}, {110, 5}, {90, 10}}, {{90, 25}}},
        {{{0, 10}, {20, 10}, {10, 10}}, {{0, 30}}},
        {{{100, 10}, {0, 10}, {50, 10}}, {{0, 10}, {50, 10}, {100, 10}}},
        {{{0, 0}, {0, 10}, {5, 0}, {40, 0}}, {{0, 10}}},
    };
    for (const auto& [ranges, expected] : cases)
        EXPECT_EQ(blocksOf(released(ranges)), expected);
}

TEST(UnusedBlockManager, ARangeThatIsPartlyFreeChangesNothing)
{
    const Blocks blocks = {{10, 10}, {30, 10}};
    UnusedBlockManager manager = released(blocks);
    // The ranges overlap a block at its end, at its start, inside, exactly, as a whole and by one
    // byte. The last, 20 to 31, also touches the first block, so merging before the check would
    // already have changed the list.
    for (const FreeBlock range : Blocks{{15, 10}, {5, 6}, {12, 2}, {10, 10}, {0, 50}, {20, 11}}) {
        EXPECT_EQ(failureOf([&] { manager.release(range.offset, range.length); }), ErrorCode::BadPosition);
        EXPECT_EQ(blocksOf(manager), blocks);
    }
}

TEST(UnusedBlockManager, AllocatesFromTheFirstBlockThatFits)
{
    UnusedBlockManager manager = released({{0, 4}, {10, 8}, {30, 100}});
    const FreeBlockStatistics lengths = manager.statistics();
    // The average is cut to a whole number: 112 / 3 gives 37.
    EXPECT_EQ(std::tuple(lengths.average, lengths.largest, lengths.smallest), std::tuple(37u, 100u, 4u));

    EXPECT_EQ(manager.allocate(8), 10u);
    // The block of 8 was used up and has gone, and 4 bytes are too few, so the start of the third
    // block is taken and 95 bytes remain.
    EXPECT_EQ(manager.allocate(5), 30u);
    EXPECT_EQ(manager.allocate(96), std::nullopt);
    EXPECT_EQ(blocksOf(manager), (Blocks{{0, 4}, {35, 95}}));
}

TEST(UnusedBlockManager, GrowsByWholeValuesIntoTheBlockAtTheEnd)
{
    // The call asks for room at position 64 for at least 2 values of 8 bytes. In the first case 44
    // bytes hold 5 values, and the 4 bytes left stay free at 104. With 15 bytes only one value
    // fits, so nothing is taken, and a block that starts at 65 does not count.
    const struct {
        FreeBlock block;
        uint64_t want;
        std::optional<uint64_t> granted;
        Blocks left;
    } cases[] = {
        {{64, 44}, 10, 5, {{104, 4}}},
        {{64, 40}, 10, 5, {}},
        {{64, 40}, 3, 3, {{88, 16}}},
        {{64, 16}, 3, 2, {}},
        {{64, 15}, 3, std::nullopt, {{64, 15}}},
        {{65, 99}, 3, std::nullopt, {{65, 99}}},
    };
    for (const auto& example : cases) {
        UnusedBlockManager manager = released({example.block});
        EXPECT_EQ(manager.growAt(64, 2, example.want, 8), example.granted);
        EXPECT_EQ(blocksOf(manager), example.left);
    }
    // A minimum above the wanted number, or a value size of 0, is refused as an error and not
    // answered with an empty result.
    EXPECT_EQ(failureOf([] { UnusedBlockManager().growAt(0, 2, 1, 8); }), ErrorCode::InUse);
    EXPECT_EQ(failureOf([] { UnusedBlockManager().growAt(0, 1, 1, 0); }), ErrorCode::InUse);
}

TEST(UnusedBlockManager, ConsistencyCheckFindsDisorderOverlapAndTouching)
{
    // Blocks that only touch, 10 to 15 and 15 to 16, are an error too, because a release would
    // have merged them.
    for (const Blocks& blocks : {Blocks{{20, 1}, {10, 1}}, Blocks{{10, 5}, {14, 1}}, Blocks{{10, 5}, {15, 1}}})
        EXPECT_EQ(failureOf([&] { checkConsistency(blocks); }), ErrorCode::InUse);
    EXPECT_NO_THROW(checkConsistency(Blocks{{10, 5}, {16, 1}}));
}

} // namespace
} // namespace ov::util::file::bin
