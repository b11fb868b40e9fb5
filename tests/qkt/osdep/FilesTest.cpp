/*
 * Runs the file and folder functions on real files in a temporary folder and checks which
 * exception each kind of failure gives. Many cases set up a neighbouring file or a link that a
 * careless implementation would damage or follow, then check that it survived.
 */
#include "qkt/osdep/Files.h"

#include "qkt/Exception.h"
#include "qkt/osdep/Directories.h"
#include "qkt/osdep/FileFinder.h"
#include "qkt/osdep/Folders.h"
#include "support/FileFault.h"
#include "support/TempFolder.h"

#include <gmock/gmock.h>

namespace ov::qkt::osdep {
namespace {

using namespace exception;
using testing::ElementsAre;

// GoogleTest builds the fixture anew for each test, so no test sees the files of another.
class Files : public testing::Test {
protected:
    StringBase At(std::string_view name) const { return StringBase(folder.WidePath(name)); }

    // Returns the matches in the order of the search, cutting off the folder path and the one
    // separator after it.
    std::vector<std::string> Find(std::string_view pattern) const
    {
        std::vector<std::string> names;
        for (const StringBase& path : FileFinder::FindAll(At(pattern)))
            names.emplace_back(NarrowStringBase(path.view().substr(folder.Path().size() + 1)).view());
        return names;
    }

    const test::TempFolder folder;
};

TEST_F(Files, CopyDecidesByTheFileNotByItsName)
{
    folder.Write("a", "content");
    folder.Link("link", "a");
    // The link leads back to a, so truncating the target would empty the source before it is read.
    CopyFileTo(At("a"), At("link"), true);
    // With false an existing target is refused, so this passes only where A and a are different
    // files, on a case-sensitive file system.
    CopyFileTo(At("a"), At("A"), false);
    EXPECT_EQ(folder.Read("a") + folder.Read("A"), "contentcontent");

    EXPECT_THROW(CopyFileTo(At("A"), At("link"), false), FileAlreadyExists);
    EXPECT_THROW(CopyFileTo(At("missing"), At("a"), true), PosixError);
    EXPECT_THROW(CopyFileTo(u"a", At("b"), true), InvalidArgument);
    // A failing close counts as much as a failing write, since a delayed write error may surface
    // only there.
    for (const auto call : {test::FileCall::Write, test::FileCall::Close}) {
        const test::FileFault fault(call, 1);
        EXPECT_THROW(CopyFileTo(At("a"), At("b"), true), FileWriteFailed);
    }
}

TEST_F(Files, MoveAndDeleteKeepNamesBeyondTheCodePage)
{
    // Converted to the code page, 測 would become a question mark, and the move or the delete would
    // hit this file instead.
    folder.Write("?", "bystander");
    folder.Write("測", "moved");
    MoveFileTo(At("測"), At("定"));
    EXPECT_EQ(folder.Read("定"), "moved");
    DeleteFilePath(At("定"));
    EXPECT_THAT(folder.List(), ElementsAre("?"));
    EXPECT_THAT([&] { DeleteFilePath(At("定")); },
                testing::Throws<WinError>(testing::Property(&WinError::GetStatusCode, 7)));
}

TEST_F(Files, LinksAndTheCurrentFolder)
{
    folder.Write("a", "");
    // The current folder belongs to the whole process, so the previous one is kept and set again
    // below.
    const StringBase previous = SetCurrentDirectoryPath(At(""));
    MakeSymbolicLink(u"link", u"a");
    EXPECT_TRUE(IsSymbolicLink(u"link"));
    EXPECT_FALSE(IsSymbolicLink(StringBase(u"link")));
    EXPECT_TRUE(IsRegularFile(MakeAbsolutePath(u"link")));
    SetCurrentDirectoryPath(previous);

    // The target comes back as it is stored in the link, not resolved to a full path.
    EXPECT_TRUE(ReadSymbolicLink(At("link")).view() == u"a");
    LinkMaker makeLink = nullptr;
    ASSERT_TRUE(IsSymbolicLinkSupported(&makeLink));
    makeLink(At("second"), u"link");
    EXPECT_TRUE(IsRegularFile(At("second")));
    EXPECT_THROW(ReadSymbolicLink(At("a")), InvalidArgument);
    EXPECT_TRUE(MakeTempFileName(u"OV", At("")).view().starts_with(At("OV").view()));
    EXPECT_THROW(MakeTempFileName(u"OV", At("missing")), NonexistentException);
}

TEST_F(Files, MakingFolders)
{
    // Both kinds of slash separate folders, and the last part is taken as a file name, so only x
    // and y are made.
    MakeDirectories(At("x/y\\z.txt"));
    EXPECT_THAT(folder.List("x/y"), testing::IsEmpty());
    EXPECT_THROW(MakeDirectories(At("x/y./z")), InvalidArgument);
    EXPECT_THROW(MakeDirectory(At("x")), ObjectAlreadyExists);
    EXPECT_THROW(MakeDirectory(At("missing/x")), AccessDenied);
    // The folder x still contains y, and a folder that is not empty is not removed.
    EXPECT_THROW(RemoveDirectoryChecked(At("x")), AccessDenied);
    EXPECT_THROW(RemoveDirectoryChecked(At("missing")), NonexistentException);
}

TEST_F(Files, DeleteTreeStaysInsideItsTree)
{
    folder.Write("keep/a", "");
    folder.Write("tree/deep/.hidden", "");
    // On POSIX this is one file name with backslashes in it. Reading them as separators would lead
    // out of the tree to keep/a.
    folder.Write("tree/..\\keep\\a", "");
    folder.Link("tree/out", "../keep");
    folder.Link("link", "keep");
    DeleteTree(At("tree"));
    // The trailing slash makes the system follow the link, yet only the link itself may go, not
    // the contents of keep.
    DeleteTree(At("link/"));
    EXPECT_THAT(folder.List(), ElementsAre("keep"));
    EXPECT_TRUE(folder.Exists("keep/a"));
}

TEST_F(Files, CopyTreeCopiesEverythingAndAlwaysEnds)
{
    folder.Write("tree/deep/a", "new");
    // The old content is longer than the new, so a copy that does not truncate would leave
    // "newer".
    folder.Write("copy/deep/a", "older");
    CopyTree(At("tree"), At("copy"));
    CopyTree(At("tree"), At("fresh/copy/"));
    EXPECT_EQ(folder.Read("copy/deep/a") + folder.Read("fresh/copy/deep/a"), "newnew");

    // A target inside the source would be copied into itself without end, so it is refused before
    // any folder is made.
    EXPECT_THROW(CopyTree(At("tree"), At("tree/deep/inner/")), InvalidArgument);
    EXPECT_FALSE(folder.Exists("tree/deep/inner"));
    // This link leads from tree/deep back to tree, a loop that must end in an error.
    folder.Link("tree/deep/up", "..");
    EXPECT_THROW(CopyTree(At("tree"), At("copy")), InvalidArgument);
}

TEST_F(Files, WildcardSearch)
{
    for (const char* name : {"run", "run.b01", "run.bin.bin", "Run.bin", "runs.bin"})
        folder.Write(name, "");
    // A final .* also matches a name without a dot. Case counts, which is why Run.bin is absent.
    EXPECT_THAT(Find("run.*"), ElementsAre("run", "run.b01", "run.bin.bin"));
    EXPECT_THAT(Find("?un*.bin"), ElementsAre("Run.bin", "run.bin.bin", "runs.bin"));
    EXPECT_THAT(Find(".*"), ElementsAre(".", ".."));
    EXPECT_THAT(Find("missing/*"), testing::IsEmpty());
}

} // namespace
} // namespace ov::qkt::osdep
