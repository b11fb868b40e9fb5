/*
 * Checks zip streams against the system's zip and unzip tools, so that writer and reader can't
 * merely agree on a shared mistake. Create yields a writer for the entry header.xml, and Read
 * opens an archive or a plain file in detecting mode and collects its content. An archive is
 * complete once its writer has been finished or released, and the tests read it only after that.
 */
#include "util/file/ZipStream.h"

#include "support/FileFault.h"
#include "support/TempFolder.h"
#include "util/file/Matchers.h"

#include <random>

namespace ov::util::file {
namespace {

/// Bytes that deflate cannot shrink.
std::string Noise(size_t length)
{
    std::string bytes(length, '\0');
    // The engine starts from its default seed on each call, so the same length gives the same
    // bytes and a failure can be repeated.
    std::ranges::generate(bytes, std::minstd_rand());
    return bytes;
}

class ZipStream : public testing::Test {
protected:
    bool Run(const std::string& command) const
    {
        return std::system(("cd '" + folder.Path() + "' && " + command).c_str()) == 0;
    }

    std::string Read(std::string_view name, uint32_t pieceSize = 1000) const
    {
        const auto stream = createZipStream(WideView(folder.WidePath(name)), "header.xml", true, ContainerMode::Detect);
        stream->open(true);
        const auto reader = stream->getReader(0);
        std::string content;
        std::string piece(pieceSize, '\0');
        // A read of 0 bytes marks the end. Shorter pieces before it are fine, since just the bytes
        // received are appended.
        while (const uint64_t got = reader->read(pieceSize, piece.data()))
            content.append(piece, 0, got);
        return content;
    }

    IntrusivePtr<IFileIO_Stream_Writer> Create(std::string_view name) const
    {
        const auto stream = createZipStream(WideView(folder.WidePath(name)), "header.xml", false, ContainerMode::Zip);
        stream->open(false);
        // The local stream goes away on return, so the writer alone has to keep the archive open.
        return stream->getWriter(0);
    }

    const test::TempFolder folder;
};

TEST_F(ZipStream, UnzipReadsWhatWasWrittenInAnyPieces)
{
    const std::string content = Noise(100'000);
    // Single bytes, then pieces that don't divide the content: 40,000 leaves a last piece of
    // 20,000, and 16,384 one of 1,696.
    for (const size_t step : {1, 16'384, 40'000}) {
        auto writer = Create("a.zip");
        for (size_t at = 0; at < content.size(); at += step)
            writer->write(std::min(step, content.size() - at), &content[at]);
        // Releasing the writer completes the archive, which unzip needs on the next line.
        writer = nullptr;
        ASSERT_TRUE(Run("unzip -qo a.zip"));
        // Compares inside EXPECT_TRUE so that a failure doesn't print 100,000 bytes of noise.
        EXPECT_TRUE(folder.Read("header.xml") == content) << step;
        EXPECT_TRUE(Read("a.zip") == content) << step;
    }
}

TEST_F(ZipStream, TellsArchivesFromPlainFiles)
{
    folder.Write("HEADER.XML", "<a/>");
    folder.Write("empty", "");
    // The wanted entry comes second and in capitals, so the lookup must pass over other entries
    // and ignore case.
    ASSERT_TRUE(Run("zip -q a.zip empty HEADER.XML && zip -q other.zip empty"));
    EXPECT_EQ(Read("a.zip"), "<a/>");
    EXPECT_EQ(Read("HEADER.XML"), "<a/>");
    EXPECT_EQ(Read("empty"), "");
    EXPECT_THAT([&] { Read("other.zip"); }, FailsWith(ErrorCode::ReadFailed, "zip archive does not contain the file!"));

    // An empty file gives detection nothing to go by. Reading it as plain works, but opening it
    // for writing can't choose a container.
    const auto unopened = createZipStream(WideView(folder.WidePath("empty")), "x", false, ContainerMode::Detect);
    EXPECT_THAT([&] { unopened->open(false); },
                FailsWith(ErrorCode::UnknownFileKind, "Unable to create writer interface!"));
    EXPECT_THAT([&] { unopened->getReader(0); },
                FailsWith(ErrorCode::SystemCallFailed, "Unable to initialize zip file for read!"));
}

TEST_F(ZipStream, DamageIsReportedHoweverTheEntryIsRead)
{
    Create("a.zip")->write(2000, Noise(2000).data());
    std::string archive = folder.Read("a.zip");
    // Noise doesn't shrink, so byte 1000 lies in the entry's packed data, behind its header and
    // before the directory.
    archive[1000] ^= 1;
    folder.Write("a.zip", archive);
    // Reads in several pieces, in one of exactly the entry's size, and in one that asks for more.
    // In the second case the whole content may arrive before a read meets the end.
    for (const uint32_t pieceSize : {300, 2000, 5000})
        EXPECT_THAT([&] { Read("a.zip", pieceSize); }, FailsWith(ErrorCode::ReadFailed, "Failed to unzip from file!"));
}

TEST_F(ZipStream, NoFailedWriteGoesUnreported)
{
    const std::string content = Noise(150'000);
    bool reported = false;
    const auto save = [&] {
        try {
            const auto writer = Create("a.zip");
            writer->write(content.size(), content.data());
            // Errors in completing the archive must surface here, because the flag is cleared only
            // after finish returns.
            writer->finish();
            reported = false;
        } catch (const Exception&) {
            reported = true;
        }
    };
    EXPECT_GT(test::ForEachFileFault(test::FileCall::Write, save, [&] { EXPECT_TRUE(reported); }), 3);
    // The whole content is expected, so the last run of save must be one that no fault has hit.
    EXPECT_TRUE(Read("a.zip") == content);
}

} // namespace
} // namespace ov::util::file
