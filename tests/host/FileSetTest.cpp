#include "host/HostTest.h"
#include "qkt/osdep/Path.h"

namespace test {
namespace {

using namespace testing;

/// Copies and renames of a data file with its components, through the file interface that the library serves.
class FileSetTest : public HostTest {
protected:
    void SetUp() override
    {
        CopyExamples();
        void* object = nullptr;
        ThePlugin().QueryInterface(nullptr, plugin::IFile::kId, &object, nullptr);
        files = IntrusivePtr<plugin::IFile>::Adopt(static_cast<plugin::IFile*>(object));
        ASSERT_TRUE(files);
    }

    StringBase PathOf(std::string_view name) const { return StringBase(folder.WidePath(name)); }

    /// The file names of a data file, its header first.
    std::vector<std::string> Components(std::string_view header) const
    {
        ov::StringBaseVector paths;
        files->GetComponentFiles(PathOf(header), paths);
        std::vector<std::string> names;
        for (const StringBase& path : paths)
            names.push_back(ov::NarrowStringBase(ov::SplitPath(path).fileName()).c_str());
        return names;
    }

    IntrusivePtr<plugin::IFile> files;
};

TEST_F(FileSetTest, FilesOfNoPartOfTheOperationKeepTheirContent)
{
    const std::string content = DumpText(*Load("vibration.atfx"));
    for (const auto operation : {&plugin::IFile::Copy, &plugin::IFile::Rename}) {
        // The names that the new components and the temporary header would take, held by someone else.
        for (const char* name : {"mount.bin", "mount_2.bin", "mount.atfx~"})
            folder.Write(name, name);

        (files.get()->*operation)(PathOf("vibration.atfx"), PathOf("mount.atfx"));

        for (const char* name : {"mount.bin", "mount_2.bin", "mount.atfx~"})
            EXPECT_EQ(folder.Read(name), name);
        EXPECT_THAT(Components("mount.atfx"), ElementsAre("mount.atfx", "mount_3.bin"));
        EXPECT_EQ(DumpText(*Load("mount.atfx")), content);
        EXPECT_THAT(folder.List(), Each(Not(HasSubstr("tmp"))));
        files->Delete(PathOf("mount.atfx"));
    }
}

TEST_F(FileSetTest, ACopyOntoADataFileReplacesTheComponentsItNames)
{
    files->Copy(PathOf("vibration.atfx"), PathOf("mount.atfx"));
    folder.Write("mount.bin", "stale");
    files->Copy(PathOf("vibration.atfx"), PathOf("mount.atfx"));
    EXPECT_THAT(Components("mount.atfx"), ElementsAre("mount.atfx", "mount.bin"));
    EXPECT_EQ(folder.Read("mount.bin"), folder.Read("vibration.bin"));

    // A file of that name that the present header does not name is another's.
    files->Copy(PathOf("engine.atfx"), PathOf("mount.atfx"));
    files->Copy(PathOf("vibration.atfx"), PathOf("mount.atfx"));
    EXPECT_THAT(Components("mount.atfx"), ElementsAre("mount.atfx", "mount_2.bin"));
    EXPECT_EQ(folder.Read("mount.bin"), folder.Read("vibration.bin"));
}

} // namespace
} // namespace test
