/*
 * Checks opening, locking, positioned access and names of files, and the text layer with its line
 * ends on top of them. Failures are mostly compared by error number through FailsWith, since the
 * reason for a refusal matters as much as the refusal. Where opening fails, the tests also look at
 * the disk, because a refused call must neither empty an old file nor leave a new one.
 */
#include "platform/File.h"

#include "platform/FileSystem.h"
#include "platform/TextFile.h"
#include "support/FileFault.h"
#include "support/TempFolder.h"

#include <gmock/gmock.h>
#include <sys/stat.h>

namespace ov::platform {
namespace {

using namespace std::literals;
using test::FileCall;
using testing::ElementsAre;

// The matcher calls the function it is given, so the expectations pass a lambda and not a finished
// File.
auto FailsWith(int number)
{
    return testing::Throws<SystemError>(testing::Property(&SystemError::number, number));
}

// Opening a pipe normally waits for the other end, which would hang the test here. /dev/zero opens
// at once but has no end, so a check of the file type is needed as well.
TEST(File, RefusesWhatIsNoRegularFileWithoutBlocking)
{
    const test::TempFolder folder;
    ASSERT_EQ(mkfifo(folder.Path("pipe").c_str(), 0600), 0);
    EXPECT_THAT([&] { File{folder.WidePath("pipe")}; }, FailsWith(EINVAL));
    EXPECT_THROW(File(folder.WidePath("pipe"), Access::Write), SystemError);
    EXPECT_THAT([&] { File{u"/dev/zero"}; }, FailsWith(EINVAL));
    EXPECT_THAT([&] { File{folder.WidePath()}; }, FailsWith(EISDIR));
}

TEST(File, ReadOnlyAndLockedFilesAreRefusedBeforeTruncation)
{
    const test::TempFolder folder;
    const auto path = folder.Write("a", "kept");
    // Creation::CreateAlways empties the file, which may happen only after the lock is held and
    // the permission checked. The content read further down shows that both refused attempts left
    // it alone.
    const auto overwrite = [&] { File(path, Access::Write, Creation::CreateAlways, Lock::Exclusive).Close(); };
    {
        const File reader(path, Access::Read, Creation::OpenExisting, Lock::Shared);
        const File second(path, Access::Read, Creation::OpenExisting, Lock::Shared);
        EXPECT_THAT(overwrite, FailsWith(EWOULDBLOCK));
    }
    SetReadOnly(path, true);
    EXPECT_THAT(overwrite, FailsWith(EACCES));
    // The system asks for write permission on the folder when a file is deleted, not on the file,
    // so the refusal has to come from the function itself.
    EXPECT_FALSE(TryRemoveFile(path));
    EXPECT_EQ(folder.Read("a"), "kept");

    SetReadOnly(path, false);
    overwrite();
    EXPECT_EQ(folder.Read("a"), "");
}

TEST(File, ANewFileThatCannotBeOpenedWhollyIsGone)
{
    const test::TempFolder folder;
    for (const int error : {EIO, EACCES}) {
        // The status query fails after the file has been created, so the constructor has to delete
        // it again before it throws.
        const test::FileFault fault(FileCall::Status, 1, error);
        EXPECT_THAT([&] { File(folder.WidePath("new"), Access::Write, Creation::CreateNew); }, FailsWith(error));
    }
    EXPECT_THAT(folder.List(), testing::IsEmpty());
}

TEST(File, ReachesBeyondFourGiB)
{
    const test::TempFolder folder;
    const File file(folder.WidePath("sparse"), Access::ReadWrite, Creation::CreateNew);
    // 5 << 30 is 5368709120, which needs more than 32 bits. Cut to 32 bits it would be 1 GiB, and
    // the size below would be wrong.
    constexpr uint64_t kFar = uint64_t{5} << 30;
    file.WriteAt(kFar, "far", 3);
    EXPECT_EQ(file.Size(), kFar + 3);
    // Positioned access leaves the current position alone.
    EXPECT_EQ(file.Position(), 0U);

    char bytes[8] = {};
    // Two bytes remain after kFar + 1, so the read is short without being an error. The zeroed
    // buffer ends the text.
    EXPECT_EQ(file.ReadAt(kFar + 1, bytes, sizeof bytes), 2U);
    EXPECT_STREQ(bytes, "ar");
    EXPECT_THROW(file.Seek(UINT64_MAX), SystemError);
}

TEST(File, NamesAreUtf8AndEitherSlashSeparates)
{
    const test::TempFolder folder;
    folder.Write("Prüfstand/run 10:20 \U0001F697", "x");
    EXPECT_EQ(ReadWholeFile(folder.WidePath() + u"\\Prüfstand\\run 10:20 \U0001F697"), "x");

    EXPECT_THAT([] { File(u"D:\\temp\\a.log", Access::Append, Creation::OpenAlways); }, FailsWith(ENOENT));
    // The suffix s keeps the zero character inside the string. A system call would stop there and
    // create a file called a, which the listing rules out.
    EXPECT_THAT([&] { File(folder.WidePath() + u"/a\0b"s, Access::Write, Creation::OpenAlways); }, FailsWith(EINVAL));
    EXPECT_THAT(folder.List(), ElementsAre("Prüfstand"));
}

TEST(File, EveryNameFromTheSystemNamesTheSameFileAgain)
{
    // Latin-1, a backslash, a cut sequence, an encoded surrogate, and a pair that ends like an escaped backslash.
    for (const std::string name : {"\xFC", "..\\x", "\xE2\x82", "\xED\xA0\x80", "\U0001F45C"})
        EXPECT_EQ(ToNativePath(FromNativePath(name)), name);
}

TEST(TextFile, LinesAreWrittenWithCrLfAndReadWithEither)
{
    const test::TempFolder folder;
    // A CR is dropped only directly before an LF: c\r\r\n keeps its first CR, and the lone ones
    // after b and d stay.
    EXPECT_EQ(ReadTextFile(folder.Write("in", "\r\na\nb\rc\r\r\n\r\nd\r")), "\na\nb\rc\r\n\nd\r");

    const File file(folder.WidePath("out"), Access::Write, Creation::CreateNew);
    BufferedWriter writer(file);
    std::string expected;
    // The lengths mix empty, short and very long lines, so that text collects in the buffer and
    // also exceeds what is likely to fit. WriteText turns \n into \r\n, while Write passes it on
    // as it is.
    for (const size_t length : {0, 10, 200'000, 200'000, 1'000'000, 3}) {
        const std::string line(length, static_cast<char>('a' + length % 26));
        writer.WriteText(line + "\n");
        writer.Write("\n");
        expected += line + "\r\n\n";
    }
    EXPECT_EQ(writer.size(), expected.size());
    writer.Flush();
    EXPECT_TRUE(folder.Read("out") == expected);
}

} // namespace
} // namespace ov::platform
