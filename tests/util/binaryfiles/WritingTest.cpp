/*
 * Checks how channels are stored, grown, moved, refused and removed, and what the disk holds
 * afterwards. A growing channel stays where it is if free bytes or the end of the file follow it;
 * otherwise it moves to a free block or to the end, and its old place becomes free for others.
 * Tests of refusals compare the error code and then the content, since a refused call must not
 * change anything. The last tests cover the files below the channels: a temporary one, and a
 * companion that replaces its target only when its set is committed.
 */
#include "util/binaryfiles/Fixture.h"

#include "platform/ReplacementFile.h"
#include "util/binaryfiles/FileTemp.h"

namespace ov::util::file::bin {
namespace {

using Writing = BinFileTest;

/// Start, count and capacity.
using Place = std::array<uint64_t, 3>;

Place placeOf(const IChannel& channel)
{
    const ChannelDescriptor& descriptor = channel.getDescriptor();
    return {descriptor.startOffset, descriptor.count, descriptor.capacity};
}

TEST_F(Writing, AChannelGrowsInPlaceIntoAGapOrAtTheEnd)
{
    const auto file = open();
    file->setGrowthFactor(2.0, false);
    IChannel& first = store(*file, sequence(1, 10));
    // At the end of the file nothing stands in the way, so the capacity grows to just the 12
    // values asked for, in spite of the factor of 2.
    first.setCount(12);
    EXPECT_EQ(placeOf(first), (Place{0, 12, 12}));
    EXPECT_EQ(valuesOf(first).back(), 0);

    IChannel& second = store(*file, {21, 22});
    IChannel& third = store(*file, {31});
    // The two channels behind it, 12 bytes together, block the growth, so the channel moves from 0
    // to the end at 60. Its capacity is the old count times the factor: 12 * 2 = 24.
    first.setCount(13);
    EXPECT_EQ(placeOf(first), (Place{60, 13, 24}));
    EXPECT_EQ(valuesOf(first).back(), -1);
    first.setCount(24);
    EXPECT_EQ(file->size(), 156u);

    // Overwrites the second value and adds a third. With another channel right behind it, this one
    // moves into the place the first has left, with a capacity of 2 * 2 = 4.
    second.write(BinType::Int32, 1, 2, Values{23, 24}.data());
    EXPECT_EQ(placeOf(second), (Place{0, 3, 4}));
    // Now free bytes follow, so it grows where it is, to the old count of 3 times 2.
    second.setCount(5);
    EXPECT_EQ(placeOf(second), (Place{0, 5, 6}));
    second.setCount(3);
    EXPECT_EQ(valuesOf(second), (Values{21, 23, 24}));
    EXPECT_EQ(valuesOf(third), Values{31});

    FileStatistics expected{
        .freeBlockCount = 2, .smallestFreeBlock = 8, .largestFreeBlock = 32, .averageFreeBlock = 20};
    const FileStatistics withoutCounters = expected;
    // One of each: the second channel's move to 0, its growth there, the first channel's growth to
    // 12 and its move to 60. A reset clears these counters, but not the figures on free blocks.
    expected.allocationsFromFreeList = expected.growthsIntoFreeBlock = expected.growthsAtEnd = expected.movesToEnd = 1;
    EXPECT_EQ(file->statistics(), expected);
    file->resetStatistics();
    EXPECT_EQ(file->statistics(), withoutCounters);
}

TEST_F(Writing, TheAdaptiveFactorCyclesAndNeverShrinks)
{
    const auto file = open();
    file->setGrowthFactor(0.5, true);
    // Each call moves the factor on by 0.05 and starts again after 14 calls. Calls 0 to 4 would
    // give 0.8 to 1.0 and are raised to 1, call 13 gives 1.45, and call 14 is back at 1.
    for (int call = 0; call < 30; ++call)
        EXPECT_NEAR(file->growthFactor(), std::max(1.0, 0.8 + 0.05 * (call % 14)), 1e-12) << call;
}

TEST_F(Writing, RefusedChangesLeaveTheFileAlone)
{
    const std::string content = bytesOf(sequence(0, 10));
    const int32_t value = 7;
    const auto file = open(content);
    IChannel& plain = file->addChannel(int32At(path, 0, 2));
    IChannel& blocked = file->addChannel(int32At(path, 8, 2, 8));
    IChannel& empty = file->createChannel(BinType::Int32, ByteOrder::FileDefault);
    IChannel& removed = file->createChannel(BinType::Int32, ByteOrder::FileDefault);
    // The object can still be called after this; later calls on it answer with ChannelDeleted.
    removed.remove();
    const auto other = createBinFile(path + u"2", ByteOrder::LittleEndian, false, false);

    // Some of these are refused for their numbers: a write at index 1 of an empty channel would
    // leave a hole, an end behind UINT64_MAX would wrap, and 2^62 values of 4 bytes are 2^64
    // bytes, which wraps to 0. A path that differs only in case counts as another file.
    const std::pair<ErrorCode, std::function<void()>> cases[] = {
        {ErrorCode::TypeMismatch, [&] { plain.write(BinType::Float32, 0, 1, &value); }},
        {ErrorCode::OutOfRange, [&] { empty.write(BinType::Int32, 1, 1, &value); }},
        {ErrorCode::OutOfRange, [&] { plain.write(BinType::Int32, UINT64_MAX, 1, &value); }},
        {ErrorCode::OutOfRange, [&] { plain.setCount(uint64_t{1} << 62); }},
        {ErrorCode::OutOfRange, [&] { file->appendChannel(plain, 1); }},
        {ErrorCode::WriteProtected, [&] { blocked.write(BinType::Int32, 0, 1, &value); }},
        {ErrorCode::WriteProtected, [&] { blocked.fill(0); }},
        {ErrorCode::WriteProtected, [&] { file->defragment(0); }},
        {ErrorCode::WriteProtected, [&] { file->compactInPlace(); }},
        {ErrorCode::InUse, [&] { file->rebuildFreeBlocks(); }},
        {ErrorCode::NotProvided, [&] { file->appendChannel(blocked); }},
        {ErrorCode::NotProvided, [&] { other->appendChannel(plain); }},
        {ErrorCode::ForeignChannel, [&] { file->addChannel(int32At(folder.WidePath("DATA.bin"), 0, 1)); }},
        {ErrorCode::ChannelDeleted, [&] { removed.remove(); }},
        {ErrorCode::ChannelDeleted, [&] { removed.write(BinType::Int32, 0, 1, &value); }},
        {ErrorCode::InUse, [&] { createBinFile(nullptr, ByteOrder::LittleEndian, false); }},
    };
    for (const auto& example : cases)
        EXPECT_EQ(failureOf(example.second), example.first) << &example - cases;
    // The cases share one file, so this comparison on disk covers all of them at once.
    EXPECT_EQ(folder.Read("data.bin"), content);
    EXPECT_EQ(valuesOf(plain), (Values{0, 1}));
}

TEST_F(Writing, AReadOnlyFileRefusesEveryChange)
{
    const auto file = open(bytesOf({1, 2}), kReadOnly);
    IChannel& channel = file->addChannel(int32At(path, 0, 1));
    // Even calls that would only shrink a channel or flush the file are refused. Adding a channel
    // for reading is allowed.
    const std::function<void()> changes[] = {
        [&] { store(*file, {1}); },      [&] { file->appendChannel(channel); },
        [&] { file->defragment(0); },    [&] { file->rebuildFreeBlocks(); },
        [&] { file->compactInPlace(); }, [&] { file->flush(); },
        [&] { channel.setCount(0); },    [&] { channel.fill(0); },
        [&] { channel.remove(); },
    };
    for (const auto& change : changes)
        EXPECT_EQ(failureOf(change), ErrorCode::WriteProtected) << &change - changes;
}

TEST_F(Writing, SwappedChannelsBelongToTheirNewFiles)
{
    auto other = createBinFile(path + u"2", ByteOrder::LittleEndian, false, false);
    const auto file = open("gap!");
    IChannel& first = store(*file, {1, 2});
    IChannel& second = store(*other, {3});
    // The objects trade their places: first now stands for the 3 in the other file, and second for
    // the values 1 and 2 in this one.
    first.swap(second);
    EXPECT_EQ(&second.getFile(), file.get());
    EXPECT_EQ(valuesOf(first), Values{3});

    // Closes the file that second came from; second must live on, because it now belongs to the
    // remaining file. From here on first is not used.
    other = nullptr;
    file->defragment(0);
    EXPECT_EQ(valuesOf(second), (Values{1, 2}));
    // The four bytes of text belonged to no channel, so the values move from 4 to 0 and the file
    // is cut to 8 bytes.
    EXPECT_EQ(folder.Read("data.bin"), bytesOf({1, 2}));
}

TEST_F(Writing, EachWayOfGrowingRefusesWhatItCannotDo)
{
    for (const bool readOnly : {false, true}) {
        const auto file = open(bytesOf(sequence(1, 8)), readOnly);
        auto& plain = static_cast<ChannelImp&>(file->addChannel(int32At(path, 0, 4)));
        auto& blocked = static_cast<ChannelImp&>(file->addChannel(int32At(path, 16, 2, 8)));
        // The write protection is checked before anything else, so in the second round it hides
        // the other reasons.
        const auto refusal = [&](ErrorCode code) { return readOnly ? ErrorCode::WriteProtected : code; };

        EXPECT_EQ(failureOf([&] { file->growInPlace(blocked, 3); }), ErrorCode::WriteProtected);
        // Without a free block the answer is false and not an error, so the caller can go on to
        // try the end of the file.
        EXPECT_EQ(failureOf([&] { EXPECT_FALSE(file->relocateToFreeBlock(blocked, 3)); }), refusal(ErrorCode::None));
        EXPECT_EQ(failureOf([&] { file->relocateToEnd(blocked, 3); }), refusal(ErrorCode::InUse));
        // Three is less than the four values the channel holds, and moving must not drop any.
        EXPECT_EQ(failureOf([&] { file->relocateToFreeBlock(plain, 3); }), refusal(ErrorCode::OutOfRange));
        EXPECT_EQ(failureOf([&] { file->relocateToEnd(plain, 3); }), refusal(ErrorCode::OutOfRange));
        EXPECT_EQ(valuesOf(plain), sequence(1, 4));
        EXPECT_EQ(folder.Read("data.bin"), bytesOf(sequence(1, 8)));
    }
}

TEST_F(Writing, TheDiskFileCanBeReadInSequenceAndRemoved)
{
    FileTemp content(path);
    content.write(3, "abc");
    content.writeByte('d');
    content.commit();

    FileBase file(path, true, false);
    std::string middle(2, ' ');
    // After this the reads carry on from where the last one stopped: two bytes from 1, then the
    // byte at 3, then a failure at the end.
    file.seek(1);
    file.read(middle.size(), middle.data());
    EXPECT_EQ(middle, "bc");
    EXPECT_EQ(file.readByte(), 'd');
    EXPECT_EQ(failureOf([&] { file.readByte(); }), ErrorCode::ReadFailed);

    file.closeAndRemove();
    EXPECT_EQ(file.size(), 0u);
    EXPECT_THAT(folder.List(), testing::IsEmpty());
}

TEST_F(Writing, ACompanionFileAppearsOnlyWithItsDocument)
{
    folder.Write("data", "old document");
    folder.Write("data.bin", "old values");
    // The round without a commit comes first; that the old values are still there in the second
    // round shows that it left no trace.
    for (const bool commit : {false, true}) {
        platform::ReplacementSet replacements;
        replacements.Add(folder.WidePath("data")).file().Write("new", 3);
        {
            // The inner scope closes the companion before the commit. Until then all writing, even
            // defragmenting, stays away from the target.
            const auto file = createCompanionFile(replacements, path, ByteOrder::LittleEndian);
            store(*file, {1, 2});
            EXPECT_EQ(store(*file, {3}).getDescriptor().startOffset, 8u);
            file->defragment(0);
        }
        EXPECT_EQ(folder.Read("data.bin"), "old values");
        if (commit)
            replacements.Commit();
    }
    EXPECT_EQ(folder.Read("data"), "new");
    EXPECT_EQ(folder.Read("data.bin"), bytesOf({1, 2, 3}));
    EXPECT_THAT(folder.List(), testing::ElementsAre("data", "data.bin"));

    folder.MakeReadOnly("data.bin");
    platform::ReplacementSet refused;
    // A target that cannot be replaced is reported on creation, before any values are written, and
    // not only on commit.
    EXPECT_EQ(failureOf([&] { createCompanionFile(refused, path, ByteOrder::LittleEndian); }), ErrorCode::AccessDenied);
}

} // namespace
} // namespace ov::util::file::bin
