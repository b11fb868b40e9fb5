/*
 * Checks that files are replaced as a whole: new content is written aside and takes the place of
 * the old on Commit. ReplacementFile does this for one target, and ReplacementSet for a document
 * with its components, where either all change or none does. The later tests make system calls
 * fail one after another, and then in pairs, and compare the folder with the outcome that was
 * reported. Whatever cannot be cleaned up or carried over has to be named in the answer of Commit
 * or in the exception.
 */
#include "platform/ReplacementFile.h"

#include "platform/Utf8.h"
#include "support/FileFault.h"
#include "support/TempFolder.h"

#include <gmock/gmock.h>

#include <filesystem>

namespace ov::platform {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;

void Save(PathView target, std::string_view content)
{
    ReplacementFile replacement(target);
    replacement.file().Write(content.data(), content.size());
    replacement.Commit();
}

TEST(ReplacementFile, KeepsPermissionsAndLinks)
{
    const test::TempFolder folder;
    // A name of 255 bytes is as long as common Linux file systems permit, so a temporary name made
    // by adding to it could not be created.
    const std::string longest(255, 'n');
    folder.Write("real/" + longest, "old");
    // Write permission for group and others is what a usual umask takes from a new file, so 0662
    // survives only if it is set again on purpose.
    const auto permissions = static_cast<fs::perms>(0662);
    fs::permissions(folder.Path("real/" + longest), permissions);
    folder.Link("link", "real/" + longest);
    folder.Link("dangling", "real/fresh");

    Save(folder.WidePath("link"), "new");
    // The link leads to a file that does not exist yet. The file is created where the link points,
    // and the link is not replaced by it.
    Save(folder.WidePath("dangling"), "fresh");

    EXPECT_EQ(folder.Read("real/" + longest), "new");
    EXPECT_EQ(fs::status(folder.Path("link")).permissions(), permissions);
    EXPECT_THAT(folder.List("real"), ElementsAre("fresh", longest));
}

// Renaming needs permission on the folder alone and would pass over a read-only or locked file.
// The constructor therefore refuses at once, before content is written, and leaves no temporary
// file.
TEST(ReplacementFile, RefusesWhatCouldNotBeWrittenInPlace)
{
    const test::TempFolder folder;
    folder.Write("protected", "old");
    folder.MakeReadOnly("protected");
    folder.Write("folder/x", "");
    const File writer(folder.WidePath("busy"), Access::Write, Creation::CreateNew, Lock::Exclusive);
    for (const char* name : {"protected", "folder", "busy", "missing/a"})
        EXPECT_THROW(ReplacementFile{folder.WidePath(name)}, SystemError) << name;
    EXPECT_THAT(folder.List(), ElementsAre("busy", "folder", "protected"));
}

TEST(ReplacementSet, ComponentsGoBesideTheFileThatTheDocumentsNameLeadsToAndReplaceLinks)
{
    const test::TempFolder folder;
    folder.Write("o/other.bin", "another's");
    fs::create_directory(folder.Path("e"));
    folder.Link("e/x.atfx", "../o/t.atfx");
    folder.Link("o/x.atfx.bin", "other.bin");

    ReplacementSet set;
    // The document is added first, because its link decides the folder of the components: e/x.atfx
    // leads to o/t.atfx, so e/x.atfx.bin is written as o/x.atfx.bin. The component keeps the name
    // derived from the link, not from t.atfx.
    set.Add(folder.WidePath("e/x.atfx")).file().Write("document", 8);
    set.Add(folder.WidePath("e/x.atfx.bin")).file().Write("values", 6);
    set.Commit();

    EXPECT_THAT(folder.List("e"), ElementsAre("x.atfx"));
    EXPECT_TRUE(fs::is_symlink(folder.Path("e/x.atfx")));
    EXPECT_EQ(folder.Read("o/t.atfx") + folder.Read("o/x.atfx.bin") + folder.Read("o/other.bin"),
              "documentvaluesanother's");
    // The document's link is followed, but a link in the place of a component is replaced.
    // Following it would overwrite other.bin, which belongs to something else.
    EXPECT_FALSE(fs::is_symlink(folder.Path("o/x.atfx.bin")));
}

TEST(ReplacementSet, PermissionsThatCannotBeCarriedOverAreNamed)
{
    const test::TempFolder folder;
    folder.Write("document", "old");
    fs::permissions(folder.Path("document"), static_cast<fs::perms>(0640));
    std::vector<std::string> notices;
    {
        // Permissions that cannot be set do not stop the save. The new content is in place, and
        // Commit returns a notice with the path.
        const test::FileFault fault(test::FileCall::Permissions, 1);
        ReplacementSet set;
        set.Add(folder.WidePath("document")).file().Write("new", 3);
        for (const std::u16string& notice : set.Commit())
            notices.push_back(ToUtf8(notice));
    }
    EXPECT_EQ(folder.Read("document"), "new");
    EXPECT_THAT(notices, ElementsAre(testing::HasSubstr("Unable to give '" + folder.Path("document") + "'")));
}

TEST(ReplacementSet, AnyFaultLeavesAllOldFilesAndNothingElse)
{
    // A status query that fails must not pass for a missing file, which needs no way back.
    for (const auto& [call, leastFaults] :
         {std::pair{test::FileCall::Any, 4 * 4}, std::pair{test::FileCall::Every, 8 * 4}}) {
        const test::TempFolder folder;
        for (const char* name : {"a.bin", "c.bin", "document"})
            folder.Write(name, "old");

        bool saved = false;
        const auto save = [&] {
            try {
                ReplacementSet set;
                for (const char* name : {"document", "a.bin", "b.bin", "c.bin"})
                    set.Add(folder.WidePath(name)).file().Write("new", 3);
                set.Commit();
                saved = true;
            } catch (const SystemError&) {
                saved = false;
            }
        };
        // The check runs after each save that met a fault and has to hand the next one the same
        // starting state. A failed save must have restored it by itself; after a successful one
        // the files are put back here.
        const int faults = test::ForEachFileFault(call, save, [&] {
            // Some calls only carry over what the old files had, as far as the system allows.
            if (saved) {
                // Or a second name of old content, once another one is deleted.
                if (const fs::path struck = test::LastStruckFile(); fs::is_regular_file(struck)) {
                    EXPECT_EQ(folder.Read(struck.filename().string()), struck.filename() == "b.bin" ? "new" : "old");
                    // A leftover of this kind is removed once its content has been checked, so the
                    // exact listing below holds in both cases.
                    if (struck.filename().string().starts_with(".tvp-"))
                        fs::remove(struck);
                }
                EXPECT_THAT(folder.List(), ElementsAre("a.bin", "b.bin", "c.bin", "document"));
                fs::remove(folder.Path("b.bin"));
                for (const char* name : {"a.bin", "c.bin", "document"})
                    folder.Write(name, "old");
                return;
            }
            EXPECT_THAT(folder.List(), ElementsAre("a.bin", "c.bin", "document"));
            EXPECT_EQ(folder.Read("a.bin") + folder.Read("c.bin") + folder.Read("document"), "oldoldold");
        });

        EXPECT_GE(faults, leastFaults) << "a write, a sync, a close and a rename for each file, and more to look";
        // The last save meets no fault, and its result stays in the folder for these checks.
        EXPECT_THAT(folder.List(), ElementsAre("a.bin", "b.bin", "c.bin", "document"));
        for (const std::string& name : folder.List())
            EXPECT_EQ(folder.Read(name), "new");
    }
}

// With a second fault the way back can fail too, so old content everywhere can no longer be
// demanded. What is demanded is that a file which does not fit the outcome is mentioned by its
// full path.
TEST(ReplacementSet, TwoFaultsLeaveNoFileThatTheOutcomeDoesNotName)
{
    const test::TempFolder folder;
    // Two faults can leave unforeseen files behind, so the folder is emptied completely before the
    // old files are written again.
    const auto reset = [&] {
        for (const std::string& name : folder.List())
            fs::remove(folder.Path(name));
        for (const char* name : {"a.bin", "document"})
            folder.Write(name, "old");
    };
    reset();
    std::string failure;
    std::vector<std::u16string> staying;
    const auto save = [&] {
        // Both results are cleared, since one save must not be judged by the message or the list
        // of the one before.
        failure.clear();
        staying.clear();
        try {
            ReplacementSet set;
            for (const char* name : {"document", "a.bin", "b.bin"})
                set.Add(folder.WidePath(name)).file().Write("new", 3);
            staying = set.Commit();
        } catch (const SystemError& error) {
            failure = error.what();
        }
    };
    const int runs = test::ForEachPairOfFileFaults(test::FileCall::Every, save, [&] {
        // A complete save names what stays in its answer, a failed one in its message.
        std::string named = failure;
        for (const std::u16string& path : staying)
            named += ToUtf8(path);
        const bool saved = failure.empty();
        for (const std::string& name : folder.List()) {
            // The new file b.bin belongs in the folder only after a successful save. After a
            // failed one it is a leftover like a temporary file and has to be named.
            const bool expected = name == "a.bin" || name == "document" || (saved && name == "b.bin");
            if (!expected || folder.Read(name) != (saved ? "new" : "old")) {
                EXPECT_THAT(named, testing::HasSubstr(folder.Path(name))) << name << " holds " << folder.Read(name);
            }
        }
        reset();
    });
    // A lower bound on the runs keeps the test from passing because hardly any faults were struck.
    EXPECT_GT(runs, 100);
}

} // namespace
} // namespace ov::platform
