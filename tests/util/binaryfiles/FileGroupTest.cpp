/*
 * Tests a group of binary files that is used through one interface, on real files in a temporary
 * folder. Channels are either created in the group, which then picks the file, or added by a
 * descriptor that points into a file written beforehand. The tests compare the folder's listing,
 * the values read back, the combined figures and the number of open descriptors.
 */
#include "util/binaryfiles/Fixture.h"

#include "util/binaryfiles/IFileGroup.h"

#include <filesystem>
#include <sys/stat.h>

namespace ov::util::file::bin {
namespace {

using testing::ElementsAre;

class FileGroup : public BinFileTest {
protected:
    // No file named run.atfx is written; the name only supplies the stem "run" for the members.
    IntrusivePtr<IFileGroup> group(bool readOnly = false) const
    {
        return createBinFileGroup(StringBase(folder.WidePath("run.atfx")), ByteOrder::LittleEndian, readOnly);
    }

    static void createChannels(IFile& files, std::initializer_list<BinType> types)
    {
        for (const BinType type : types)
            files.createChannel(type, ByteOrder::FileDefault);
    }
};

// The iterator's own descriptor is counted too, which cancels out when two counts are subtracted.
ptrdiff_t openDescriptors()
{
    return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {});
}

TEST_F(FileGroup, NamesItsMembersByTypeOrPattern)
{
    const auto files = group();
    // Four types make only three files here, .b04, .b16 and .u02, so two of them share one.
    createChannels(*files, {BinType::Int32, BinType::Float32, BinType::UInt16, BinType::Time});
    files->setMemberNamePattern(u".raw");
    // An extension set for a type wins over the pattern: Float64 goes to run.f64, Int8 and Int64
    // to run.raw.
    files->setExtension(BinType::Float64, u".f64");
    createChannels(*files, {BinType::Int8, BinType::Int64, BinType::Float64});
    files->setExtension(BinType::String, u".txt");
    // An extension does not make strings storable, and the refusal leaves no run.txt behind.
    EXPECT_EQ(failureOf([&] { createChannels(*files, {BinType::String}); }), ErrorCode::UnsupportedType);
    EXPECT_THAT(folder.List(), ElementsAre("run.b04", "run.b16", "run.f64", "run.raw", "run.u02"));
}

TEST_F(FileGroup, NumberedMembersPassOverNamesInUse)
{
    const auto files = group();
    // Takes the number 001 before the pattern is set. The two new channels must get 000 and 002,
    // each a file of its own although the types agree, and reading `old` shows that its file was
    // not overwritten.
    IChannel& old = files->addChannel(int32At(folder.Write("run_001.dat", bytesOf({1})), 0, 1));
    files->setMemberNamePattern(u"_|UniqueNr|.dat");
    createChannels(*files, {BinType::Int32, BinType::Int32});
    EXPECT_THAT(folder.List(), ElementsAre("run_000.dat", "run_001.dat", "run_002.dat"));
    EXPECT_EQ(valuesOf(old), Values{1});
}

TEST_F(FileGroup, CombinesTheFiguresOfItsMembers)
{
    const auto files = group();
    files->addChannel(int32At(folder.Write("a", std::string(40, 'x')), 0, 9));
    files->addChannel(int32At(folder.Write("b", std::string(80, 'x')), 0, 15));
    store(*files, {1});
    files->rebuildFreeBlocks();
    EXPECT_EQ(files->size(), 124u);
    // File a uses 36 of 40 bytes, so 10 percent is free; b uses 60 of 80, so 25; the stored value
    // fills its 4 bytes, so 0. The result is the mean over the files, 11 when rounded down.
    EXPECT_EQ(files->fragmentationPercent(), (10 + 25 + 0) / 3);
    // The average is also taken per file: (4 + 20 + 0) / 3 is 8, whereas the mean of the two
    // blocks would be 12.
    EXPECT_EQ(files->statistics(), (FileStatistics{.freeBlockCount = 2,
                                                   .smallestFreeBlock = 4,
                                                   .largestFreeBlock = 20,
                                                   .averageFreeBlock = 8,
                                                   .gapsRegistered = 2}));
    // Only b exceeds the threshold and shrinks to 60 bytes; a, at exactly 10 percent, stays. That
    // leaves 40 + 60 + 4 bytes.
    files->defragment(10);
    EXPECT_EQ(files->size(), 104u);
}

TEST_F(FileGroup, OldAndNewMembersGetTheGrowthFactor)
{
    const auto files = group();
    IFile& before = store(*files, {1}).getFile();
    files->setGrowthFactor(3.0, false);
    EXPECT_EQ(before.growthFactor(), 3.0);
    EXPECT_EQ(files->createChannel(BinType::Int8, ByteOrder::FileDefault).getFile().growthFactor(), 3.0);
}

// `==` on the strings ignores case, so a group that found its members that way would read 1 from
// the second file too.
TEST_F(FileGroup, NamesThatDifferInCaseAreTwoFiles)
{
    const auto files = group(kReadOnly);
    EXPECT_EQ(valuesOf(files->addChannel(int32At(folder.Write("A.bin", bytesOf({1})), 0, 1))), Values{1});
    EXPECT_EQ(valuesOf(files->addChannel(int32At(folder.Write("a.bin", bytesOf({2})), 0, 1))), Values{2});
}

TEST_F(FileGroup, ReadsManyFilesThroughFewDescriptors)
{
    const ptrdiff_t before = openDescriptors();
    const auto files = group(kReadOnly);
    std::vector<IChannel*> channels;
    for (int32_t i = 0; i < 200; ++i)
        channels.push_back(&files->addChannel(int32At(folder.Write(std::to_string(i), bytesOf({i})), 0, 1)));
    for (int32_t i = 0; i < 200; ++i)
        EXPECT_EQ(valuesOf(*channels[i]), Values{i});
    // With 200 files readable and at most 20 more descriptors open, the group cannot keep one open
    // for each member.
    EXPECT_LE(openDescriptors() - before, 20);
}

TEST_F(FileGroup, AReadOnlyGroupOpensOnlyRegularFilesAndCreatesNone)
{
    const auto files = group(kReadOnly);
    // Opening a pipe for reading normally waits for a writer, so a group that did so would hang
    // here rather than fail.
    ASSERT_EQ(mkfifo(folder.Path("pipe").c_str(), 0600), 0);
    for (const std::u16string& name : {folder.WidePath("missing"), folder.WidePath("pipe"), folder.WidePath()}) {
        EXPECT_THAT(failureOf([&] { files->addChannel(int32At(name, 0, 1)); }),
                    testing::AnyOf(ErrorCode::OpenFailed, ErrorCode::AccessDenied));
    }
    EXPECT_EQ(failureOf([&] { store(*files, {1}); }), ErrorCode::WriteProtected);
    // Neither the failed additions nor the refused store may leave a file.
    EXPECT_THAT(folder.List(), ElementsAre("pipe"));
}

} // namespace
} // namespace ov::util::file::bin
