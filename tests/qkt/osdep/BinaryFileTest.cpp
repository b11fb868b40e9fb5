/*
 * Checks opening, appending reads and length-prefixed blocks on real files, where failures show as
 * an exception or as -1 with errno set.
 */
#include "qkt/osdep/BinaryFile.h"

#include "qkt/Exception.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace ov::qkt::osdep {
namespace {

using namespace std::literals;

TEST(BinaryFile, OpenFailuresSetErrno)
{
    const test::TempFolder folder;
    EXPECT_THROW(BinaryFile(folder.WidePath("missing"), BinaryFile::kReadWrite | BinaryFile::kTruncate), PosixError);

    // With true the constructor does not throw, and the object can still be opened later.
    BinaryFile file(folder.WidePath("missing"), 0, true);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(file.Write("x", 1), -1);
    EXPECT_EQ(file.Open(folder.Write("a", "first"), 0), 0);
    // Opening twice is refused and leaves the first file open, as the reads below show.
    EXPECT_EQ(file.Open(folder.Write("b", "second"), 0), -1);
    EXPECT_EQ(errno, EINVAL);

    AutoBuffer buffer;
    // Five bytes cannot satisfy six, and the failed call moves neither the position nor the
    // buffer.
    EXPECT_EQ(file.ReadAppendFully(buffer, 6), -1);
    EXPECT_EQ(file.ReadAppend(buffer, 6), 5);
    EXPECT_EQ(buffer, AutoBuffer("first", 5));
    EXPECT_THROW(file.ReadAppend(buffer, size_t{1} << 31), exception::OutOfRange);
    EXPECT_THROW(file.SetSize(0), PosixError);
}

TEST(BinaryFile, BlocksAreReadWholeOrNotAtAll)
{
    const test::TempFolder folder;
    BinaryFile out(folder.WidePath("a"), BinaryFile::kWriteOnly | BinaryFile::kCreate);
    // The result counts the four length bytes too; true stores them high byte first.
    EXPECT_EQ(out.WriteBlock(AutoBuffer("AB", 2).View(), true), 6);
    EXPECT_EQ(out.WriteBlock({}, false), 4);
    EXPECT_EQ(folder.Read("a"), "\0\0\0\2AB\0\0\0\0"s);

    BinaryFile in(folder.WidePath("a"), BinaryFile::kReadOnly);
    AutoBuffer buffer(">", 1);
    // On a little-endian machine the length 2 reads as 0x02000000 here. The block stays unread, so
    // the next call can take it.
    EXPECT_EQ(in.ReadBlock(buffer, false), -1);
    EXPECT_LT(buffer.Capacity(), 1000U) << "a false length was allocated";
    EXPECT_EQ(in.ReadBlock(buffer, true), 6);
    EXPECT_EQ(in.ReadBlock(buffer, false), 4);
    EXPECT_EQ(in.ReadBlock(buffer, false), -1);
    EXPECT_EQ(buffer, AutoBuffer(">AB", 3));
}

} // namespace
} // namespace ov::qkt::osdep
