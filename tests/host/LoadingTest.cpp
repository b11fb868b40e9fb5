#include "host/HostTest.h"
#include "plugin/hosttypes/DataModelUri.h"

namespace test {
namespace {

using namespace testing;

class LoadingTest : public HostTest {
protected:
    void SetUp() override { CopyExamples(); }

    static StringBase KeyOf(DataFile& file, const Instance& instance)
    {
        StringBase key;
        file.Call(&Plugin::GetPersistentInstanceKey, instance.get(), key);
        return key;
    }
};

TEST_F(LoadingTest, ASecondModelGetsItsCopyWithoutTheFile)
{
    HostModel second(u"");
    const auto file = Load("engine.atfx");
    folder.Write("engine.atfx", "gone");
    file->Call(&Plugin::LoadModel, &second, nullptr, LoadMode::Read);

    EXPECT_EQ(second.GetEntityCount(), file->model().GetEntityCount());
    EXPECT_EQ(file->Instances(*second.GetEntity(u"Channel")).at(0)->GetEntity(), second.GetEntity(u"Channel"));
}

TEST_F(LoadingTest, XmlIsReadUnderAnyExtension)
{
    const std::string content = DumpText(*Load("engine.atfx"));
    for (const char* name : {"engine.atm", "engine.dat"}) {
        folder.Write(name, folder.Read("engine.atfx"));
        EXPECT_EQ(DumpText(*Load(name)), content) << name;
    }
}

TEST_F(LoadingTest, AModelSourceStartsAnEmptyFile)
{
    const auto file = Load("engine.atfx", {StringBase(u"model=") + kHostDataModelUri});
    EXPECT_NE(file->model().FindEntity(u"aotest"), nullptr);
    EXPECT_EQ(file->model().FindEntity(u"Channel"), nullptr);
    EXPECT_EQ(ThrownCode([&] { Load("engine.atfx", {u"model=unheard of"}); }), cErrCodeKx::UnknownBaseModel);
}

TEST_F(LoadingTest, ValidationKeepsTheSchemasThatAreThere)
{
    folder.Write("Schema_Template.xsd", "the user's own");
    const auto file = Open("engine.atfx", {u"validate=yes", u"validatexsdfolder=" + StringBase(folder.WidePath())});
    file->Try(&Plugin::LoadModel, &file->model(), nullptr, LoadMode::Read);
    EXPECT_THAT(folder.List(), IsSupersetOf({"ASAM_HDTypes.xsd", "Schema12.xsd"}));
    EXPECT_EQ(folder.Read("Schema_Template.xsd"), "the user's own");
}

TEST_F(LoadingTest, KeysOutliveTheirDriverAndNewInstancesGetTheirOwn)
{
    std::string text = folder.Read("engine.atfx");
    const std::string firstId = "<Id>1</Id>";
    folder.Write("engine.atfx", text.replace(text.find(firstId), firstId.size(), "<Id>5000000000</Id>"));
    const auto file = Load("engine.atfx");
    const auto later = Load("engine.atfx");
    EXPECT_EQ(Utf8(KeyOf(*file, file->Instances(*file->model().GetEntity(u"Test")).at(0))), "5000000000 Test");

    for (const char16_t* name : {u"Test", u"Channel", u"Column"}) {
        IEntityKx& entity = *file->model().GetEntity(name);
        for (DataFile* each : {file.get(), later.get()})
            each->Create(*each->model().GetEntity(name));
        for (const Instance& instance : file->Instances(entity)) {
            IPluginInstanceKx* found = nullptr;
            later->Call(&Plugin::GetInstanceByPersistentInstanceKey, KeyOf(*file, instance), &found);
            EXPECT_EQ(Instance::Adopt(found)->GetId(), instance->GetId()) << Utf8(KeyOf(*file, instance));
        }
    }
}

TEST_F(LoadingTest, TavhostPointsToTheReadersLog)
{
    folder.Write("cut.atf", "ATF_FILE V1.4; APPLELEM");
    EXPECT_THAT(Tavhost("list cut.atf logfile=run.log").errors, HasSubstr("  log: run.log.readerlog\n"));
}

TEST_F(LoadingTest, TavhostBlamesItsOutputForAFullDisk)
{
    const ShellResult result = Tavhost("dump engine.atfx >/dev/full");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_THAT(result.errors, StartsWith("tavhost: standard output: "));
}

} // namespace
} // namespace test
