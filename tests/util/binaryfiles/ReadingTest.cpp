/*
 * Checks reading of channels against positions worked out value by value. A test makes a file with
 * known content, describes in a ChannelDescriptor where the values lie, and hands it to
 * addChannel, which either refuses the layout or returns a channel whose stored count and values
 * are then compared. The random test gets its expected bytes from plainValues, which asks
 * plainPositionOf for each position. Several other tests fill the file with 32-bit integers
 * counted from 0, so the value n lies at byte 4n and a wrong position shows as a wrong number.
 */
#include "util/binaryfiles/Fixture.h"

#include <random>

namespace ov::util::file::bin {
namespace {

using Reading = BinFileTest;

// Gives the byte position of one value straight from the layout's fields, as the yardstick for the
// channel's own reading. The branches are tried in order, and a list of offsets wins over the
// other block fields.
uint64_t plainPositionOf(const ChannelDescriptor& layout, uint64_t index)
{
    const uint64_t size = getValueSize(layout.datatype);
    const std::vector<uint64_t>& offsets = layout.valueOffsets;
    // The offsets repeat in each block and may be in any order. With two offsets, index 5 is the
    // second offset of the third block, since 5 / 2 is 2 and 5 % 2 is 1.
    if (!offsets.empty())
        return layout.startOffset + index / offsets.size() * layout.blockSize + offsets[index % offsets.size()];
    // A block size of 0 means that the values follow each other from the start offset; the value
    // offset does not count here.
    if (layout.blockSize == 0)
        return layout.startOffset + index * size;
    // Blocks as large as one value are contiguous too, but the value offset counts, and
    // valuesPerBlock is not looked at.
    if (layout.blockSize == size)
        return layout.startOffset + layout.valueOffset + index * size;
    // With 4-byte values, start 0, value offset 4, blocks of 12 bytes and two values in each,
    // index 3 lies at 4 + 1 * 12 + 1 * 4 = 20.
    return layout.startOffset + layout.valueOffset + index / layout.valuesPerBlock * layout.blockSize +
           index % layout.valuesPerBlock * size;
}

/// The values that the content holds, found one by one.
std::string plainValues(const ChannelDescriptor& layout, const std::string& content)
{
    const uint64_t size = getValueSize(layout.datatype);
    std::string values;
    // Stops at the first value that does not fit completely into the content, even if a later one
    // would fit because its offset is smaller. The stored count must follow the same rule.
    for (uint64_t i = 0; i < layout.count && plainPositionOf(layout, i) + size <= content.size(); ++i) {
        std::string value = content.substr(plainPositionOf(layout, i), size);
        // Channels hand out values in the order of a little-endian machine, so the bytes of a
        // big-endian value are turned round before they are compared.
        if (layout.byteOrder == ByteOrder::BigEndian)
            std::ranges::reverse(value);
        values += value;
    }
    return values;
}

ChannelDescriptor randomLayout(const StringBase& path, std::mt19937_64& random)
{
    constexpr BinType kTypes[] = {BinType::UInt8, BinType::Int16, BinType::Float32, BinType::Float64, BinType::Time};
    // The 0 stands twice, so blocks without a gap come up more often. The largest gap leaves room
    // for only a few blocks in the content.
    constexpr uint64_t kGaps[] = {0, 0, 1, 24, 1000, 9000, 300'000};
    ChannelDescriptor layout;
    layout.fileName = path;
    layout.datatype = kTypes[random() % std::size(kTypes)];
    layout.byteOrder = random() % 2 ? ByteOrder::BigEndian : ByteOrder::FileDefault;
    layout.count = 1 + random() % 20'000;
    layout.startOffset = random() % 100;
    layout.valueOffset = random() % 30;
    // Seven times out of eight a block has 1 to 4 values, otherwise up to 3000.
    layout.valuesPerBlock = 1 + random() % (random() % 8 ? 4 : 3000);
    // Some blocks are too small for their values.
    const uint64_t filled = (layout.valuesPerBlock - random() % 2) * getValueSize(layout.datatype);
    // One value per block, less one, plus a gap of 0 gives a block size of 0, which is the
    // contiguous case.
    layout.blockSize = filled + kGaps[random() % std::size(kGaps)];
    // The test of the block size keeps offsets away from a block size of 0, a combination that
    // addChannel refuses.
    if (layout.blockSize > 4 && random() % 3 == 0) {
        layout.valueOffsets.resize(2 + random() % 3);
        // An offset may lie up to 7 bytes behind the end of its block, so values can reach into
        // the next block or overlap each other.
        std::ranges::generate(layout.valueOffsets, [&] { return random() % (layout.blockSize + 8); });
    }
    return layout;
}

TEST_F(Reading, AnyLayoutGivesTheValuesAtItsPositionsAsFarAsTheFileGoes)
{
    // The fixed seed makes a failing round come up again in the next run.
    std::mt19937_64 random(1);
    // The odd length lets the end of the file cut through a value of several bytes.
    std::string content(700'001, '\0');
    std::ranges::generate(content, [&] { return static_cast<char>(random()); });
    const auto file = open(content, kReadOnly);

    for (int round = 0; round < 400; ++round) {
        SCOPED_TRACE(round);
        const ChannelDescriptor layout = randomLayout(path, random);
        const uint64_t size = getValueSize(layout.datatype);
        const std::string expected = plainValues(layout, content);
        IChannel& channel = file->addChannel(layout);
        const uint64_t stored = channel.getStoredCount();
        ASSERT_EQ(stored, expected.size() / size);

        // Reads the back part before the front part, so the second read has to go back in the
        // file. The split lies between 0 and the stored count, so either part may be empty.
        const uint64_t split = random() % (stored + 1);
        std::string values(expected.size(), '\0');
        ASSERT_EQ(channel.read(layout.datatype, split, stored - split, values.data() + split * size), stored - split);
        ASSERT_EQ(channel.read(layout.datatype, 0, split, values.data()), split);
        // Compared as a truth value, so a failure does not print the whole binary content.
        ASSERT_TRUE(values == expected);
    }
}

TEST_F(Reading, StopsAtTheDeclaredCountAndFailsBeyondTheFile)
{
    const auto file = open(bytesOf(sequence(0, 10)), kReadOnly);
    Values buffer(5, -1);
    IChannel& channel = file->addChannel(int32At(path, 0, 9));
    // The count of 9 leaves two values from index 7 on, and the huge request is cut to them
    // without an overflow. A read at the end gives 0 and leaves the buffer as it is.
    EXPECT_EQ(channel.read(BinType::Int32, 7, UINT64_MAX, buffer.data()), 2u);
    EXPECT_EQ(channel.read(BinType::Int32, 9, 5, buffer.data()), 0u);
    EXPECT_EQ(buffer, (Values{7, 8, -1, -1, -1}));
    // Float32 is as wide as Int32 and is refused all the same: the type must match, not only the
    // size.
    EXPECT_EQ(failureOf([&] { channel.read(BinType::Float32, 0, 1, buffer.data()); }), ErrorCode::TypeMismatch);

    // The file has 40 bytes. The first value takes bytes 34 to 37; the second would start at 38
    // or, with blocks of 8, at 42, and does not fit. Asking for a declared value that the file
    // does not hold fails instead of giving a short count.
    for (const uint64_t blockSize : {0, 8}) {
        IChannel& cut = file->addChannel(int32At(path, 34, 5, blockSize));
        EXPECT_EQ(cut.getStoredCount(), 1u);
        EXPECT_EQ(failureOf([&] { cut.read(BinType::Int32, 0, 2, buffer.data()); }), ErrorCode::ReadFailed);
    }
    EXPECT_EQ(file->addChannel(int32At(path, 41, 5)).getStoredCount(), 0u);
}

TEST_F(Reading, RefusesNegativeAndOverflowingLayouts)
{
    constexpr auto kNegative = static_cast<uint64_t>(-8);
    // Times 4 bytes this is 2^64, which wraps to 0 in 64 bits, and twice this is 2^63, just above
    // the largest signed value. Neither may pass as a small number.
    constexpr uint64_t kHuge = uint64_t{1} << 62;
    using Damage = void (*)(ChannelDescriptor&);
    const Damage damages[] = {
        [](ChannelDescriptor& layout) { layout.count = kNegative; },
        [](ChannelDescriptor& layout) { layout.startOffset = kNegative; },
        [](ChannelDescriptor& layout) { layout.blockSize = kNegative; },
        [](ChannelDescriptor& layout) { layout.valueOffset = kNegative; },
        [](ChannelDescriptor& layout) { layout.valuesPerBlock = kNegative; },
        [](ChannelDescriptor& layout) {
            layout.valueOffsets = {0, kNegative};
        },
        [](ChannelDescriptor& layout) { layout.set(kHuge, 0, 0); },
        [](ChannelDescriptor& layout) { layout.set(1, INT64_MAX, 4); },
        [](ChannelDescriptor& layout) { layout.blockSize = kHuge; },
        [](ChannelDescriptor& layout) { layout.valuesPerBlock = kHuge; },
        [](ChannelDescriptor& layout) { layout.startOffset = layout.valueOffset = kHuge; },
        [](ChannelDescriptor& layout) { layout.valuesPerBlock = 0; },
        [](ChannelDescriptor& layout) {
            layout.blockSize = 0, layout.valueOffsets = {0, 8};
        },
    };
    const auto file = open(bytesOf(sequence(0, 100)), kReadOnly);
    for (const Damage& damage : damages) {
        // Each case starts from a fresh layout, so that just one damage is at work.
        ChannelDescriptor layout = int32At(path, 8, 5, 16);
        damage(layout);
        // The difference of the addresses is the index of the case; it needs the loop variable to
        // be a reference.
        EXPECT_EQ(failureOf([&] { file->addChannel(layout); }), ErrorCode::OutOfRange) << &damage - damages;
    }

    ChannelDescriptor text = int32At(path, 0, 1);
    text.datatype = BinType::String;
    EXPECT_EQ(failureOf([&] { file->addChannel(text); }), ErrorCode::UnsupportedType);
}

// Each block starts one byte behind the last and spans 40,000 bytes, so by position alone 40,001
// blocks of 10,000 values would fit, about 400 million. The stored count is held to 80,000, one
// for each byte of the file.
TEST_F(Reading, OverlappingBlocksCannotBlowASmallFileUp)
{
    const auto file = open(std::string(80'000, 'x'), kReadOnly);
    ChannelDescriptor layout = int32At(path, 0, uint64_t{1} << 40, 1);
    layout.valuesPerBlock = 10'000;
    EXPECT_EQ(file->addChannel(layout).getStoredCount(), 80'000u);
}

TEST_F(Reading, BlocksOfOneValueAndAdjacentOffsetsAreContiguous)
{
    const auto file = open(bytesOf(sequence(0, 10)));
    ChannelDescriptor layout = int32At(path, 8, 4, 4);
    layout.valueOffsets = {4, 8};
    IChannel& channel = file->addChannel(layout);
    EXPECT_FALSE(isBlockMode(channel.getDescriptor()));
    // The channel keeps a simplified descriptor: start 8 and first offset 4 become start 12, where
    // the value 3 lies, and the default byte order is replaced by the one of the file.
    EXPECT_EQ(channel.getDescriptor().startOffset, 12u);
    EXPECT_EQ(channel.getDescriptor().byteOrder, ByteOrder::LittleEndian);
    EXPECT_EQ(valuesOf(channel), sequence(3, 4));
}

TEST_F(Reading, ACountThatIsNotFixedFollowsTheFile)
{
    const auto file = open(bytesOf(sequence(0, 10)), kReadOnly);
    ChannelDescriptor layout = int32At(path, 0, 0, 12);
    layout.fixedSize = false;
    layout.valuesPerBlock = 2;
    layout.valueOffset = 4;
    // The count of 0 is not taken from the layout but from the 40 bytes: the values lie at 4, 8,
    // 16, 20, 28 and 32, and the next one would start at 40.
    EXPECT_EQ(valuesOf(file->addChannel(layout)), (Values{1, 2, 4, 5, 7, 8}));
    layout.valueOffset = 41;
    EXPECT_EQ(file->addChannel(layout).getCount(), 0u);
}

TEST_F(Reading, PositionsBeyondFourGiB)
{
    // Five GiB, which would become one GiB if a position were cut to 32 bits.
    constexpr uint64_t kFar = uint64_t{5} << 30;
    // The file works on this object without owning it, so it is declared first and destroyed last.
    const auto io = createFileIO(path, false);
    io->writeAt(0, 8, Values{1, 2}.data());
    io->writeAt(kFar, 8, Values{3, 4}.data());
    const auto file = createBinFile(io.get(), ByteOrder::LittleEndian, false);

    EXPECT_EQ(valuesOf(file->addChannel(int32At(path, kFar, 9))), (Values{3, 4}));
    EXPECT_EQ(valuesOf(file->addChannel(int32At(path, 4, 9, kFar))), (Values{2, 4}));
    ChannelDescriptor scattered = int32At(path, 0, 9, 4);
    scattered.valueOffsets = {kFar, 0};
    // The offsets are taken in their given order: kFar, 0, then both again 4 bytes further on. The
    // fifth value would lie behind the end, so four of the nine are read.
    EXPECT_EQ(valuesOf(file->addChannel(scattered)), (Values{3, 1, 4, 2}));
    EXPECT_EQ(store(*file, {5}).getDescriptor().startOffset, kFar + 8);
}

} // namespace
} // namespace ov::util::file::bin
