/*
 * Exercises the file objects from createFileIO and the streams from createFileIOStream on real
 * files in a temporary folder that is new for each test. The fixture keeps the path in the two
 * forms needed: wide for the calls, and narrow in quotes for the expected messages. Most checks
 * are sequences on one file, where a later expectation rests on the position, length or lock that
 * the earlier calls left, so steps can't be moved freely.
 */
#include "support/FileFault.h"
#include "support/TempFolder.h"
#include "util/file/FileFunctions.h"
#include "util/file/IFileIO_Stream.h"
#include "util/file/Matchers.h"

#include <filesystem>

namespace ov::util::file {
namespace {

using namespace std::literals;
using test::FileCall;

class FileIO : public testing::Test {
protected:
    const test::TempFolder folder;
    const StringBase path{folder.WidePath("a")};
    const std::string quoted = '"' + folder.Path("a") + '"';
};

TEST_F(FileIO, OpenFailuresNameTheFileAndTheReason)
{
    EXPECT_THAT([&] { createFileIO(path, true)->size(); },
                FailsWith(ErrorCode::OpenFailed, "Unable to open " + quoted + " to read! (No such file or directory)"));
    // The file is still missing here, so open(true) must throw even on an object that was created
    // for writing.
    EXPECT_THROW(createFileIO(path, false)->open(true), Exception);
    {
        // The writer has to stay alive through this block, because its hold on the file is what
        // makes the second open and the shared read check fail.
        const auto writer = createFileIO(path, false);
        writer->write(4, "kept");
        EXPECT_THAT(
            [&] { createFileIO(path, false)->open(false); },
            FailsWith(ErrorCode::OpenFailed, "Unable to open " + quoted + " to read & write! (The file is in use)"));
        EXPECT_FALSE(canOpenFile(path, OpenCheck::SharedRead, false));
    }
    folder.MakeReadOnly("a");
    EXPECT_THAT([&] { createFileIO(path, false)->open(false); },
                FailsWith(ErrorCode::AccessDenied,
                          "No access rights to open " + quoted + " to read & write! (Permission denied)"));
    // A successful open(false) empties the file, so the 4 bytes of "kept" show that neither
    // refused open got as far as truncating.
    EXPECT_EQ(getFileSize(path), 4U);
}

TEST_F(FileIO, ReadsAndWritesAtPositions)
{
    folder.Write("a", "emptied by open");
    const auto file = createFileIO(path, false);
    file->open(false);
    // Traces the position: the fill leaves a zero byte and "xxx", "yz" follows at 4, and the cut
    // to 5 drops the z. The position must come back from 6 to 5 with it, or a zero byte would
    // stand before the "!".
    file->fill(1, 3, 'x');
    file->write(2, "yz");
    file->resize(5);
    file->write(1, "!");
    EXPECT_EQ(folder.Read("a"), "\0xxxy!"s);

    char bytes[10];
    // Only 4 of the 10 bytes lie behind position 2. readAt treats that as an error, whereas
    // readSome below returns what there is.
    EXPECT_THAT([&] { file->readAt(2, 10, bytes); },
                FailsWith(ErrorCode::ReadFailed, "Not enough bytes read from file!"));
    EXPECT_EQ(file->readByteAt(4), 'y');
    // Reading byte 4 left the position at 5, so just the "!" remains.
    EXPECT_EQ(file->readSome(10, bytes), 1U);

    // One byte more than a chunk, so a fill that stops after a single chunk would leave the size
    // short.
    file->fill(0, file->maxChunk() + 1, 'f');
    EXPECT_EQ(file->size(), file->maxChunk() + 1);
    file->remove();
    EXPECT_FALSE(folder.Exists("a"));
    EXPECT_EQ(file->size(), 0U);
}

TEST_F(FileIO, DiskFaultsAreReported)
{
    const struct {
        FileCall call;
        ErrorCode code;
        std::string message;
    } cases[] = {
        {FileCall::Write, ErrorCode::WriteFailed, "Writing data to file produced error!"},
        {FileCall::Truncate, ErrorCode::ResizeFailed, "Unable to resize " + quoted + "! (Input/output error)"},
        {FileCall::Sync, ErrorCode::SystemCallFailed, "Unable to flush the file!"},
        {FileCall::Close, ErrorCode::SystemCallFailed, "unable to close file handle!"},
    };
    for (const auto& each : cases) {
        const auto file = createFileIO(path, false);
        // The calls run in the order of the table's rows, so a fault in one kind lets the steps
        // before it succeed. The fault object lives inside the lambda and is gone before the file
        // object is destroyed.
        const auto store = [&] {
            const test::FileFault fault(each.call, 1);
            file->writeByteAt(0, 1);
            file->resize(2);
            file->flush();
            file->close();
        };
        EXPECT_THAT(store, FailsWith(each.code, each.message));
    }
}

TEST_F(FileIO, StreamLendsOneObjectAtATime)
{
    auto stream = createFileIOStream(path, false);
    stream->getWriter(0)->write(5, "hello");
    // A refused position must not leave the stream marked as in use, or the next getReader would
    // fail.
    EXPECT_THROW(stream->getReader(UINT64_MAX), Exception);

    auto reader = stream->getReader(3);
    EXPECT_THAT([&] { stream->getWriter(0); },
                FailsWith(ErrorCode::InUse, "Stream is in use! Clear the old interface before getting a new one!"));
    EXPECT_THAT([&] { stream->resize(0); },
                FailsWith(ErrorCode::InUse, "Stream is in use! File can not be resized while stream is in use!"));
    // The reader must keep the file usable by itself after the last reference to the stream is
    // dropped. From position 3 of "hello" it still gets "lo".
    stream = nullptr;
    char bytes[8] = {};
    EXPECT_EQ(reader->read(sizeof bytes, bytes), 2U);
    EXPECT_STREQ(bytes, "lo");
    reader = nullptr;

    stream = createFileIOStream(path, true);
    EXPECT_EQ(stream->getReadHandle(9)->getHandle().Position(), 9U);
    // Both refusals carry the code InUse, so only the message tells write protection from a stream
    // that is lent out.
    EXPECT_THAT([&] { stream->getWriteHandle(0); },
                FailsWith(ErrorCode::InUse, "File is opened write protected it can not be written!"));
    EXPECT_THAT([&] { stream->resize(0); },
                FailsWith(ErrorCode::InUse, "File is opened write protected it can not be resized!"));
}

TEST_F(FileIO, QuestionsAboutNamedFiles)
{
    // A missing file counts as older, even than itself.
    EXPECT_TRUE(isFileOlder(path, path));
    EXPECT_FALSE(clearReadOnly(path));
    EXPECT_THROW(fileHasUtf16Bom(path), Exception);
    // The check for writing leaves a file behind: fileHasUtf16Bom threw before it and merely
    // answers false after it.
    EXPECT_TRUE(canOpenFile(path, OpenCheck::Write, false));
    EXPECT_TRUE(canOpenFile(path, OpenCheck::ExclusiveRead, true));
    EXPECT_FALSE(fileHasUtf16Bom(path));
    writeUtf16Bom(*createFileIO(path, false));
    EXPECT_TRUE(fileHasUtf16Bom(path));

    const auto newer = folder.Write("b", "");
    // Sets the time apart explicitly, since two files written in quick succession may carry the
    // same time stamp.
    std::filesystem::last_write_time(folder.Path("a"), std::filesystem::last_write_time(folder.Path("b")) - 430s);
    EXPECT_TRUE(isFileOlder(path, newer));
    EXPECT_FALSE(isFileOlder(newer, path));
}

TEST_F(FileIO, DeletingByBaseNameTakesTheNameLiterally)
{
    // The base name is "r*" with the star as an ordinary character. Read as a pattern it would
    // also take run.bin and r*2.bin.
    for (const char* name : {"r*", "r*.atfx", "r*.atfx.bin", "run.bin", "r*2.bin", ".hidden"})
        folder.Write(name, "");
    deleteFilesWithBaseName(folder.WidePath("r*.atfx"));
    // A path that ends in a slash has no base name and must delete nothing, not even .hidden,
    // which has nothing before its dot.
    deleteFilesWithBaseName(folder.WidePath() + u"/");
    EXPECT_THAT(folder.List(), testing::ElementsAre(".hidden", "r*2.bin", "run.bin"));
}

} // namespace
} // namespace ov::util::file
