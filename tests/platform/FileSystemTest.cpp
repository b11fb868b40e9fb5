/*
 * Checks path handling and file operations against a real temporary folder with links, read-only
 * files and injected system errors. The path tests separate tidying a path as text, which must not
 * change the file it names, from resolving its links. The other tests look at what is left in the
 * folder after an operation has succeeded or failed. The Temporaries fixture redirects TMPDIR, so
 * that temporary files land in a folder the test can list.
 */
#include "platform/FileSystem.h"

#include "platform/Temporary.h"
#include "support/FileFault.h"
#include "support/TempFolder.h"

#include <gmock/gmock.h>

#include <climits>
#include <filesystem>

namespace ov::platform {
namespace {

using testing::ElementsAre;

TEST(FileSystem, FullPathDropsDotsOnlyWhereTheFileStaysTheSame)
{
    const test::TempFolder folder;
    folder.Write("deep/down/x", "");
    folder.Link("link", "deep/down");
    // Backslashes, doubled slashes and single dots are tidied, and b/.. cancels out because b is
    // no link. The closing slash is kept.
    EXPECT_EQ(FullPath(folder.WidePath("a\\.//b/../c/")), folder.WidePath("a/c/"));
    // The link leads to deep/down, so link/.. is deep and not the folder that holds the link.
    // Dropping the pair as text would name another file.
    EXPECT_EQ(FullPath(folder.WidePath("link/../../y")), folder.WidePath("link/../../y"));
    EXPECT_EQ(RealPath(folder.WidePath("link/../y")), folder.WidePath("deep/y"));
    // The system goes no further than a link that leads nowhere.
    folder.Link("dangling", "deep/gone");
    EXPECT_EQ(RealPath(folder.WidePath("dangling")), folder.WidePath("deep/gone"));
    EXPECT_EQ(FullPath(folder.WidePath("dangling/../y")), folder.WidePath("dangling/../y"));
    EXPECT_THROW(RealPath(folder.WidePath("dangling/../y")), SystemError);
    EXPECT_FALSE(IsBeneath(folder.WidePath("dangling/../y"), folder.WidePath("deep")));
    EXPECT_EQ(FullPath(u"/../.."), u"/");
    // A path with a drive letter counts as complete: it is neither put behind the current folder
    // nor tidied.
    EXPECT_EQ(FullPath(u"C:\\a\\..\\b"), u"C:\\a\\..\\b");
    EXPECT_EQ(FullPath(u"x"), (std::filesystem::current_path() / "x").u16string());
}

// A comparison of the texts would fail here in both directions: data/out/data/a leaves the folder
// and comes back, while data/out/a and data/dangling end outside although they start with data.
// The folder itself is not beneath itself, data2 merely shares its first letters, and data/new/b
// counts although it does not exist yet.
TEST(FileSystem, BeneathIsDecidedWithLinksResolved)
{
    const test::TempFolder folder;
    folder.Write("data/a", "");
    folder.Link("data/out", "..");
    folder.Link("data/dangling", "../nothing");
    folder.Link("data/loop", "loop");
    folder.Link("alias", "data");
    for (const char* inside : {"data/a", "data/new/b", "alias/a", "data/out/data/a"})
        EXPECT_TRUE(IsBeneath(folder.WidePath(inside), folder.WidePath("alias/"))) << inside;
    for (const char* outside : {"data", "data2/a", "data/../a", "data/out/a", "data/dangling", "data/loop"})
        EXPECT_FALSE(IsBeneath(folder.WidePath(outside), folder.WidePath("data"))) << outside;
}

// The extensions fall into groups that may stand for one another, such as atfx with xatf or stp
// with tsf, without regard to case. Other extensions have to agree with themselves, and a name
// without one matches just another without one. The targets do not exist, so the decision rests on
// the names.
TEST(FileSystem, ADocumentsNameMayLeadToAnyNameOfItsFormat)
{
    const test::TempFolder folder;
    const struct {
        const char* link;
        const char* target;
        bool followed;
    } cases[] = {
        {"a.atfx", "b.xatf", true}, {"a.XATF", "b.atfx", true}, {"a.atf", "b.atm", true},   {"a.stp", "b.TSF", true},
        {"a.dat", "b.DAT", true},   {"a", "b", true},           {"a.atfx", "b.bin", false}, {"a.atfx", "b.atf", false},
        {"a.stp", "b.exp", false},  {"a.dat", "b.bin", false},  {"a.atfx", "b", false},
    };
    for (const auto& [link, target, followed] : cases) {
        SCOPED_TRACE(std::string(link) + " -> " + target);
        // Several cases use the same link name, and a link cannot be created over an old one.
        // Removing it takes away the link itself, not its target.
        std::filesystem::remove(folder.Path(link));
        folder.Link(link, target);
        if (followed)
            EXPECT_EQ(DocumentPath(folder.WidePath(link)), folder.WidePath(target));
        else
            EXPECT_THROW(DocumentPath(folder.WidePath(link)), SystemError);
    }
}

TEST(FileSystem, OnlyWhatIsNotThereIsAbsent)
{
    const test::TempFolder folder;
    folder.Write("file", "");
    // A path that runs through a regular file, or ends in a slash after one, cannot exist, so it
    // counts as absent like a missing name. The same goes for a name one byte longer than the
    // system permits.
    for (const char* absent : {"missing", "file/x", "missing/x", "file/"})
        EXPECT_FALSE(StatusOf(folder.WidePath(absent))) << absent;
    EXPECT_FALSE(StatusOf(folder.WidePath(std::string(NAME_MAX + 1, 'n'))));
    folder.Link("loop", "loop");
    EXPECT_FALSE(StatusOf(folder.WidePath("loop")));
    // A loop has no end to look at when followed, but the link itself is there.
    EXPECT_TRUE(StatusOf(folder.WidePath("loop"), Links::Keep));
    EXPECT_FALSE(Exists(u"C:\\file"));

    // A file that the system cannot look at may well be there.
    for (const int error : {EIO, EACCES, ENOMEM}) {
        const test::FileFault fault(test::FileCall::Status, 1, error);
        try {
            Exists(folder.WidePath("missing"));
            ADD_FAILURE() << error;
        } catch (const SystemError& failure) {
            EXPECT_EQ(failure.number(), error);
            EXPECT_EQ(failure.path(), folder.WidePath("missing"));
        }
    }
}

TEST(FileSystem, CopyAndMoveNeverDestroyAFile)
{
    const test::TempFolder folder;
    const auto source = folder.Write("source", "new");
    const auto target = folder.Write("target", "old");
    folder.Link("alias", "source");
    // Source and target are the same file by two names. Opening the target for writing would empty
    // the source before it is read, and a move would delete the single copy.
    CopyFile(source, folder.WidePath("alias"));
    MoveFile(folder.WidePath("alias"), source);
    EXPECT_EQ(folder.Read("source"), "new");
    {
        const test::FileFault fault(test::FileCall::Write, 1);
        EXPECT_THROW(CopyFile(source, target), SystemError);
    }
    EXPECT_EQ(folder.Read("target"), "old");

    // The copy takes over the read-only state of its source. That is why the following move onto
    // the target is refused, and the source stays where it was.
    folder.MakeReadOnly("source");
    CopyFile(source, target);
    EXPECT_EQ(folder.Read("target"), "new");
    EXPECT_THROW(MoveFile(source, target), SystemError) << "the copy is read-only too";
    EXPECT_THAT(folder.List(), ElementsAre("alias", "source", "target"));
}

class Temporaries : public testing::Test {
protected:
    Temporaries() { setenv("TMPDIR", folder.Path().c_str(), 1); }
    // The body runs before the folder member is destroyed, so TMPDIR is turned to the parent first
    // and does not go on naming a deleted folder.
    ~Temporaries() override { setenv("TMPDIR", std::filesystem::path(folder.Path()).parent_path().c_str(), 1); }

    const test::TempFolder folder;
};

// The name ends in the number of the effective user, so users sharing one temporary folder do not
// meet. A folder that exists already is accepted on the second call, but not through a link, even
// to a good folder, and not with write permission for others.
TEST_F(Temporaries, PrivateFolderIsRefusedOnceOthersCouldChangeIt)
{
    const std::string name = "schemas-" + std::to_string(geteuid());
    EXPECT_EQ(PrivateTemporaryFolder(u"schemas"), folder.WidePath(name + "/"));
    EXPECT_NO_THROW(PrivateTemporaryFolder(u"schemas"));

    folder.Link("linked-" + std::to_string(geteuid()), name);
    EXPECT_THROW(PrivateTemporaryFolder(u"linked"), SystemError);
    std::filesystem::permissions(folder.Path(name), std::filesystem::perms::all);
    EXPECT_THROW(PrivateTemporaryFolder(u"schemas"), SystemError);
}

TEST_F(Temporaries, FileGoesWithItsObject)
{
    {
        const TemporaryFile file(u"OV");
        EXPECT_THAT(folder.List(), ElementsAre(testing::MatchesRegex("OV[0-9a-f]+\\.tmp")));
    }
    EXPECT_THAT(folder.List(), testing::IsEmpty());
}

} // namespace
} // namespace ov::platform
