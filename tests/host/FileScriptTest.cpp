/*
 * Writes small scripts of tab-separated file operations, has tavwalk run them against the plugin
 * and compares the transcript, which repeats each line followed by its outcome. Run is the way in
 * for scripts that exist: it switches the process to the test folder, since the scripts name files
 * relative to it, and switches back afterwards. The last test adds rename faults to see how a
 * failure message shows temporary names.
 */
#include "host/HostTest.h"
#include "host/walk/Walk.h"
#include "platform/FileSystem.h"
#include "support/FileFault.h"

#include <filesystem>

namespace test {
namespace {

using namespace testing;

/// The transcript of a script of file operations, run in a folder with the examples.
class FileScriptTest : public HostTest {
protected:
    void SetUp() override { CopyExamples(); }

    std::string Run(const std::string& script) const
    {
        folder.Write("ops.txt", script);
        // The current directory belongs to the whole process, so it is noted here and put back
        // before the status is checked. Otherwise later tests would start in this test's folder.
        const std::u16string before = ov::platform::CurrentDirectory();
        ov::platform::SetCurrentDirectory(folder.WidePath(""));
        std::string transcript;
        const int status =
            tavwalk::RunFileScript(ThePlugin(), u"ops.txt", [&](std::string_view text) { transcript += text; });
        ov::platform::SetCurrentDirectory(before);
        EXPECT_EQ(status, 0);
        return transcript;
    }
};

TEST_F(FileScriptTest, EachLineGetsWhatThePluginAnsweredWithPathsRelativeToTheWorkingFolder)
{
    std::filesystem::create_directory(folder.Path("other"));
    // The lines build on each other: the copy makes mount.atfx, the rename takes it to other, the
    // move calls it run.atfx and the delete removes it. Reordering them changes the outcomes, and
    // a line inserted above the last two shifts the numbers 11 and 12 in their answers.
    const struct {
        const char* line;
        const char* outcome;
    } cases[] = {
        {"copy\tvibration.atfx\tmount.atfx", "OK"},
        {"components\tmount.atfx", "OK\tmount.atfx\tmount.bin"},
        {"writable\tmount.atfx", "true"},
        {"rename\tmount.atfx\tother/mount.atfx", "OK"},
        {"move\tother/mount.atfx\tother/run.atfx", "OK"},
        {"components\tother/run.atfx", "OK\tother/run.atfx\tother/run.bin"},
        {"delete\tother/run.atfx", "OK"},
        // The line where the plugin raised a failure moves with every edit of its code.
        {"copy\tvibration.atfx\tvibration.xml",
         "status 80 (a file is missing, incomplete or cannot be written): IFileImp(#): ERROR(80): You cannot give the "
         "copied file a different file extension than the original file."},
        {"copy\tvibration.atfx\tnosuch/run.atfx",
         "status 80 (a file is missing, incomplete or cannot be written): IFileImp(#): ERROR(80): Unable to copy "
         "header file 'vibration.atfx' to temporary location'nosuch/run.atfx~'."},
        {"writable\tnosuch.atfx", "true"},
        {"copy\tvibration.atfx", "line 11 is no operation"},
        {"shred\tvibration.atfx", "line 12 is no operation"},
    };
    std::string script;
    std::string expected;
    for (const auto& [line, outcome] : cases) {
        script += std::string(line) + "\n";
        expected += std::string(line) + "\t" + outcome + "\n";
    }
    // The extra line feed adds an empty line to the script, for which the transcript has no entry.
    EXPECT_EQ(Run(script + "\n"), expected);
    EXPECT_FALSE(ov::platform::Exists(folder.WidePath("other/run.atfx")));
}

TEST_F(FileScriptTest, LinesEndingInCarriageReturnsAreReadAndAScriptThatIsMissingIsReported)
{
    EXPECT_EQ(Run("writable\tvibration.atfx\r\nwritable\tengine.atfx\r\n"),
              "writable\tvibration.atfx\ttrue\nwritable\tengine.atfx\ttrue\n");

    std::string transcript;
    // This call bypasses Run, which writes the script first and expects status 0.
    EXPECT_EQ(tavwalk::RunFileScript(ThePlugin(), folder.WidePath("none.txt"),
                                     [&](std::string_view text) { transcript += text; }),
              1);
    EXPECT_THAT(transcript, StartsWith("files: the script cannot be read"));
}

TEST_F(FileScriptTest, AFailureNamesTheFilesSetAsideWithoutTheirRandomDigits)
{
    const std::string copy = "copy\tvibration.atfx\tmount.atfx\n";
    // The transcript puts the outcome on the operation's own line, so the line feed is cut from
    // the text before the tab and OK are added. This first run also creates the target that the
    // faulted copies replace.
    ASSERT_EQ(Run(copy), copy.substr(0, copy.size() - 1) + "\tOK\n");
    // The copy onto a data file sets its files aside before it replaces them.
    std::vector<std::string> transcripts;
    ForEachFileFault(
        FileCall::Rename, [&] { transcripts.push_back(Run(copy)); }, [] {});
    // The transcript shows # in place of the random digits. The next check would find a name that
    // kept them, such as one ending in ~3fa9.tmp, and the last one an absolute path.
    EXPECT_THAT(transcripts, Contains(HasSubstr("mount.bin~#.tmp")));
    EXPECT_THAT(transcripts, Each(Not(ContainsRegex("~[0-9a-f]+\\.tmp"))));
    EXPECT_THAT(transcripts, Each(Not(HasSubstr(folder.Path()))));
}

} // namespace
} // namespace test
