// How ATF classic files refer to instances: by id, through attributes that take their target from the base model,
// to elements that the file never declares, and by ids that are no numbers.

#include "HostTest.h"

#include <gmock/gmock.h>

namespace test {
namespace {

using testing::HasSubstr;
using testing::Not;

class AtfReferencesTest : public HostTest {
protected:
    /// Loads the text with a read log, which `readLog` then holds with bare line feeds.
    std::unique_ptr<DataFile> LoadText(const std::string& body)
    {
        folder.Write("in.atf", "ATF_FILE V1.4;\n" + body + "ATF_END;\n");
        auto file = Load("in.atf", {u"logfile=" + StringBase(folder.WidePath("plugin.log"))});
        readLog = folder.Read("plugin.log.readerlog");
        std::erase(readLog, '\r');
        return file;
    }

    /// The names of what the instance's attribute refers to.
    static std::vector<std::string> Targets(DataFile& file, WideView entityName, WideView attributeName)
    {
        IEntityKx& entity = *file.model().GetEntity(StringBase(entityName));
        IAttributeKx& attribute = *entity.FindAttributeByInternalName(StringBase(attributeName));
        std::vector<std::string> names;
        for (const Instance& target : file.References(file.Instances(entity).at(0), attribute)) {
            IEntityKx& targetEntity = *file.model().GetEntity(target->GetEntityName());
            const ValueSequence name = file.Values(target, *targetEntity.FindAttributeByInternalName(u"name"));
            names.push_back(ov::platform::ToUtf8(name.Elements<StringBase>().front()));
        }
        return names;
    }

    std::string readLog;
};

/// Elements of the test hierarchy and of units, whose relations are declared without a target.
const std::string kBaseTargets = "APPLELEM Test, BASETYPE AoTest\n"
                                 "  APPLATTR Id, BASEATTR id; APPLATTR Name, BASEATTR name;\n"
                                 "ENDAPPLELEM;\n"
                                 "APPLELEM Step, BASETYPE AoSubTest\n"
                                 "  APPLATTR Id, BASEATTR id; APPLATTR Name, BASEATTR name;\n"
                                 "  APPLATTR Owner, BASEATTR parent_test;\n"
                                 "ENDAPPLELEM;\n"
                                 "APPLELEM Unit, BASETYPE AoUnit\n"
                                 "  APPLATTR Id, BASEATTR id; APPLATTR Name, BASEATTR name;\n"
                                 "  APPLATTR Factor, BASEATTR factor; APPLATTR Offset, BASEATTR offset;\n"
                                 "ENDAPPLELEM;\n"
                                 "APPLELEM Quantity, BASETYPE AoQuantity\n"
                                 "  APPLATTR Id, BASEATTR id; APPLATTR Name, BASEATTR name;\n"
                                 "  APPLATTR Unit, BASEATTR default_unit;\n"
                                 "ENDAPPLELEM;\n"
                                 "INSTELEM Test Id = 4; Name = \"run\"; ENDINSTELEM;\n"
                                 "INSTELEM Unit Id = 3; Name = \"m\"; Factor = 1.0; Offset = 0.0; ENDINSTELEM;\n"
                                 "INSTELEM Step Id = 1; Name = \"warm-up\"; Owner = 4; ENDINSTELEM;\n"
                                 "INSTELEM Quantity Id = 1; Name = \"length\"; Unit = 3; ENDINSTELEM;\n";

TEST_F(AtfReferencesTest, AnAttributeWithoutTargetFindsItsIdAmongTheElementsOfItsBase)
{
    const auto file = LoadText(kBaseTargets);
    EXPECT_THAT(readLog, Not(HasSubstr("not found")));
    EXPECT_EQ(Targets(*file, u"Step", u"parent_test"), std::vector<std::string>{"run"});
    EXPECT_EQ(Targets(*file, u"Quantity", u"default_unit"), std::vector<std::string>{"m"});

    SaveAs(*file, "again.atf");
    const auto again = Load("again.atf");
    EXPECT_EQ(Targets(*again, u"Step", u"parent_test"), std::vector<std::string>{"run"});
    EXPECT_EQ(Targets(*again, u"Quantity", u"default_unit"), std::vector<std::string>{"m"});
}

TEST_F(AtfReferencesTest, AnElementNamedOnlyByAnInstanceIsGoneOnceTheFileIsRead)
{
    const auto file = LoadText("APPLELEM Thing, BASETYPE AoAny\n"
                               "  APPLATTR Id, BASEATTR id; APPLATTR Name, BASEATTR name;\n"
                               "  APPLATTR Next, REF_TO Thing;\n"
                               "ENDAPPLELEM;\n"
                               "INSTELEM Thing Id = 1; Name = \"one\"; Next = REF_TYPE Nowhere 5; ENDINSTELEM;\n"
                               "INSTELEM Thing Id = 2; Name = \"two\"; Next = REF_TYPE Nowhere 6; ENDINSTELEM;\n");
    EXPECT_EQ(file->model().FindEntity(u"Nowhere"), nullptr);
    EXPECT_THAT(readLog, HasSubstr("Attribute instance not found"));
    EXPECT_THAT(readLog, HasSubstr("Removing references of undefined entity: Nowhere\n"
                                   "  named by Thing.Next = REF_TYPE Nowhere\n"));
    EXPECT_TRUE(Targets(*file, u"Thing", u"Next").empty());

    SaveAs(*file, "out.atfx");
    SaveAs(*file, "out.atf");
    EXPECT_EQ(Load("out.atf")->model().FindEntity(u"Nowhere"), nullptr);
}

TEST_F(AtfReferencesTest, AnIdThatIsNoNumberGivesWayToTheRecordNumber)
{
    const auto file = LoadText("APPLELEM Unit, BASETYPE AoUnit\n"
                               "  APPLATTR Id, BASEATTR id, DATATYPE DT_STRING; APPLATTR Name, BASEATTR name;\n"
                               "  APPLATTR Factor, BASEATTR factor; APPLATTR Offset, BASEATTR offset;\n"
                               "ENDAPPLELEM;\n"
                               "APPLELEM Quantity, BASETYPE AoQuantity\n"
                               "  APPLATTR Id, BASEATTR id; APPLATTR Name, BASEATTR name;\n"
                               "  APPLATTR Unit, BASEATTR default_unit, REF_TO Unit;\n"
                               "ENDAPPLELEM;\n"
                               "INSTELEM Unit Id = \"u1\"; Name = \"m\"; Factor = 1.0; Offset = 0.0; ENDINSTELEM;\n"
                               "INSTELEM Quantity Id = 1; Name = \"length\"; Unit = \"m\"; ENDINSTELEM;\n");
    const Instance unit = file->Instances(*file->model().GetEntity(u"Unit")).at(0);
    SaveAs(*file, "out.atf");
    const std::string text = folder.Read("out.atf");
    EXPECT_THAT(text, HasSubstr("Id = \"u1\";"));
    EXPECT_THAT(text, HasSubstr("Unit = " + std::to_string(unit->GetId()) + ";"));
}

TEST_F(AtfReferencesTest, AFailedSaveSaysWhy)
{
    CopyExamples();
    const ShellResult result = Tavhost("convert engine.atf missing/out.atf");
    EXPECT_NE(result.exitCode, 0);
    EXPECT_THAT(result.errors, HasSubstr("cannot be created"));
}

} // namespace
} // namespace test
