/*
 * Copies, renames, moves and deletes data files, each a header plus the component files it names,
 * through plugin::IFile, and saves them through tavhost and SaveAs. Most tests build a small
 * folder, take a snapshot with Everything, run one operation through Try and compare the folder
 * with the snapshot or with the state after an undisturbed run. Since files are recognised by
 * content, the fixtures give them distinct contents wherever a test has to follow where one went.
 * The fault tests repeat an operation with failing file calls and rebuild the folder before each
 * run, because a run may have changed it. A failure has to leave the files as they were or, where
 * the way back fails too, say where they are.
 */
#include "host/HostTest.h"
#include "platform/File.h"
#include "platform/FileSystem.h"
#include "qkt/osdep/Path.h"
#include "support/FileFault.h"

#include <filesystem>
#include <functional>
#include <map>
#include <regex>

#include <sys/stat.h>
#include <unistd.h>

namespace test {
namespace {

using namespace testing;
using Operation = void (plugin::IFile::*)(const StringBase&, const StringBase&);

/// Whether an operation that answered `failure` did its work all the same, and only reports what it could not tidy.
bool IsComplete(const std::string& failure)
{
    // An empty message is plain success. The two phrases mark operations that put the new files in
    // place but could not delete an old one or carry over a mode. The fault tests that call this
    // then expect the finished state, not the original one.
    return failure.empty() || failure.find("', the old content of") != std::string::npos ||
           failure.find("' the permissions of '") != std::string::npos;
}

/// Copies and renames of a data file with its components, through the file interface that the library serves.
class FileSetTest : public HostTest {
protected:
    void SetUp() override
    {
        CopyExamples();
        void* object = nullptr;
        // The interface comes back as an untyped pointer, and Adopt wraps it in the smart pointer
        // that keeps it for the test.
        ThePlugin().QueryInterface(nullptr, plugin::IFile::kId, &object, nullptr);
        files = IntrusivePtr<plugin::IFile>::Adopt(static_cast<plugin::IFile*>(object));
        // A fatal failure in SetUp keeps the test body from running, so no test calls through a
        // null interface.
        ASSERT_TRUE(files);
    }

    StringBase PathOf(std::string_view name) const { return StringBase(folder.WidePath(name)); }

    /// The file names of a data file, its header first.
    std::vector<std::string> Components(std::string_view header) const
    {
        ov::StringBaseVector paths;
        // The paths come with the header first, and the tests rely on that order. Just the last
        // part of each path is kept, so a result does not tell in which folder a component was
        // found.
        files->GetComponentFiles(PathOf(header), paths);
        std::vector<std::string> names;
        for (const StringBase& path : paths)
            names.push_back(ov::NarrowStringBase(ov::SplitPath(path).fileName()).c_str());
        return names;
    }

    /// A minimal header that names the components, each of which holds its name and that of its data file.
    void MakeDataFile(std::string_view header, const std::vector<std::string>& components) const
    {
        // MakeDataFile("run.atfx", {"run.bin"}) writes "run.bin of run.atfx" into run.bin. The
        // content thus tells where a file came from, even after it has been renamed.
        std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<atfx_file><files>";
        for (const std::string& name : components) {
            text += "<component><filename>" + name + "</filename></component>";
            folder.Write(name, name + " of " + std::string(header));
        }
        folder.Write(header, text + "</files></atfx_file>\n");
    }

    /// Removes the examples too.
    void Clear() const
    {
        // The folder itself stays, so paths made from it remain valid. For a link, remove_all
        // deletes the link and not what it leads to.
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
            std::filesystem::remove_all(entry.path());
    }

    /// Every name in the folder with its content: the bytes of a file, the text of a link, "folder" for a folder.
    std::map<std::string, std::string> Everything() const
    {
        std::map<std::string, std::string> entries;
        // The iterator does not descend into links to folders by default, so a link back to the
        // folder itself, as one test makes, causes no endless walk. File modes are not part of the
        // snapshot; tests that care about them ask separately.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.Path())) {
            const std::string name = entry.path().lexically_relative(folder.Path());
            // The question about links must come first: is_directory follows a link, so a link to
            // a folder would pass for a folder, and Read would give the content of the file behind
            // a link instead of the link's text.
            entries[name] = entry.is_symlink()     ? "-> " + std::filesystem::read_symlink(entry.path()).string()
                            : entry.is_directory() ? "folder"
                                                   : folder.Read(name);
        }
        return entries;
    }

    /// The message of the failure; empty on success.
    std::string Try(Operation operation, std::string_view source, std::string_view target)
    {
        // Exceptions of other types pass through and fail the test. A failure of the expected type
        // must carry the code FileOperationFailed, which is checked here for all callers.
        try {
            (files.get()->*operation)(PathOf(source), PathOf(target));
        } catch (const ToIntMsgKx& status) {
            EXPECT_EQ(status.GetCode(), cErrCodeKx::FileOperationFailed);
            return Utf8(status.GetMessage());
        }
        return {};
    }

    // Fetched anew for each test in SetUp.
    IntrusivePtr<plugin::IFile> files;
};

TEST_F(FileSetTest, FilesOfNoPartOfTheOperationKeepTheirContent)
{
    const std::string content = DumpText(*Load("vibration.atfx"));
    // The copy goes first because it leaves the source for the rename of the second round.
    for (const auto operation : {&plugin::IFile::Copy, &plugin::IFile::Rename}) {
        // The names that the new components and the temporary header would take, held by someone else.
        for (const char* name : {"mount.bin", "mount_2.bin", "mount.atfx~"})
            folder.Write(name, name);

        (files.get()->*operation)(PathOf("vibration.atfx"), PathOf("mount.atfx"));

        for (const char* name : {"mount.bin", "mount_2.bin", "mount.atfx~"})
            EXPECT_EQ(folder.Read(name), name);
        // The component would become mount.bin. That name and mount_2.bin are taken, so the number
        // goes on to 3.
        EXPECT_THAT(Components("mount.atfx"), ElementsAre("mount.atfx", "mount_3.bin"));
        EXPECT_EQ(DumpText(*Load("mount.atfx")), content);
        EXPECT_THAT(folder.List(), Each(Not(HasSubstr("tmp"))));
        // Without this the second round would meet an existing mount.atfx and test a replacement
        // instead of a new target.
        files->Delete(PathOf("mount.atfx"));
    }
}

TEST_F(FileSetTest, AnEmptyTargetIsNamedAsTheProblem)
{
    // Move shares the wording of the rename, so its message speaks of a rename as well.
    const std::pair<Operation, std::string> cases[] = {
        {&plugin::IFile::Copy, "The target has no name. The copy was not performed."},
        {&plugin::IFile::Rename, "The target has no name. The rename was not performed."},
        {&plugin::IFile::Move, "The target has no name. The rename was not performed."},
    };
    const auto before = folder.List();
    for (const auto& [operation, message] : cases) {
        try {
            (files.get()->*operation)(PathOf("vibration.atfx"), StringBase());
            // Reached when the operation returns normally, which would otherwise let the case pass
            // without a check.
            ADD_FAILURE() << message;
        } catch (const ToIntMsgKx& status) {
            EXPECT_EQ(status.GetCode(), cErrCodeKx::FileOperationFailed);
            EXPECT_THAT(Utf8(status.GetMessage()), EndsWith(message));
        }
    }
    EXPECT_EQ(folder.List(), before);
}

TEST_F(FileSetTest, AMissingSourceOrOneThatIsNoFileIsNamed)
{
    std::filesystem::create_directory(folder.Path("folder.atfx"));
    // Opening a FIFO for reading waits for a writer, so an operation that opened its source
    // without looking at the kind of file first would hang here.
    ASSERT_EQ(mkfifo(folder.Path("fifo.atfx").c_str(), 0644), 0);
    folder.Link("link.atfx", "folder.atfx");
    folder.Link("loop.atfx", "loop.atfx");
    // The five sources cover a name that does not exist, a folder, a FIFO, a link to a folder and
    // a link to itself.
    for (const char* source : {"nosuch.atfx", "folder.atfx", "fifo.atfx", "link.atfx", "loop.atfx"}) {
        const std::function<void()> operations[] = {
            [&] { files->Copy(PathOf(source), PathOf("new.atfx")); },
            [&] { files->Rename(PathOf(source), PathOf("new.atfx")); },
            [&] { files->Delete(PathOf(source)); },
        };
        for (const auto& operation : operations) {
            try {
                operation();
                ADD_FAILURE() << source;
            } catch (const ToIntMsgKx& status) {
                EXPECT_EQ(status.GetCode(), cErrCodeKx::FileOperationFailed);
                // The slash and the closing quote pin the message to the name as the caller gave
                // it. For link.atfx it has to show that name and not folder.atfx, where the link
                // leads.
                EXPECT_THAT(Utf8(status.GetMessage().view()), HasSubstr("/" + std::string(source) + "'"));
            }
        }
    }
    // Had one of the operations got as far as writing, the target would exist now.
    EXPECT_FALSE(folder.Exists("new.atfx"));
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path("folder.atfx")));
}

TEST_F(FileSetTest, ACopyOntoADataFileReplacesTheComponentsItNames)
{
    files->Copy(PathOf("vibration.atfx"), PathOf("mount.atfx"));
    // The header of mount.atfx names mount.bin, so the second copy may overwrite it. The stale
    // text proves that it really did and did not just leave the file of the first copy.
    folder.Write("mount.bin", "stale");
    files->Copy(PathOf("vibration.atfx"), PathOf("mount.atfx"));
    EXPECT_THAT(Components("mount.atfx"), ElementsAre("mount.atfx", "mount.bin"));
    EXPECT_EQ(folder.Read("mount.bin"), folder.Read("vibration.bin"));

    // A file of that name that the present header does not name is another's.
    files->Copy(PathOf("engine.atfx"), PathOf("mount.atfx"));
    files->Copy(PathOf("vibration.atfx"), PathOf("mount.atfx"));
    // The file mount.bin now belongs to no header that is being replaced, so the new component
    // moves on to mount_2.bin.
    EXPECT_THAT(Components("mount.atfx"), ElementsAre("mount.atfx", "mount_2.bin"));
    EXPECT_EQ(folder.Read("mount.bin"), folder.Read("vibration.bin"));
}

TEST_F(FileSetTest, NamesAsLongAsAFolderHoldsAreReplaced)
{
    // What is set aside on the way must not need a longer name than the file has.
    for (const size_t length : {235, 254, 255}) {
        SCOPED_TRACE(length);
        Clear();
        const std::string name(length - std::string_view(".atfx").size(), 'n');
        MakeDataFile(name + ".atfx", {name + ".bin"});
        MakeDataFile("run.atfx", {"run.bin"});
        MakeDataFile("other.atfx", {"other.bin"});

        // The copy and the rename both replace the files with the long names, and the last rename
        // takes them away from there. So the long name serves as target twice and as source once.
        EXPECT_EQ(Try(&plugin::IFile::Copy, "run.atfx", name + ".atfx"), "");
        EXPECT_EQ(folder.Read(name + ".bin"), "run.bin of run.atfx");
        EXPECT_EQ(Try(&plugin::IFile::Rename, "other.atfx", name + ".atfx"), "");
        EXPECT_EQ(folder.Read(name + ".bin"), "other.bin of other.atfx");
        EXPECT_EQ(Try(&plugin::IFile::Rename, name + ".atfx", "moved.atfx"), "");
        // The whole listing is compared: nothing that was set aside may remain, and other.atfx
        // with its component must be gone after its rename.
        EXPECT_THAT(folder.List(), ElementsAre("moved.atfx", "moved.bin", "run.atfx", "run.bin"));
        EXPECT_THAT(Components("moved.atfx"), ElementsAre("moved.atfx", "moved.bin"));
    }
}

TEST_F(FileSetTest, AnXml11DocumentWithControlCharactersIsCopiedAsItReads)
{
    std::string text = folder.Read("vibration.atfx");
    // The declaration has to say 1.1, since XML 1.0 forbids the character U+0001 even as a
    // reference. The replacement ends before the line feed, which stays.
    text.replace(0, text.find('\n'), R"(<?xml version="1.1" encoding="UTF-8"?>)");
    const std::string name = "<Name>Mount vibration</Name>";
    text.replace(text.find(name), name.size(), "<Name>a&#x1;b&#x85;c&#x9F;d&#x2028;e&#xD;f</Name>");
    folder.Write("vibration.atfx", text);
    const std::string content = DumpText(*Load("vibration.atfx"));
    // Each character as the reference gave it; a line end written as it stands would read as a line feed.
    ASSERT_THAT(content, HasSubstr("\"Name\":[\"a\\u0001b\u0085c\u009Fd\u2028e\\rf\"]"));

    // Both new names change the component's name, so the header is written twice, and the
    // characters have to survive both times.
    files->Copy(PathOf("vibration.atfx"), PathOf("copy.atfx"));
    files->Rename(PathOf("copy.atfx"), PathOf("mount.atfx"));
    EXPECT_EQ(DumpText(*Load("mount.atfx")), content);
    // The references must still be references in the file. Written literally, U+0085 and U+2028
    // count as line ends in XML 1.1 and would load as line feeds.
    EXPECT_THAT(folder.Read("mount.atfx"), HasSubstr("<Name>a&#x1;b&#x85;c&#x9F;d&#x2028;e&#xD;f</Name>"));
}

// In another folder the header and its component can keep their names, so the text of the header
// has nothing to change. Comparing it whole catches a rewrite that alters spacing or the order of
// attributes while the content stays the same.
TEST_F(FileSetTest, AHeaderWhoseNamesStayIsCopiedByteForByte)
{
    std::filesystem::create_directory(folder.Path("other"));
    for (const Operation operation : {&plugin::IFile::Copy, &plugin::IFile::Rename}) {
        const std::string header = folder.Read("vibration.atfx");
        (files.get()->*operation)(PathOf("vibration.atfx"), PathOf("other/vibration.atfx"));
        EXPECT_EQ(folder.Read("other/vibration.atfx"), header);
        // Brings the files back for the next round. After the copy this replaces the source that
        // is still there; after the rename it fills the empty names.
        files->Rename(PathOf("other/vibration.atfx"), PathOf("vibration.atfx"));
    }
}

TEST_F(FileSetTest, ACopyOrRenameThatCannotBeCompletedChangesNoFile)
{
    // run.atfx goes onto new.atfx, whose own components are to be replaced; run.bin comes first.
    const auto remove = [this](const char* name) { std::filesystem::remove(folder.Path(name)); };
    const auto makeFolder = [this](const char* name) { std::filesystem::create_directory(folder.Path(name)); };
    // Declared outside the table so that the lock outlives the prepare function that takes it and
    // holds during the operation.
    std::optional<ov::platform::File> lock;
    const struct {
        const char* setUp;
        // Run after the two data files have been made, to spoil one of them.
        std::function<void()> prepare;
        /// What the copy says and what the rename says; null where that operation can do its work.
        const char* copyFailure;
        const char* renameFailure;
    } cases[] = {
        {"a missing component", [&] { remove("run_x.bin"); }, "Unable to copy '%/run_x.bin' to '%/new_x.bin'.",
         "Unable to rename '%/run_x.bin' to '%/new_x.bin'."},
        {"a component that is a folder",
         [&] {
             // Replaces the component by a folder of the same name, which exists and can be
             // renamed but is no file to copy.
             remove("run_x.bin");
             makeFolder("run_x.bin");
         },
         "Unable to copy '%/run_x.bin' to '%/new_x.bin'.",
         "One of the files cannot be written. The rename was not performed."},
        {"a component that is a link to nothing",
         [&] {
             remove("run_x.bin");
             // The link exists while its target does not, so a check that looks at the link alone
             // would find nothing wrong.
             folder.Link("run_x.bin", "gone.bin");
         },
         "Unable to copy '%/run_x.bin' to '%/new_x.bin'.", "Unable to rename '%/run_x.bin' to '%/new_x.bin'."},
        {"a component that another program holds locked",
         [&] {
             // The exclusive lock stops the copy, while the rename has no failure text and is
             // skipped for this case.
             lock.emplace(PathOf("run_x.bin"), ov::platform::Access::Read, ov::platform::Creation::OpenExisting,
                          ov::platform::Lock::Exclusive);
         },
         "Unable to copy '%/run_x.bin' to '%/new_x.bin'.", nullptr},
        {"a target that is a folder",
         [&] {
             remove("new.atfx");
             makeFolder("new.atfx");
         },
         "'%/new.atfx' is a folder or a device, not a data file.",
         "'%/new.atfx' is a folder or a device, not a data file."},
    };
    // A % in the texts above stands for the test folder, whose path is known at run time alone.
    // The search starts from the front each time, so the loop ends as long as that path contains
    // no % itself.
    const auto expected = [this](std::string text) {
        for (size_t at; (at = text.find('%')) != std::string::npos;)
            text.replace(at, 1, folder.Path());
        return text;
    };
    for (const auto& [setUp, prepare, copyFailure, renameFailure] : cases)
        for (const auto& [operation, failure] :
             {std::pair{&plugin::IFile::Copy, copyFailure}, std::pair{&plugin::IFile::Rename, renameFailure}}) {
            // Null marks an operation that the obstacle does not stop, so there is no failure to
            // look for.
            if (!failure)
                continue;
            SCOPED_TRACE(std::string(setUp) + (operation == &plugin::IFile::Copy ? ", copy" : ", rename"));
            Clear();
            MakeDataFile("new.atfx", {"new.bin", "new_x.bin"});
            MakeDataFile("run.atfx", {"run.bin", "run_x.bin"});
            prepare();
            // Taken after prepare, whose changes belong to the starting state.
            const auto before = Everything();

            EXPECT_THAT(Try(operation, "run.atfx", "new.atfx"), EndsWith(expected(failure)));
            // Comparing everything finds a component that moved and was not put back, as well as a
            // temporary file left over.
            EXPECT_EQ(Everything(), before);
            // Released before the next case clears the folder and creates files of the same names.
            lock.reset();
        }
}

// The checks for protected or foreign files and the writing itself must agree on which file a path
// means. If they differed, a check could look at one file and the copy overwrite another.
TEST_F(FileSetTest, ATargetIsTheFileThatItsPathNamesForEveryStep)
{
    // A `..` after a missing folder or a file is taken as text, as the readers take it; after a link that leads
    // nowhere it reaches nothing. Either way the checks look at the file that the copy would write.
    const struct {
        const char* target;
        bool targetExists;
        bool succeeds;
    } cases[] = {
        {"e/nosuch/../new.atfx", false, true},    {"e/file/../new.atfx", false, true},
        {"e/dangling/../new.atfx", false, false}, {"e/nosuch/../new.atfx", true, false},
        {"e/file/../new.atfx", true, false},      {"e/dangling/../new.atfx", true, false},
    };
    // With a data file at the target, all three spellings have to fail. For e/nosuch/../new.atfx
    // that shows that the check found e/new.atfx and the protected component it names, although
    // the path goes through a missing folder.
    for (const auto& [target, targetExists, succeeds] : cases)
        for (const Operation operation : {&plugin::IFile::Copy, &plugin::IFile::Rename}) {
            SCOPED_TRACE(std::string(target) + (targetExists ? " over a data file" : "") +
                         (operation == &plugin::IFile::Copy ? ", copy" : ", rename"));
            Clear();
            folder.Write("d/run.atfx", "<atfx_file><files><component><filename>ch0.bin</filename></component>"
                                       "</files></atfx_file>");
            folder.Write("d/ch0.bin", "ours");
            // The source's component would keep the name ch0.bin, but this file in the target
            // folder belongs to someone else, so it must stay and the new one becomes ch0_2.bin.
            folder.Write("e/ch0.bin", "another's");
            folder.Write("e/file", "");
            folder.Link("e/dangling", "gone");
            if (targetExists) {
                folder.Write("e/new.atfx", "<atfx_file><files><component><filename>protected.bin</filename>"
                                           "</component></files></atfx_file>");
                folder.Write("e/protected.bin", "protected");
                // The write-protected component is what makes a replacement of e/new.atfx fail, so
                // the failure depends on the right header having been read.
                folder.MakeReadOnly("e/protected.bin");
            }
            const auto before = Everything();

            const std::string failure = Try(operation, "d/run.atfx", target);
            EXPECT_EQ(failure.empty(), succeeds) << failure;
            // Holds whether the operation succeeded or not.
            EXPECT_EQ(folder.Read("e/ch0.bin"), "another's");
            if (succeeds) {
                EXPECT_THAT(Components("e/new.atfx"), ElementsAre("new.atfx", "ch0_2.bin"));
                EXPECT_EQ(folder.Read("e/ch0_2.bin"), "ours");
            } else {
                EXPECT_EQ(Everything(), before);
            }
        }
}

// Lets one file call after another fail during a copy or rename, and compares the folder after
// each run with the state before the operation or after a complete one. No mixture of the two is
// accepted, apart from old files that the failure message names.
TEST_F(FileSetTest, ACopyOrRenameThatTheDiskFailsChangesNoFile)
{
    // run.atfx goes onto new.atfx. A status query that fails must not pass for "no such file".
    const struct {
        const char* setUp;
        std::function<void()> prepare;
        const char* target;
        // Which calls can fail: Any is labelled as storing in the trace, Status covers the queries
        // about a file, and Every covers them all.
        FileCall call;
        int error;
        /// Of the faults, at least this many fail the operation.
        int failures = 2;
    } cases[] = {
        {"a target with its own components",
         [this] {
             MakeDataFile("new.atfx", {"new.bin", "new_x.bin"});
         },
         "new.atfx", FileCall::Any, kUsualError, 10},
        {"a target with its own components",
         [this] {
             MakeDataFile("new.atfx", {"new.bin", "new_x.bin"});
         },
         "new.atfx", FileCall::Status, EIO, 10},
        {"a component name that another file has", [this] { folder.Write("new.bin", "another's"); }, "new.atfx",
         FileCall::Status, EACCES},
        {"a write-protected target component",
         [this] {
             MakeDataFile("new.atfx", {"new.bin"});
             folder.MakeReadOnly("new.bin");
         },
         "new.atfx", FileCall::Status, EIO},
        {"the source's own path", [] {}, "./run.atfx", FileCall::Status, EIO},
        {"a target with its own components",
         [this] {
             MakeDataFile("new.atfx", {"new.bin", "new_x.bin"});
         },
         "new.atfx", FileCall::Every, EIO, 20},
        {"a target whose files have second names",
         [this] {
             MakeDataFile("new.atfx", {"new.bin", "new_x.bin"});
             for (const char* name : {"new.atfx", "new.bin"})
                 std::filesystem::create_hard_link(folder.Path(name), folder.Path(std::string("second ") + name));
         },
         "new.atfx", FileCall::Every, EACCES, 20},
    };
    const auto names = [](FileCall call) {
        return call == FileCall::Any ? ", storing" : call == FileCall::Status ? ", status" : ", every call";
    };
    // What a complete operation could not delete, which its failure names.
    const auto withoutSetAside = [](std::map<std::string, std::string> entries, const std::string& failure) {
        std::erase_if(entries, [&](const auto& entry) {
            return failure.find("/" + entry.first + "', the old content of") != std::string::npos;
        });
        return entries;
    };
    for (const auto& [setUp, prepare, target, call, error, leastFailures] : cases)
        for (const Operation operation : {&plugin::IFile::Copy, &plugin::IFile::Rename}) {
            SCOPED_TRACE(std::string(setUp) + (operation == &plugin::IFile::Copy ? ", copy" : ", rename") +
                         names(call));
            // Rebuilds the starting state. It runs before the first operation, before the faulted
            // runs and at the end of each check, so the next run finds the same files.
            const auto reset = [&] {
                Clear();
                MakeDataFile("run.atfx", {"run.bin", "run_x.bin"});
                prepare();
            };
            reset();
            const auto before = Everything();
            // The undisturbed run supplies the state of a completed operation. Its message is not
            // checked, because a case may be refused even without a fault, as the copy onto its
            // own path is; then both states are equal.
            std::string failure = Try(operation, "run.atfx", target);
            const auto after = Everything();

            int failures = 0;
            reset();
            ForEachFileFault(
                call, [&] { failure = Try(operation, "run.atfx", target); },
                [&] {
                    // A fault that strikes where the files are only probed does no harm.
                    failures += !failure.empty();
                    // Decides which state to expect: a message about tidying or permissions still
                    // means that the new files are in place, any other means that nothing may have
                    // changed.
                    const bool complete = IsComplete(failure);
                    EXPECT_EQ(withoutSetAside(Everything(), failure), complete ? after : before) << failure;
                    reset();
                },
                error);
            // Relies on ForEachFileFault ending with a run that no fault struck. That run has no
            // check and so no reset, and the folder still shows the completed operation.
            EXPECT_EQ(Everything(), after);
            EXPECT_GE(failures, leastFailures);
        }
}

// Here the calls go on failing after the first fault, so the original state cannot always be
// restored. The test asks for less: each target name holds its old or its new content whole, and
// no original content has vanished.
TEST_F(FileSetTest, WhenRenamesKeepFailingNoTargetNameIsLeftEmptyAndNoContentLost)
{
    // The way back needs renames too, so it fails as well.
    const auto reset = [this] {
        Clear();
        MakeDataFile("new.atfx", {"new.bin", "new_x.bin"});
        std::filesystem::create_hard_link(folder.Path("new.atfx"), folder.Path("second new.atfx"));
        MakeDataFile("run.atfx", {"run.bin", "run_x.bin"});
    };
    for (const Operation operation : {&plugin::IFile::Copy, &plugin::IFile::Rename}) {
        SCOPED_TRACE(operation == &plugin::IFile::Copy ? "copy" : "rename");
        reset();
        const auto before = Everything();
        ASSERT_EQ(Try(operation, "run.atfx", "new.atfx"), "");
        const auto after = Everything();

        // The first failing rename moves one further with each round. The loop has no fixed end:
        // it stops at the first round that needs fewer renames than the ordinal, so the fault does
        // not strike.
        for (int ordinal = 1;; ++ordinal) {
            reset();
            {
                // The fault lasts as long as this object. The inner braces end it before the
                // snapshot and the next reset, which need working file calls.
                const FileFault fault(FileCall::Rename, ordinal, kUsualError, Lasting::FromThenOn);
                Try(operation, "run.atfx", "new.atfx");
                // Leaves the loop before the checks, since a run without a fault may rightly have
                // replaced the old contents.
                if (!fault.struck())
                    break;
            }
            const auto now = Everything();
            // Names may be mixed, new.bin already new and new_x.bin still old, but a name must not
            // be missing or hold something else.
            for (const char* name : {"new.atfx", "new.bin", "new_x.bin"})
                EXPECT_TRUE(now.contains(name) && (now.at(name) == before.at(name) || now.at(name) == after.at(name)))
                    << name << " after " << ordinal;
            // Looks for the content under any name, because a file set aside may still have its
            // temporary one.
            for (const auto& [name, content] : before)
                EXPECT_TRUE(std::ranges::any_of(now, [&](const auto& entry) { return entry.second == content; }))
                    << name << " after " << ordinal;
        }
    }
}

TEST_F(FileSetTest, NoTwoFaultsLeaveAnyContentNowhere)
{
    // d/run.atfx goes onto e/run.atfx, whose component has the same name: every file of both is the only copy of
    // its content. Where the way back fails too, the failure says where each file is.
    const auto reset = [this] {
        // The stem run stays the same, so the component keeps its name and the header is not
        // rewritten. Source files can therefore be found by their exact content wherever they end
        // up.
        Clear();
        folder.Write("d/run.atfx", "<atfx_file><files><component><filename>run.atfx.bin</filename></component>"
                                   "</files></atfx_file>");
        folder.Write("d/run.atfx.bin", "SOURCE-DATA");
        // The element old makes this header differ from the source's. With equal text a search by
        // content could not tell which of the two headers was lost.
        folder.Write("e/run.atfx", "<atfx_file><files><component><filename>run.atfx.bin</filename></component>"
                                   "</files><old/></atfx_file>");
        folder.Write("e/run.atfx.bin", "TARGET-OLD");
    };
    // Hard links fail with EPERM where a file system has none.
    for (const int error : {EIO, EPERM})
        for (const Operation operation : {&plugin::IFile::Copy, &plugin::IFile::Rename}) {
            SCOPED_TRACE(std::string(operation == &plugin::IFile::Copy ? "copy" : "rename") + ", errno " +
                         std::to_string(error));
            reset();
            const auto before = Everything();
            std::string failure;
            // Two calls fail in each run, so the second can hit the way back from the first. The
            // helper returns the number of runs.
            const int runs = ForEachPairOfFileFaults(
                FileCall::Every, [&] { failure = Try(operation, "d/run.atfx", "e/run.atfx"); },
                [&] {
                    const auto now = Everything();
                    const bool complete = IsComplete(failure);
                    for (const auto& [name, content] : before) {
                        // After a completed operation the old files in e have been replaced, so
                        // their contents may be gone. The files from d must still be found, in d
                        // after a copy or in e after a rename.
                        if (complete && name.starts_with("e/"))
                            continue;
                        const auto place =
                            std::ranges::find_if(now, [&](const auto& entry) { return entry.second == content; });
                        // Fatal, because the check below dereferences the place.
                        ASSERT_NE(place, now.end()) << name << " is lost: " << failure;
                        // A file that is missing from its own name after an incomplete operation
                        // has to be named in the message under its present path. Otherwise the
                        // user could not find the only copy.
                        if (!complete && (!now.contains(name) || now.at(name) != content)) {
                            EXPECT_THAT(failure, HasSubstr(folder.Path(place->first))) << name;
                        }
                    }
                    reset();
                },
                error);
            // Shows that the pairs really went through the operation; a helper that stopped early
            // would leave all checks above unused.
            EXPECT_GT(runs, 100);
        }
}

// Unlike the test with pairs, each round fails all calls from one point on, so undoing and tidying
// fail with them. What can still be asked is that each content exists somewhere and that the
// message leads to it.
TEST_F(FileSetTest, WhenEveryCallFailsFromSomePointOnTheFailureSaysWhereEachFileIs)
{
    // d/run.atfx goes onto e/run.atfx, which has components of the same names; one component of the source is a link
    // to a file elsewhere, and another's file stands at its new name. The way back fails as well.
    const auto reset = [this] {
        Clear();
        // Both helpers build headers from parts; the second argument goes behind the files section
        // and is used to make the target's header differ from the source's.
        const auto header = [](const std::string& components, const std::string& rest) {
            return "<atfx_file><files>" + components + "</files>" + rest + "</atfx_file>";
        };
        const auto component = [](const std::string& name) {
            return "<component><filename>" + name + "</filename></component>";
        };
        folder.Write("d/run.atfx",
                     header(component("run.atfx.bin") + component("run_x.bin") + component("lnk.bin"), ""));
        folder.Write("d/run.atfx.bin", "SOURCE-DATA");
        folder.Write("d/run_x.bin", "SOURCE-X");
        folder.Write("o/outside.bin", "OUTSIDE");
        // The text of a link is read from the folder that holds it, so this leads to
        // o/outside.bin. In the snapshot the link counts by its text, which must be found again,
        // and OUTSIDE has to survive as well.
        folder.Link("d/lnk.bin", "../o/outside.bin");
        folder.Write("e/run.atfx", header(component("run.atfx.bin") + component("run_x.bin"), "<old/>"));
        folder.Write("e/run.atfx.bin", "TARGET-OLD");
        folder.Write("e/run_x.bin", "TARGET-X");
        // The header in e does not name this file, so it is no part of the target, although the
        // component lnk.bin would like its name. It has to keep its content even when the
        // operation completes.
        folder.Write("e/lnk.bin", "ANOTHER'S");
    };
    for (const int error : {EIO, EPERM})
        for (const Operation operation : {&plugin::IFile::Copy, &plugin::IFile::Rename}) {
            SCOPED_TRACE(std::string(operation == &plugin::IFile::Copy ? "copy" : "rename") + ", errno " +
                         std::to_string(error));
            reset();
            const auto before = Everything();
            int failures = 0;
            for (int ordinal = 1;; ++ordinal) {
                reset();
                std::string failure;
                {
                    // Lives until the closing brace, after which the snapshot, the checks and the
                    // next reset use working calls again.
                    const FileFault fault(FileCall::Every, ordinal, error, Lasting::FromThenOn);
                    failure = Try(operation, "d/run.atfx", "e/run.atfx");
                    if (!fault.struck())
                        break;
                }
                const bool complete = IsComplete(failure);
                // Counts just the runs that did not finish, so the closing check of more than 100
                // is about those where files may lie elsewhere.
                failures += !complete;
                const auto now = Everything();
                for (const auto& [name, content] : before) {
                    // A complete rename rewrites the header it moves.
                    if (complete && (name.starts_with("e/run") || name == "d/run.atfx"))
                        continue;
                    const auto place =
                        std::ranges::find_if(now, [&](const auto& entry) { return entry.second == content; });
                    ASSERT_NE(place, now.end()) << name << " is lost after " << ordinal << ": " << failure;
                    // A content found under a different name, or also under a different name while
                    // its own is wrong, must have that place in the message.
                    if (!complete && (!now.contains(name) || now.at(name) != content)) {
                        EXPECT_THAT(failure, HasSubstr(folder.Path(place->first))) << name << " after " << ordinal;
                    }
                }
            }
            EXPECT_GT(failures, 100);
        }
}

TEST_F(FileSetTest, ANameTooLongForTheFolderFailsBeforeAnyFileMoves)
{
    // ch0.bin would move first; the name of the other one grows past what a folder holds.
    const std::string many(248, 'n');
    const auto reset = [&] {
        Clear();
        // The long name has 3 + 248 + 4 = 255 characters and fits. Renamed after longer.atfx it
        // would have 6 + 248 + 4 = 258, more than the usual limit of 255.
        MakeDataFile("run.atfx", {"ch0.bin", "run" + many + ".bin"});
        std::filesystem::create_directory(folder.Path("e"));
    };
    for (const Operation operation : {&plugin::IFile::Copy, &plugin::IFile::Rename}) {
        SCOPED_TRACE(operation == &plugin::IFile::Copy ? "copy" : "rename");
        reset();
        const auto before = Everything();
        std::string failure = Try(operation, "run.atfx", "e/longer.atfx");
        // The message has to show the name that did not fit, built from the stem of the target.
        EXPECT_THAT(failure, HasSubstr("/longer" + many + ".bin'."));
        // Not even a way back that the system refuses can leave a file elsewhere.
        ForEachFileFault(
            FileCall::Every, [&] { failure = Try(operation, "run.atfx", "e/longer.atfx"); },
            [&] {
                EXPECT_EQ(Everything(), before) << failure;
                reset();
            },
            EACCES);
        // The last run, which no fault strikes, fails for the long name too, so the folder is
        // still the original one.
        EXPECT_EQ(Everything(), before);
    }
}

// Treats the two places where a link can stand differently: at the document's name it is followed,
// at a component's name it is replaced by a file. Both are tried with a format that has one
// component and one that has several.
TEST_F(FileSetTest, ASaveFollowsALinkAtTheDocumentsNameAndReplacesOneAtAComponents)
{
    const struct {
        const char* extension;
        // The component names are the document's stem plus these endings, for example
        // base.atfx.bin for base.atfx, or base.I16, base.R32 and base.R64 for base.atf.
        std::vector<const char*> components;
    } formats[] = {{".atfx", {".atfx.bin"}}, {".atf", {".I16", ".R32", ".R64"}}};
    std::filesystem::create_directory(folder.Path("e"));
    std::filesystem::create_directory(folder.Path("o"));
    for (const auto& [extension, components] : formats) {
        SCOPED_TRACE(extension);
        const std::string base = std::string("base") + extension;
        // Converts the example to the format under test first. The later conversions then start
        // from a document of that format, and its dump is what all the results are compared with.
        ASSERT_EQ(Tavhost("convert vibration.atfx " + base + " components=yes").exitCode, 0);
        const std::string content = DumpText(*Load(base));

        // Each component name of w is a link to one of v's: the save must not write v's data.
        const std::string v = std::string("v") + extension;
        const std::string w = std::string("w") + extension;
        ASSERT_EQ(Tavhost("convert " + base + " " + v + " components=yes").exitCode, 0);
        std::map<std::string, std::string> bytes;
        for (const char* component : components) {
            // The bytes are noted before the save, to be compared after it. A save that opened w's
            // component names for writing would change v's files through the links.
            bytes[std::string("v") + component] = folder.Read(std::string("v") + component);
            folder.Link(std::string("w") + component, std::string("v") + component);
        }
        EXPECT_EQ(Tavhost("convert " + v + " " + w + " components=yes").exitCode, 0);
        for (const auto& [name, old] : bytes)
            EXPECT_EQ(folder.Read(name), old) << name;
        // The links must have become files of w's own; otherwise v and w would share their data.
        for (const char* component : components)
            EXPECT_FALSE(std::filesystem::is_symlink(folder.Path(std::string("w") + component))) << component;
        EXPECT_EQ(DumpText(*Load(v)), content);
        EXPECT_EQ(DumpText(*Load(w)), content);

        // The document goes where the link leads, and its components beside it, named after it: beside it lies
        // another document of the link's name, whose components must keep their data.
        const std::string bystander = std::string("o/x") + extension;
        // The bystander holds different data from the document saved next, so components written
        // under the link's name in o would be noticed.
        ASSERT_EQ(Tavhost("convert engine.atfx " + bystander + " components=yes").exitCode, 0);
        const std::string bystanderContent = DumpText(*Load(bystander));
        const std::map<std::string, std::string> before = Everything();
        const std::string link = std::string("e/x") + extension;
        // The link leads to a document that does not exist yet, seen from e one folder up and into
        // o. The save has to create it there and not replace the link.
        folder.Link(link, std::string("../o/t") + extension);
        EXPECT_EQ(Tavhost("convert vibration.atfx " + link + " components=yes").exitCode, 0);
        EXPECT_TRUE(std::filesystem::is_symlink(folder.Path(link)));
        for (const char* component : components) {
            // The components take the stem t of the document and not x of the link, and they lie
            // in o and not in e.
            EXPECT_FALSE(folder.Exists(std::string("e/x") + component)) << component;
            EXPECT_TRUE(folder.Exists(std::string("o/t") + component)) << component;
        }
        for (const auto& [name, old] : before) {
            // The prefix covers the bystander and its components, which a save named after the
            // link but placed in o would have overwritten.
            if (name.starts_with("o/x")) {
                EXPECT_EQ(folder.Read(name), old) << name;
            }
        }
        EXPECT_EQ(DumpText(*Load(bystander)), bystanderContent);
        EXPECT_EQ(DumpText(*Load(std::string("o/t") + extension)), content);
        EXPECT_EQ(DumpText(*Load(link)), content);

        // Where only the link's folder holds them, as earlier saves through a link left them, they are found there.
        for (const char* component : components)
            std::filesystem::rename(folder.Path(std::string("o/t") + component),
                                    folder.Path(std::string("e/t") + component));
        EXPECT_EQ(DumpText(*Load(link)), content);
    }
}

TEST_F(FileSetTest, NoSaveCopyOrRenameWritesThroughALinkAtTheDocumentsNameToAFileOfAnotherKind)
{
    // v's component, which a link at w's name leads to, would become w's document.
    ASSERT_EQ(Tavhost("convert vibration.atfx v.atfx components=yes").exitCode, 0);
    ASSERT_EQ(Tavhost("convert vibration.atfx v.atf components=yes").exitCode, 0);
    const std::string atfx = DumpText(*Load("v.atfx"));
    const std::string atf = DumpText(*Load("v.atf"));
    // In each case a link with a document's extension leads to a component. Following it, as a
    // save does for a proper document, would put header text where the values of v are stored.
    const struct {
        const char* target;
        const char* component;
        /// What the failure says.
        const char* reason;
    } cases[] = {
        {"wé.atfx", "v.atfx.bin", "is a link to a file of another extension"},
        {"w.atf", "v.R64", "is a link to a file of another extension"},
        {"w.stp", "v.atfx.bin", "is a link to a file of another extension"},
        {"w.xatf", "v.atfx.bin", "is a link to a file of another extension"},
    };
    for (const auto& [target, component, reason] : cases) {
        SCOPED_TRACE(target);
        folder.Link(target, component);
        const std::string bytes = folder.Read(component);
        const ShellResult result = Tavhost(std::string("convert vibration.atfx ") + target + " components=yes");
        // The program has to refuse with a reason, and the two checks after the message show that
        // neither the component's bytes nor the link changed.
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_THAT(result.errors, HasSubstr(reason));
        EXPECT_EQ(folder.Read(component), bytes);
        EXPECT_TRUE(std::filesystem::is_symlink(folder.Path(target)));
        // A copy must keep the source's extension, so among these targets only the .atfx one can
        // be tried with v.atfx as the source.
        if (std::string_view(target).ends_with(".atfx")) {
            // This is the target with a letter outside ASCII, so the comparison also shows that
            // the path in the message is spelled as in the folder.
            EXPECT_THAT(Try(&plugin::IFile::Copy, "v.atfx", target),
                        HasSubstr("'" + folder.Path(target) + "' " + reason));
            EXPECT_THAT(Try(&plugin::IFile::Rename, "v.atfx", target), HasSubstr(reason));
            // The answer about writing has to agree with the operations, which refuse this target.
            EXPECT_FALSE(files->IsWritable(PathOf(target)));
        }
        // Removes the link and not the component it leads to, which later cases and the final
        // loads still need.
        std::filesystem::remove(folder.Path(target));
    }
    EXPECT_EQ(DumpText(*Load("v.atfx")), atfx);
    EXPECT_EQ(DumpText(*Load("v.atf")), atf);
}

TEST_F(FileSetTest, TavhostAnswersWithTheStatusWhereAFolderCannotBeSearched)
{
    // Root searches any folder, so the host runs as nobody there.
    const std::string as = geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
    // A trial run of the prefix. In a container, root may lack the right to change the user, and
    // then the test is skipped instead of failing for a foreign reason.
    if (!as.empty() && Shell(as + "true").exitCode != 0)
        GTEST_SKIP() << "cannot run as another user";
    // The other user has to be able to enter the test folder and write in it, or the failures
    // would come from there and not from nx.
    std::filesystem::permissions(folder.Path(), std::filesystem::perms::all);
    folder.Write("nx/vibration.atfx", folder.Read("vibration.atfx"));
    folder.Write("nx/brakes.exp", folder.Read("brakes.exp"));
    // Mode 0666 lacks the search bit. The names in the folder can be listed, but no file in it can
    // be reached, which is a different answer from the file not being there.
    std::filesystem::permissions(folder.Path("nx"), static_cast<std::filesystem::perms>(0666));

    // Each names the file and the reason, with the status of a file that may not be opened.
    const std::pair<const char*, const char*> cases[] = {
        {"convert vibration.atfx nx/x.atfx", "Unable to look at 'nx/x.atfx' (Permission denied)."},
        {"convert vibration.atfx nx/x.atf", "Unable to look at 'nx/x.atf' (Permission denied)."},
        {"convert vibration.atfx nx/x.stp", "Unable to look at 'nx/x.stp' (Permission denied)."},
        {"dump nx/vibration.atfx", "Unable to read 'nx/vibration.atfx' (Permission denied)."},
        {"list nx/x.atf", "Unable to read 'nx/x.atf' (Permission denied)."},
        {"list nx/x.stp", "Unable to read 'nx/x.stp' (Permission denied)."},
    };
    for (const auto& [arguments, message] : cases) {
        // Goes through Shell because the change of user has to stand before the program's path, so
        // the command line is put together here.
        const ShellResult result = Shell(as + "'" TAVHOST_PATH "' " + arguments);
        EXPECT_EQ(result.exitCode, 1) << arguments;
        // The first line must begin with the program and the path as given, followed by a numeric
        // status. The next check settles the number and the reason.
        EXPECT_THAT(result.errors, ContainsRegex("^tavhost: nx/[a-z]+\\.[a-z]+: status [0-9]+ \\(")) << arguments;
        EXPECT_THAT(result.errors, AllOf(HasSubstr(": status 83 ("), HasSubstr(message))) << arguments;
    }
    // So does a load whose schema lies there.
    const ShellResult schema = Shell(as + "'" TAVHOST_PATH "' list brakes.stp expfile=nx/brakes.exp");
    // The document can be read here, so the line begins with brakes.stp while the message names
    // the schema as the file that was refused.
    EXPECT_THAT(schema.errors, AllOf(HasSubstr("brakes.stp: status 83 ("),
                                     HasSubstr("Unable to read 'nx/brakes.exp' (Permission denied).")));
    // Gives the owner the search bit back, without which the folder's content could not be removed
    // by a user other than root.
    std::filesystem::permissions(folder.Path("nx"), std::filesystem::perms::owner_all);
}

TEST_F(FileSetTest, TavhostWritesNoLogForAFileThatIsNotThereAndNamesAnExtensionThatChoosesNoFormat)
{
    // A file that exists under an extension without a format. The message about the extension must
    // come for it too, not just for names that are missing.
    folder.Write("notes.txt", "no data file");
    const struct {
        const char* arguments;
        const char* message;
        /// Where no log may appear.
        const char* log;
    } cases[] = {
        {"list gone.atfx", "There is no such file.", "gone.atfx.log"},
        {"dump gone.xatf", "There is no such file.", "gone.xatf.log"},
        {"list gone.xyz",
         "  The extension '.xyz' chooses no format (.atfx, .xatf, .atf, .atm, .stp, .tsf, .exp), so "
         "the file is read as ATFX.\n  There is no such file.\n",
         "gone.xyz.log"},
        {"list gone", "  A name without an extension chooses no format", "gone.log"},
        {"list notes.txt", "  The extension '.txt' chooses no format", nullptr},
        {"convert vibration.atfx out.xyz",
         "  The extension '.xyz' chooses no format to write (.atfx, .xatf, .atf, .atm, .stp, .tsf).\n", nullptr},
    };
    for (const auto& [arguments, message, log] : cases) {
        const ShellResult result = Tavhost(arguments);
        EXPECT_EQ(result.exitCode, 1) << arguments;
        EXPECT_THAT(result.errors, HasSubstr(message)) << arguments;
        if (log) {
            EXPECT_FALSE(folder.Exists(log)) << arguments;
        }
    }
    // Nor does any host's.
    EXPECT_EQ(ThrownCode([&] { Load("gone.atfx"); }), cErrCodeKx::Failed);
    EXPECT_FALSE(folder.Exists("gone.atfx.log"));
    // Whereas a file that is there, named with `..` after a name that is no folder, loads as before.
    EXPECT_EQ(Tavhost("list notes.txt/../vibration.atfx").exitCode, 0);
}

TEST_F(FileSetTest, AFileThatCannotBeLookedAtIsNotWritable)
{
    // As in a folder without search permission, or with a header that cannot be read; neither stops root.
    for (const auto& [path, call] :
         {std::pair{"vibration.atfx", FileCall::Status}, std::pair{"nosuch/new.atfx", FileCall::Status},
          std::pair{"vibration.atfx", FileCall::Open}}) {
        // Without a fault the answer has to be true, or the false below would not come from the
        // fault. The second path shows that a missing file in a missing folder counts as writable.
        ASSERT_TRUE(files->IsWritable(PathOf(path))) << path;
        const FileFault fault(call, 1, EACCES, Lasting::FromThenOn);
        // Starts as true so that a call that throws without giving an answer fails the check below
        // as well.
        bool writable = true;
        EXPECT_NO_THROW(writable = files->IsWritable(PathOf(path))) << path;
        EXPECT_FALSE(writable) << path;
    }
}

TEST_F(FileSetTest, ASaveLeavesNoFileOfItsOwnBehind)
{
    const auto data = Load("vibration.atfx");
    // Creates the target, so the saves with faults have old files to replace and to remove.
    SaveAs(*data, "out.atfx", {u"components=yes"});
    const auto saveAgain = [&] {
        try {
            SaveAs(*data, "out.atfx", {u"components=yes"});
        } catch (const ToIntMsgKx&) {
            // Whether or not it fails, it cleans up.
        }
    };
    // The names of the save's own files contain .tvp-, and none may remain whichever removal
    // fails. The helper's result of at least 2 makes sure that the save had removals to disturb.
    EXPECT_GE(ForEachFileFault(FileCall::Remove, saveAgain,
                               [&] { EXPECT_THAT(folder.List(), Each(Not(HasSubstr(".tvp-")))); }),
              2);
}

// A save that returns normally may still have left an old file or lost the mode of the document.
// The test compares what is really in the folder with what the log says, in both directions, so a
// missing note fails and so does a false one.
TEST_F(FileSetTest, ASaveThatCannotTidyOrKeepAModeSaysSoInItsLog)
{
    namespace fs = std::filesystem;
    const struct {
        const char* target;
        // The logfile option is passed for all three formats, but the notes of the .atfx save are
        // looked up in the log beside the document.
        const char* log;
        /// Whether an old file is kept under a second name until the new ones are in place.
        bool keepsOldFiles;
    } formats[] = {
        {"out.atfx", "out.atfx.log", true}, {"out.atf", "plugin.log", true}, {"out.stp", "plugin.log", false}};
    const auto data = Load("vibration.atfx");
    for (const auto& [target, log, keepsOldFiles] : formats) {
        SCOPED_TRACE(target);
        const std::vector<StringBase> options = {u"components=yes",
                                                 u"logfile=" + StringBase(folder.WidePath("plugin.log"))};
        SaveAs(*data, target, options);
        // A mode that a new file does not normally get, so keeping it takes a step that can fail.
        fs::permissions(folder.Path(target), fs::perms(0640));
        int leftNoted = 0;
        int modeNoted = 0;
        bool failed = false;
        // The log's length before the first faulted run, so that notes from the save above are not
        // counted.
        size_t logSeen = LogText(folder, log).size();
        const auto save = [&] {
            try {
                failed = false;
                SaveAs(*data, target, options);
            } catch (const ToIntMsgKx&) {
                // A failed save has its own answer; what matters here is a save that answers 0.
                failed = true;
            }
        };
        const auto check = [&] {
            // The plugin's log stays open, so each run is told by what it adds.
            const std::string whole = LogText(folder, log);
            // Takes what the log gained: with 120 characters seen and 150 now there, the last 30.
            // The minimum keeps the start within the text if the log has become shorter, since
            // substr throws for a start past the end.
            const std::string text = whole.substr(std::min(logSeen, whole.size()));
            logSeen = whole.size();
            // After a failed save the folder is not compared with the log, but leftovers are still
            // cleared and the mode is set again below.
            if (!failed) {
                const bool left = std::ranges::any_of(
                    folder.List(), [](const std::string& name) { return name.find(".tvp-") != std::string::npos; });
                const bool modeKept =
                    (fs::status(folder.Path(target)).permissions() & fs::perms::mask) == fs::perms(0640);
                // Both sides are truth values, so the check demands a note exactly when something
                // was left. The mode is treated the same way in the next check.
                EXPECT_EQ(left, text.find("Unable to delete '") != std::string::npos) << text;
                EXPECT_EQ(!modeKept, text.find("/" + std::string(target) + "' the permissions of") != std::string::npos)
                    << text;
                leftNoted += left;
                modeNoted += !modeKept;
            }
            // Clears what this run left, or the next one would find it and expect a note in its
            // own part of the log.
            for (const std::string& name : folder.List())
                if (name.find(".tvp-") != std::string::npos)
                    fs::remove(folder.Path(name));
            fs::permissions(folder.Path(target), fs::perms(0640));
        };
        // Single faults reach the step that sets the mode; the pairs of failing removals after it
        // reach the case where an old file stays.
        ForEachFileFault(FileCall::Every, save, check);
        // A name is deleted at a second attempt, so only two faults leave an old file behind.
        ForEachPairOfFileFaults(FileCall::Remove, save, check);
        EXPECT_GT(modeNoted, 0);
        // A format that keeps no old file under a second name must have left none. For the other
        // two at least one run has to have done so, or the comparison with the log was never
        // tested.
        EXPECT_EQ(leftNoted > 0, keepsOldFiles);
    }
}

TEST_F(FileSetTest, CopiesAndRenamesKeepEachFilesMode)
{
    namespace fs = std::filesystem;
    const auto modeOf = [this](const std::string& name) {
        // Converted to a number so that a failed comparison can be printed. It appears in decimal,
        // as in the trace: 0640 shows as 416.
        return static_cast<int>(fs::status(folder.Path(name)).permissions() & fs::perms::mask);
    };
    // The modes include files without write permission for the owner, one with group write
    // permission but none for the owner, and one with execute permission.
    for (const int mode : {0444, 0464, 0640, 0604, 0755})
        for (const Operation operation : {&plugin::IFile::Copy, &plugin::IFile::Rename}) {
            SCOPED_TRACE(std::to_string(mode) + (operation == &plugin::IFile::Copy ? " copy" : " rename"));
            Clear();
            MakeDataFile("run.atfx", {"run.bin", "run_x.bin"});
            for (const char* name : {"run.atfx", "run.bin", "run_x.bin"})
                fs::permissions(folder.Path(name), static_cast<fs::perms>(mode));
            // A protected file can only be copied.
            if (operation == &plugin::IFile::Rename && (mode & 0200) == 0)
                continue;
            EXPECT_EQ(Try(operation, "run.atfx", "new.atfx"), "");
            for (const char* name : {"new.atfx", "new.bin", "new_x.bin"})
                EXPECT_EQ(modeOf(name), mode) << name;
        }

    // A mode that cannot be carried over is no silent success.
    const auto reset = [&] {
        Clear();
        MakeDataFile("run.atfx", {"run.bin"});
        for (const char* name : {"run.atfx", "run.bin"})
            fs::permissions(folder.Path(name), static_cast<fs::perms>(0640));
    };
    reset();
    std::string failure;
    int notices = 0;
    ForEachFileFault(
        FileCall::Every, [&] { failure = Try(&plugin::IFile::Copy, "run.atfx", "new.atfx"); },
        [&] {
            // No message means that both files must have the source's mode. With a message the run
            // is just looked through for the note about permissions.
            if (failure.empty()) {
                for (const char* name : {"new.atfx", "new.bin"})
                    EXPECT_EQ(modeOf(name), 0640) << name;
            }
            notices += failure.find("the permissions of") != std::string::npos;
            reset();
        });
    // At least one fault must have struck the step that sets a mode, or the note was never seen.
    EXPECT_GT(notices, 0);
}

// The source has to be recognised by the file itself. Comparing path texts would miss four of the
// five spellings, and the copy would then replace its own source.
TEST_F(FileSetTest, ACopyOntoItselfUnderAnySpellingIsRefused)
{
    Clear();
    MakeDataFile("run.atfx", {"sub/run_s.bin"});
    // Leads to the test folder itself, so Ld/run.atfx is run.atfx reached through a link.
    folder.Link("Ld", ".");
    // A hard link has a path of its own that no resolving turns into run.atfx; the two can be
    // matched by the identity of the file alone.
    std::filesystem::create_hard_link(folder.Path("run.atfx"), folder.Path("second.atfx"));
    const auto before = Everything();
    for (const char* target : {"run.atfx", "./run.atfx", "Ld/run.atfx", "sub/../run.atfx", "second.atfx"}) {
        EXPECT_THAT(Try(&plugin::IFile::Copy, "run.atfx", target), HasSubstr("onto itself")) << target;
        // The snapshot covers the component in the subfolder too, which a refused copy must not
        // have touched.
        EXPECT_EQ(Everything(), before) << target;
    }
}

TEST_F(FileSetTest, ACopyOrRenameOntoALinkWritesThroughItAsASaveDoes)
{
    for (const Operation operation : {&plugin::IFile::Copy, &plugin::IFile::Rename}) {
        SCOPED_TRACE(operation == &plugin::IFile::Copy ? "copy" : "rename");
        Clear();
        MakeDataFile("run.atfx", {"run.bin"});
        std::filesystem::create_directory(folder.Path("e"));
        std::filesystem::create_directory(folder.Path("o"));
        // Nothing exists at o/t.atfx yet, so the operation has to create the document behind a
        // link that leads nowhere at first.
        folder.Link("e/x.atfx", "../o/t.atfx");

        EXPECT_EQ(Try(operation, "run.atfx", "e/x.atfx"), "");
        // The entry still shows the text of a link. If the header had been written in its place,
        // the document's content would stand here.
        EXPECT_EQ(Everything()["e/x.atfx"], "-> ../o/t.atfx");
        // The component is called t.bin after the document behind the link, not x.bin after the
        // link.
        EXPECT_THAT(Components("o/t.atfx"), ElementsAre("t.atfx", "t.bin"));
        EXPECT_EQ(folder.Read("o/t.bin"), "run.bin of run.atfx");
    }
}

// Runs each operation of the file interface on a link and applies the expected changes to a
// snapshot. The decoy e/run.bin must survive all of them, which it would not if components were
// looked up beside the link first.
TEST_F(FileSetTest, ALinkAtAGivenNameStandsForTheDocumentThatItLeadsTo)
{
    // Beside the link lies another's file of the component's name. Each operation works on the document that the link
    // leads to, with the component beside it, and leaves the link as it is.
    const auto reset = [this] {
        Clear();
        folder.Write("o/run.atfx", "<atfx_file><files><component><filename>run.bin</filename></component>"
                                   "</files></atfx_file>");
        folder.Write("o/run.bin", "OURS");
        folder.Write("e/run.bin", "ANOTHER'S");
        folder.Link("e/x.atfx", "../o/run.atfx");
        // As a save through a link once left it, the component of this one lies beside the link alone.
        folder.Write("o/old.atfx", "<atfx_file><files><component><filename>old.bin</filename></component>"
                                   "</files></atfx_file>");
        folder.Write("e/old.bin", "BESIDE THE LINK");
        // For this link the component is missing beside the document and is found beside the link,
        // the second place to look.
        folder.Link("e/old.atfx", "../o/old.atfx");
        std::filesystem::create_directory(folder.Path("f"));
    };
    const auto relative = [this](const ov::StringBaseVector& paths) {
        std::string names;
        for (const StringBase& path : paths)
            names += Utf8(path).substr(folder.Path().size() + 1) + " ";
        return names;
    };
    const auto writable = [this](const char* path) { return files->IsWritable(PathOf(path)) ? "writable" : "not"; };
    using Changes = std::map<std::string, std::optional<std::string>>;
    // A rename and a move have the same effect: header and component leave o, and the content
    // appears as f/new.bin. The link e/x.atfx is not listed, so it has to stay although it now
    // leads nowhere.
    const Changes moved = {{"o/run.atfx", std::nullopt}, {"o/run.bin", std::nullopt}, {"f/new.bin", "OURS"}};
    const struct {
        const char* operation;
        std::function<std::string()> run;
        std::string answer;
        /// What becomes of the files: a new content, or none.
        Changes changes;
    } cases[] = {
        {"components",
         [&] {
             ov::StringBaseVector paths;
             files->GetComponentFiles(PathOf("e/x.atfx"), paths);
             return relative(paths);
         },
         "o/run.atfx o/run.bin ",
         {}},
        {"writable though another's file beside the link is protected",
         [&] {
             // The mode of the decoy must not count. The snapshot holds no modes, so this case can
             // say that nothing changes.
             std::filesystem::permissions(folder.Path("e/run.bin"), std::filesystem::perms(0444));
             return writable("e/x.atfx");
         },
         "writable",
         {}},
        {"writable with a protected component",
         [&] {
             // The protected component belongs to the document behind the link, so here the answer
             // has to be no.
             std::filesystem::permissions(folder.Path("o/run.bin"), std::filesystem::perms(0444));
             return writable("e/x.atfx");
         },
         "not",
         {}},
        {"delete",
         [&] {
             files->Delete(PathOf("e/x.atfx"));
             return "";
         },
         "",
         {{"o/run.atfx", std::nullopt}, {"o/run.bin", std::nullopt}}},
        {"copy", [&] { return Try(&plugin::IFile::Copy, "e/x.atfx", "f/new.atfx"); }, "", {{"f/new.bin", "OURS"}}},
        {"rename", [&] { return Try(&plugin::IFile::Rename, "e/x.atfx", "f/new.atfx"); }, "", moved},
        {"move", [&] { return Try(&plugin::IFile::Move, "e/x.atfx", "f/new.atfx"); }, "", moved},
        {"components beside the link alone",
         [&] {
             ov::StringBaseVector paths;
             files->GetComponentFiles(PathOf("e/old.atfx"), paths);
             return relative(paths);
         },
         "o/old.atfx e/old.bin ",
         {}},
        // A file outside the header's folder is copied, never moved.
        {"rename with the component beside the link alone",
         [&] { return Try(&plugin::IFile::Rename, "e/old.atfx", "f/new.atfx"); },
         "",
         {{"o/old.atfx", std::nullopt}, {"f/new.bin", "BESIDE THE LINK"}}},
    };
    for (const auto& [operation, run, answer, changes] : cases) {
        SCOPED_TRACE(operation);
        reset();
        // Taken after the reset and before the run, then altered by the case's changes. Whatever a
        // case does not list has to be unchanged.
        auto expected = Everything();
        EXPECT_EQ(run(), answer);
        for (const auto& [name, content] : changes) {
            if (content)
                expected[name] = *content;
            else
                expected.erase(name);
        }
        auto now = Everything();
        // The new header is a rewritten text that the tables do not spell out. It is taken out of
        // the comparison and checked by the components it names.
        if (now.erase("f/new.atfx") > 0) {
            EXPECT_THAT(Components("f/new.atfx"), ElementsAre("new.atfx", "new.bin"));
        }
        EXPECT_EQ(now, expected);
    }
}

TEST_F(FileSetTest, ALinkToADocumentOfAnotherExtensionOfItsFormatStandsForIt)
{
    // Beside the link lie others' files of the names that its components would take if they were named after it.
    const auto reset = [this] {
        Clear();
        CopyExamples();
        // Turns the example into a document with the extension .xatf that names brake.bin, and the
        // renames below move the data to match. The link with the extension .atfx then leads to a
        // document of the same format under another extension.
        folder.Write("brake.xatf",
                     std::regex_replace(folder.Read("vibration.atfx"), std::regex("vibration\\.bin"), "brake.bin"));
        std::filesystem::rename(folder.Path("vibration.bin"), folder.Path("brake.bin"));
        std::filesystem::remove(folder.Path("vibration.atfx"));
        folder.Write("linked.bin", "ANOTHER'S");
        folder.Write("linked.atfx.bin", "ANOTHER'S");
        // The two decoys above carry the link's stem, in both patterns that components take here:
        // linked.bin as after a copy and linked.atfx.bin as after a save.
        folder.Link("linked.atfx", "brake.xatf");
    };
    reset();
    const std::string vibration = DumpText(*Load("brake.xatf"));
    // Saves the engine example with components once under a plain name. Its dump is what the save
    // through the link has to load as.
    SaveAs(*Load("engine.atfx"), "saved.atfx", {u"components=yes"});
    const std::string engine = DumpText(*Load("saved.atfx"));
    // The values come from the component file, so this shows that the prepared document finds
    // brake.bin. Without it both sides of later comparisons could lack the data.
    ASSERT_THAT(vibration, HasSubstr("\"values\":[0,0.001,0.002,"));
    const std::string brakeData = folder.Read("brake.bin");
    // A file whose content the load of the result checks.
    const std::string written = "(written)";
    using Changes = std::map<std::string, std::optional<std::string>>;
    const Changes moved = {
        {"brake.xatf", std::nullopt}, {"brake.bin", std::nullopt}, {"new.atfx", written}, {"new.bin", brakeData}};
    const struct {
        const char* operation;
        std::function<std::string()> run;
        /// What becomes of the files: a new content, or none.
        Changes changes;
        /// The document that holds the result, and what it loads as; none where nothing is left to load.
        const char* result;
        const std::string* content;
    } cases[] = {
        {"copy",
         [&] { return Try(&plugin::IFile::Copy, "linked.atfx", "new.atfx"); },
         {{"new.atfx", written}, {"new.bin", brakeData}},
         "new.atfx",
         &vibration},
        {"rename", [&] { return Try(&plugin::IFile::Rename, "linked.atfx", "new.atfx"); }, moved, "new.atfx",
         &vibration},
        {"move", [&] { return Try(&plugin::IFile::Move, "linked.atfx", "new.atfx"); }, moved, "new.atfx", &vibration},
        {"delete",
         [&] {
             files->Delete(PathOf("linked.atfx"));
             return "";
         },
         {{"brake.xatf", std::nullopt}, {"brake.bin", std::nullopt}},
         nullptr,
         nullptr},
        {"writable",
         [&] { return files->IsWritable(PathOf("linked.atfx")) ? "" : "not writable"; },
         {},
         "linked.atfx",
         &vibration},
        // The document goes where the link leads, its component beside it, named after it.
        {"save",
         [&] {
             SaveAs(*Load("engine.atfx"), "linked.atfx", {u"components=yes"});
             return "";
         },
         {{"brake.xatf", written}, {"brake.xatf.bin", written}},
         "linked.atfx",
         &engine},
    };
    for (const auto& [operation, run, changes, result, content] : cases) {
        SCOPED_TRACE(operation);
        reset();
        auto expected = Everything();
        EXPECT_EQ(run(), "");
        auto now = Everything();
        // Three kinds of change: no content removes the name, a given content replaces it, and the
        // marker asks for the name to exist and accepts what is in it.
        for (const auto& [name, bytes] : changes) {
            if (!bytes)
                expected.erase(name);
            else if (*bytes != written)
                expected[name] = *bytes;
            else {
                // This check is needed beside the comparison below: indexing the map adds an empty
                // entry for a missing name, and expected would receive the same one, so the maps
                // would still agree.
                EXPECT_TRUE(now.contains(name)) << name;
                expected[name] = now[name];
            }
        }
        EXPECT_EQ(now, expected);
        // The link must be unchanged in all cases, even after the delete, when it leads nowhere.
        EXPECT_EQ(now["linked.atfx"], "-> brake.xatf");
        if (result) {
            // Loads the result and so judges the headers whose text was merely accepted above.
            // Where the result is the link itself, the load goes through it.
            EXPECT_EQ(DumpText(*Load(result)), *content);
        }
    }
}

TEST_F(FileSetTest, TheFileOfAnExternalComponentGoesWithItsDocument)
{
    // The file that the component names stands in no files section.
    constexpr std::string_view kDocument = R"(<?xml version="1.0" encoding="UTF-8"?>
<atfx_file version="atfx_file: V1.1.0" xmlns="http://www.asam.net/ODS/5.1/Schema">
  <base_model_version>asam29</base_model_version>
  <application_model>
    <application_element><name>Column</name><basetype>AoLocalColumn</basetype>
      <application_attribute><name>Id</name><base_attribute>id</base_attribute></application_attribute>
      <application_attribute><name>Name</name><base_attribute>name</base_attribute></application_attribute>
      <application_attribute><name>Rep</name><base_attribute>sequence_representation</base_attribute></application_attribute>
      <application_attribute><name>Values</name><base_attribute>values</base_attribute></application_attribute>
    </application_element>
    <application_element><name>Part</name><basetype>AoExternalComponent</basetype>
      <application_attribute><name>Id</name><base_attribute>id</base_attribute></application_attribute>
      <relation_attribute><name>Of</name><ref_to>Column</ref_to><base_relation>local_column</base_relation></relation_attribute>
      <application_attribute><name>No</name><base_attribute>ordinal_number</base_attribute></application_attribute>
      <application_attribute><name>Type</name><base_attribute>value_type</base_attribute></application_attribute>
      <application_attribute><name>File</name><base_attribute>filename_url</base_attribute></application_attribute>
      <application_attribute><name>Length</name><base_attribute>component_length</base_attribute></application_attribute>
    </application_element>
  </application_model>
  <instance_data>
    <Column><Id>1</Id><Name>Speed</Name><Rep>explicit</Rep></Column>
    <Part><Id>1</Id><Of>1</Of><No>1</No><Type>ieeefloat8</Type><File>run_e.bin</File><Length>2</Length></Part>
  </instance_data>
</atfx_file>
)";
    // Two 8-byte numbers, which match the type ieeefloat8 and the length 2 in the document. Both
    // have exact binary forms, so the dump shows them as 1.5 and -2.25 without rounding.
    const double values[] = {1.5, -2.25};
    // The reader takes the names of instances and their values in any case.
    const std::string respelled = std::regex_replace(
        std::regex_replace(std::string(kDocument), std::regex("Part>"), "PART>"), std::regex("File>"), "file>");
    // The second spelling changes the tags in the instance data, such as Part to PART and File to
    // file. The names in the application model stay, since there a < follows the word and not the
    // >.
    for (const std::string_view document : {kDocument, std::string_view(respelled)}) {
        const auto reset = [&] {
            Clear();
            folder.Write("d/run.atfx", document);
            folder.Write("d/run_e.bin", std::string_view(reinterpret_cast<const char*>(values), sizeof values));
            std::filesystem::create_directory(folder.Path("e"));
        };
        for (const Operation operation : {&plugin::IFile::Copy, &plugin::IFile::Rename}) {
            SCOPED_TRACE(operation == &plugin::IFile::Copy ? "copy" : "rename");
            reset();
            // The component is found although the document has no files section; its name comes
            // from the instance attribute that is bound to filename_url.
            EXPECT_THAT(Components("d/run.atfx"), ElementsAre("run.atfx", "run_e.bin"));
            EXPECT_EQ(Try(operation, "d/run.atfx", "e/new.atfx"), "");
            // The stem run in run_e.bin gives way to new. The load after it shows that the name
            // inside the instance was changed as well, or the values would not be found.
            EXPECT_THAT(Components("e/new.atfx"), ElementsAre("new.atfx", "new_e.bin"));
            EXPECT_THAT(DumpText(*Load("e/new.atfx")), HasSubstr(R"("values":[1.5,-2.25])"));
            // The source's data file remains after a copy and is gone after a rename.
            EXPECT_EQ(folder.Exists("d/run_e.bin"), operation == &plugin::IFile::Copy);
        }
        reset();
        files->Delete(PathOf("d/run.atfx"));
        // The delete has to take the data file too, so the folder ends up empty.
        EXPECT_THAT(folder.List("d"), ElementsAre());
    }
}

// A header can name files that are documents in their own right. Renaming or deleting that header
// has to deal with its real component, run.bin, and keep its hands off vibration.atfx and
// engine.atfx.
TEST_F(FileSetTest, AnotherDocumentThatAHeaderNamesAsAComponentIsLeftWhole)
{
    // Beside the examples, a header that names them as its components, in its files section and by an external
    // component's file.
    const auto reset = [this] {
        Clear();
        CopyExamples();
        folder.Write("run.bin", "run.bin");
        folder.Write("run.atfx", R"(<?xml version="1.0" encoding="UTF-8"?>
<atfx_file><files><component><filename>vibration.atfx</filename></component>
<component><filename>run.bin</filename></component></files>
<application_model><application_element><name>Part</name><basetype>AoExternalComponent</basetype>
<application_attribute><name>File</name><base_attribute>filename_url</base_attribute></application_attribute>
</application_element></application_model>
<instance_data><Part><File>engine.atfx</File></Part></instance_data></atfx_file>
)");
        std::filesystem::create_directory(folder.Path("e"));
    };
    reset();
    const std::string vibration = folder.Read("vibration.atfx");
    const std::string engine = folder.Read("engine.atfx");
    // The copy is left out here, as it does not take the source's files away.
    const std::pair<const char*, std::function<std::string()>> cases[] = {
        {"rename", [&] { return Try(&plugin::IFile::Rename, "run.atfx", "e/run.atfx"); }},
        {"delete",
         [&] {
             files->Delete(PathOf("run.atfx"));
             return "";
         }},
    };
    for (const auto& [operation, run] : cases) {
        SCOPED_TRACE(operation);
        reset();
        EXPECT_EQ(run(), "");
        // The text (none) stands for a missing file, so the checks can compare contents without
        // reading a file that is gone.
        const auto content = [this](const char* name) { return folder.Exists(name) ? folder.Read(name) : "(none)"; };
        EXPECT_EQ(content("run.atfx"), "(none)");
        EXPECT_EQ(content("run.bin"), "(none)");
        // Compared inside EXPECT_TRUE, so a failure does not print two whole documents.
        EXPECT_TRUE(content("vibration.atfx") == vibration);
        EXPECT_TRUE(content("engine.atfx") == engine);
    }
}

TEST_F(FileSetTest, ACopyThatWouldShareAComponentWithItsSourceIsRefused)
{
    // Through the link, the copy's name keeps the extension, and its components would keep their names.
    Clear();
    MakeDataFile("run.atfx", {"run.bin"});
    // The link and the target share the extension .xatf, so the rule about changed extensions does
    // not stop this copy. Its component would be run.bin in the same folder, which is the source's
    // own.
    folder.Link("linked.xatf", "run.atfx");
    const auto before = Everything();

    // Without the refusal two headers would name one data file, and deleting either document would
    // take the data from the other.
    EXPECT_THAT(Try(&plugin::IFile::Copy, "linked.xatf", "run.xatf"), HasSubstr("would share the file"));
    EXPECT_EQ(Everything(), before);
}

TEST_F(FileSetTest, ARenameOntoASecondNameOfTheSourceMovesIt)
{
    Clear();
    MakeDataFile("run.atfx", {"run.bin"});
    // Both names belong to one file. On POSIX systems rename does nothing and reports success in
    // that case, so the old name would remain unless the operation handles it.
    std::filesystem::create_hard_link(folder.Path("run.atfx"), folder.Path("new.atfx"));

    EXPECT_EQ(Try(&plugin::IFile::Rename, "run.atfx", "new.atfx"), "");
    // The old header name and the old component name must both be gone, which a plain rename of
    // the header would not achieve.
    EXPECT_THAT(folder.List(), ElementsAre("new.atfx", "new.bin"));
    EXPECT_THAT(Components("new.atfx"), ElementsAre("new.atfx", "new.bin"));
    EXPECT_EQ(folder.Read("new.bin"), "run.bin of run.atfx");
}

} // namespace
} // namespace test
