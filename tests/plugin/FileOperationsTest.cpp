/*
 * Runs operations on a data file, an XML header plus the component files it names, against real
 * files in a temporary folder. Tests write a header with Header or MakeDataFile, call the
 * operation mostly through Try, and check the returned message and the files on disk. Comparing
 * two results of Snapshot shows that a refused operation changed nothing. Clear renews d and e
 * between cases, while links and folders beside them stay.
 */
#include "plugin/IFileImp.h"

#include "platform/FileSystem.h"
#include "plugin/hosttypes/Status.h"
#include "support/FileFault.h"
#include "support/TempFolder.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <functional>

namespace ATFX {
namespace {

using Kestrix::plugin::IFile;
using testing::ContainsRegex;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::IsEmpty;
using Names = std::vector<std::string>;

// Names go into the XML as they are, so a caller must already have escaped an ampersand. The empty
// filename, the empty component and the note with its carriage return reference are part of the
// text, so comparing against it also proves that an operation carries them over.
std::string Header(const Names& components)
{
    std::string text = "<atfx_file>\n<files>";
    for (const std::string& name : components)
        text += "<component><filename>" + name + "</filename></component>";
    return text + "<component><filename/></component><component/></files>\n<note>a&#xD;b</note></atfx_file>";
}

/// The data file is d/run.atfx, and e/ is another folder. Nothing here initialises Xerces-C.
class FileOperationsTest : public testing::Test {
protected:
    FileOperationsTest() { Clear(); }

    void Clear()
    {
        for (const char* name : {"d", "e"}) {
            std::filesystem::remove_all(folder.Path(name));
            std::filesystem::create_directory(folder.Path(name));
        }
    }

    StringBase Path(std::string_view name) const { return ov::WideView(folder.WidePath(name)); }

    /// Each component holds its own name.
    void MakeDataFile(const Names& components)
    {
        folder.Write("d/run.atfx", Header(components));
        for (const std::string& name : components)
            folder.Write("d/" + name, name);
    }

    /// Every file with its content.
    std::map<std::string, std::string> Snapshot() const
    {
        std::map<std::string, std::string> files;
        // The iterator does not descend into linked folders, so an alias of d does not list its
        // files twice. A link to a regular file does count, with the content of its target.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.Path()))
            if (entry.is_regular_file()) {
                const std::string name = entry.path().lexically_relative(folder.Path());
                files[name] = folder.Read(name);
            }
        return files;
    }

    /// The message of the failure; empty on success.
    template <class Operation, class... Paths>
    std::string Try(Operation operation, Paths... names)
    {
        try {
            (file.get()->*operation)(Path(names)...);
        } catch (const Kestrix::ToIntMsgKx& status) {
            EXPECT_EQ(status.GetCode(), Kestrix::cErrCodeKx::FileOperationFailed);
            return ov::NarrowStringBase(status.GetMessage().view()).c_str();
        }
        return {};
    }

    test::TempFolder folder;
    ov::IntrusivePtr<IFile> file = ov::IntrusivePtr<IFile>::Adopt(new IFileImp);
};

TEST_F(FileOperationsTest, ServesItsOwnInterfaceAlone)
{
    EXPECT_EQ(Kestrix::Query<IFile>(*file), file);
    EXPECT_FALSE(Kestrix::Query<Kestrix::IUnknown>(*file));
}

TEST_F(FileOperationsTest, ListsEachComponentOnceByItsAbsolutePath)
{
    // Three spellings of d/b.bin, plain, with a leading dot and absolute, fold into one entry,
    // while B.bin stays a file of its own. Backslashes separate folders here too, so the sixth
    // name leads to e/x.bin. The header comes first and the components follow in an order that
    // ignores case: a&.bin, B.bin, b.bin, C.bin.
    folder.Write("d/run.atfx", Header({"b.bin", "C.bin", "./b.bin", "B.bin", "<![CDATA[a&.bin]]>", "..\\e\\x.bin",
                                       folder.Path("d/b.bin")}));
    // The current directory belongs to the whole process, so it is put back before the results are
    // checked.
    const std::u16string previous = ov::platform::CurrentDirectory();
    ov::platform::SetCurrentDirectory(Path("d"));
    // The stale entry must be gone afterwards, because the call replaces the list instead of
    // appending to it.
    ov::StringBaseVector files{u"stale"};
    file->GetComponentFiles(u"run.atfx", files);
    ov::platform::SetCurrentDirectory(previous);

    Names names;
    for (const StringBase& path : files)
        names.push_back(ov::NarrowStringBase(path.view().substr(Path("").size())).c_str());
    EXPECT_THAT(names, ElementsAre("/d/run.atfx", "/d/a&.bin", "/d/B.bin", "/d/b.bin", "/d/C.bin", "/e/x.bin"));
}

TEST_F(FileOperationsTest, CopyAndRenameCarryTheNameIntoTheComponents)
{
    for (const auto operation : {&IFile::Copy, &IFile::Rename, &IFile::Move}) {
        Clear();
        // With run becoming a&b, RUN.b01 matches despite its case and turns into a&b.b01, and
        // sub/run_run.bin has both places replaced and loses its subfolder, giving a&b_a&b.bin.
        // The names x.bin and X.bin do not contain run and stay as they are.
        MakeDataFile({"run.atfx.bin", "RUN.b01", "sub/run_run.bin", "x.bin", "X.bin"});
        ASSERT_EQ(Try(operation, "d/run.atfx", "e/a&b.ATFX"), "");

        EXPECT_THAT(folder.List("e"),
                    ElementsAre("X.bin", "a&b.ATFX", "a&b.atfx.bin", "a&b.b01", "a&b_a&b.bin", "x.bin"));
        EXPECT_THAT(folder.Read("e/a&b.ATFX"),
                    EndsWith(Header({"a&amp;b.atfx.bin", "a&amp;b.b01", "a&amp;b_a&amp;b.bin", "x.bin", "X.bin"})));
        EXPECT_EQ(folder.Read("e/a&b_a&b.bin"), "sub/run_run.bin");
        EXPECT_EQ(folder.Read("e/X.bin"), "X.bin");
        // One header and five components make 6 files; a copy keeps the sources as well, hence 12.
        EXPECT_EQ(Snapshot().size(), operation == &IFile::Copy ? 12u : 6u);
    }
}

TEST_F(FileOperationsTest, WhatCannotWorkIsRefusedBeforeAnyFileIsTouched)
{
    // In rows two and three x.bin does not contain run, so it would keep its name in the same
    // folder, which the link alias does not hide. The next rows collide after renaming: a/x.bin
    // and b/x.bin both land on e/x.bin, run.bin and RUN.bin both become new.bin, run.bin would
    // take the name of the component run2.bin, and sub/run.atfx would become the new header
    // itself.
    const struct {
        Names components;
        const char* target;
        const char* message;
    } cases[] = {
        {{"run.bin"}, "e/new.xml", "a different file extension than the original file."},
        {{"run.bin", "x.bin"}, "d/new.atfx", "Copying a file to same folder is impossible"},
        {{"run.bin", "x.bin"}, "alias/new.atfx", "Copying a file to same folder is impossible"},
        {{"a/x.bin", "b/x.bin"}, "e/new.atfx", "would overwrite"},
        {{"run.bin", "RUN.bin"}, "e/new.atfx", "would overwrite"},
        {{"run.bin", "run2.bin"}, "alias/run2.atfx", "would overwrite"},
        {{"sub/run.atfx"}, "e/new.atfx", "would overwrite"},
        {{"run.atfx~"}, "e/new.atfx", "would overwrite"},
    };
    folder.Link("alias", "d");
    for (const auto& [components, target, message] : cases) {
        Clear();
        MakeDataFile(components);
        const auto before = Snapshot();
        EXPECT_THAT(Try(&IFile::Copy, "d/run.atfx", target), HasSubstr(message));
        EXPECT_THAT(Try(&IFile::Rename, "d/run.atfx", target), HasSubstr(message));
        EXPECT_EQ(Snapshot(), before) << target;
    }
}

TEST_F(FileOperationsTest, RenamingOntoItselfDoesNothingButCaseMakesAnotherName)
{
    MakeDataFile({"run.bin"});
    folder.Link("alias", "d");
    const auto before = Snapshot();
    // Both paths lead to the same file once the link and the dot are resolved, so this succeeds
    // without doing anything.
    EXPECT_EQ(Try(&IFile::Rename, "d/run.atfx", "alias/./run.atfx"), "");
    EXPECT_EQ(Snapshot(), before);

    EXPECT_EQ(Try(&IFile::Rename, "d/run.atfx", "d/RUN.atfx"), "");
    EXPECT_THAT(folder.List("d"), ElementsAre("RUN.atfx", "RUN.bin"));
}

TEST_F(FileOperationsTest, FilesOutsideTheFolderAreNeverMovedOrDeleted)
{
    const auto prepare = [this] {
        // The first four components lie in out, reached by a relative path, an absolute path, a
        // linked folder and a linked file. The link back.bin lies in out but points to d/own.bin,
        // and twin.bin is a link that stays within d.
        Clear();
        folder.Write("d/run.atfx", Header({"../out/up.bin", folder.Path("out/absolute.bin"), "door/through.bin",
                                           "link.bin", "../out/back.bin", "own.bin", "twin.bin"}));
        folder.Write("d/own.bin", "own");
        folder.Link("d/door", "../out");
        folder.Link("d/link.bin", "../out/linked.bin");
        folder.Link("d/twin.bin", "own.bin");
    };
    for (const char* name : {"up", "absolute", "through", "linked"})
        folder.Write("out/" + std::string(name) + ".bin", name);
    folder.Link("out/back.bin", "../d/own.bin");
    const Names outside = folder.List("out");

    prepare();
    EXPECT_EQ(Try(&IFile::Delete, "d/run.atfx"), "");
    // The file link.bin stays because its target lies outside, whereas twin.bin goes together with
    // own.bin.
    EXPECT_THAT(folder.List("d"), ElementsAre("door", "link.bin"));

    prepare();
    EXPECT_EQ(Try(&IFile::Rename, "d/run.atfx", "e/new.atfx"), "");
    // Components from outside are copied, so e ends up with the header and seven components while
    // out keeps its files. Reading a former link gives the content of its target.
    EXPECT_EQ(folder.Read("e/up.bin") + folder.Read("e/link.bin") + folder.Read("e/twin.bin"), "uplinkedown");
    EXPECT_EQ(folder.List("e").size(), 8u);
    EXPECT_FALSE(folder.Exists("d/own.bin"));
    EXPECT_EQ(folder.List("out"), outside);
}

TEST_F(FileOperationsTest, AMissingComponentIsNeitherCreatedNorInTheWay)
{
    EXPECT_TRUE(file->IsWritable(Path("d/run.atfx")));
    folder.Write("d/run.atfx", Header({"run.bin"}));
    EXPECT_TRUE(file->IsWritable(Path("d/run.atfx")));
    EXPECT_EQ(Try(&IFile::Rename, "d/run.atfx", "d/new.atfx"), "");
    EXPECT_THAT(folder.List("d"), ElementsAre("new.atfx"));

    // A copy needs the content of new.bin, so the absence that the rename accepted makes it fail.
    EXPECT_THAT(Try(&IFile::Copy, "d/new.atfx", "e/new.atfx"), HasSubstr("Unable to copy '"));
    folder.Write("e/new.bin", "foreign");
    EXPECT_EQ(Try(&IFile::Rename, "d/new.atfx", "e/new.atfx"), "");
    EXPECT_THAT(folder.List("d"), IsEmpty());
    // Even a missing component gets a free name. The existing new.bin is foreign, so the header
    // refers to new_2.bin, and the delete below does not touch the foreign file.
    EXPECT_THAT(folder.Read("e/new.atfx"), EndsWith(Header({"new_2.bin"})));

    EXPECT_EQ(Try(&IFile::Delete, "e/new.atfx"), "");
    // The failed copy left nothing behind.
    EXPECT_THAT(folder.List("e"), ElementsAre("new.bin"));
    EXPECT_EQ(folder.Read("e/new.bin"), "foreign");
}

TEST_F(FileOperationsTest, ANewComponentTakesAFreeNameBesideTheFilesOfOthers)
{
    const std::function<void()> occupy[] = {
        [this] { folder.Write("e/new.bin", "foreign"); },
        [this] { folder.Link("e/new.bin", "../out/nowhere.bin"); },
    };
    for (const auto operation : {&IFile::Copy, &IFile::Rename})
        for (const auto& prepare : occupy) {
            Clear();
            // The folder out has to exist and be empty: if a write followed the dangling link in
            // e, nowhere.bin would appear there.
            std::filesystem::remove_all(folder.Path("out"));
            std::filesystem::create_directory(folder.Path("out"));
            MakeDataFile({"run.bin", "run_2.bin"});
            prepare();
            const auto occupant = [this] {
                const std::string path = folder.Path("e/new.bin");
                return std::filesystem::is_symlink(path) ? std::filesystem::read_symlink(path).string()
                                                         : folder.Read("e/new.bin");
            };
            const std::string before = occupant();

            ASSERT_EQ(Try(operation, "d/run.atfx", "e/new.atfx"), "");
            // The file run.bin would become new.bin, which is taken, and new_2.bin is already the
            // new name of run_2.bin, so it gets new_3.bin.
            EXPECT_THAT(folder.Read("e/new.atfx"), EndsWith(Header({"new_3.bin", "new_2.bin"})));
            EXPECT_EQ(folder.Read("e/new_3.bin") + folder.Read("e/new_2.bin"), "run.binrun_2.bin");
            EXPECT_EQ(occupant(), before);
            EXPECT_THAT(folder.List("out"), IsEmpty());
        }
}

TEST_F(FileOperationsTest, AProtectedFileCanOnlyBeCopiedAndItsCopyIsProtected)
{
    MakeDataFile({"run.bin"});
    folder.MakeReadOnly("d/run.bin");
    const auto before = Snapshot();
    EXPECT_THAT(Try(&IFile::Delete, "d/run.atfx"),
                ContainsRegex(R"(^IFileImp\([0-9]+\): ERROR\(80\): One of the files is write-protected)"));
    EXPECT_THAT(Try(&IFile::Rename, "d/run.atfx", "e/new.atfx"), HasSubstr("One of the files cannot be written."));
    EXPECT_EQ(Snapshot(), before);

    folder.MakeReadOnly("d/run.atfx");
    EXPECT_EQ(Try(&IFile::Copy, "d/run.atfx", "e/new.atfx"), "");
    // The header was rewritten with the new name although its source is protected, and the copy
    // still ends up protected, which is why the second copy below is refused.
    EXPECT_THAT(folder.Read("e/new.atfx"), HasSubstr("new.bin"));
    EXPECT_TRUE(ov::platform::IsReadOnly(Path("e/new.atfx")));
    EXPECT_THAT(Try(&IFile::Copy, "d/run.atfx", "e/new.atfx"), HasSubstr("The target cannot be written."));
}

TEST_F(FileOperationsTest, OtherFilesAreNotTakenForHeaders)
{
    MakeDataFile({});
    const std::pair<const char*, const char*> cases[] = {
        {"<ATFX_FILE/>", "The XML file contents are not in the QPL format."},
        {"ATF_FILE V1.4;", "An unknown error occurred during file parsing: SAXException"},
    };
    for (const auto& [content, message] : cases) {
        folder.Write("e/other.atfx", content);
        EXPECT_THAT(Try(&IFile::Delete, "e/other.atfx"), EndsWith(message));
        // An existing target is parsed before it is replaced, so a file that is no data file
        // survives a copy onto it.
        EXPECT_THAT(Try(&IFile::Copy, "d/run.atfx", "e/other.atfx"), EndsWith(message));
        EXPECT_EQ(folder.Read("e/other.atfx"), content);
    }
}

TEST_F(FileOperationsTest, ARenameOnAFullDiskFailsWithTheSourceIntact)
{
    MakeDataFile({"run.bin"});
    std::string failure;
    const auto rename = [&] { failure = Try(&IFile::Rename, "d/run.atfx", "e/new.atfx"); };
    const auto expectIntact = [&] {
        EXPECT_NE(failure, "");
        EXPECT_EQ(folder.Read("d/run.atfx"), Header({"run.bin"}));
        EXPECT_EQ(folder.Read("d/run.bin"), "run.bin");
    };
    // Each run overwrites the message, so the empty one below shows that the last run succeeded,
    // after the rename had met at least two failing writes.
    EXPECT_GE(test::ForEachFileFault(test::FileCall::Write, rename, expectIntact), 2);
    EXPECT_EQ(failure, "");
}

} // namespace
} // namespace ATFX
