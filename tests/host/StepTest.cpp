#include "HostTest.h"

namespace test {
namespace {

using testing::HasSubstr;
using StepThroughHost = HostTest;

/// Without the header's instances, whose time stamp is that of the last save.
std::string DataText(DataFile& file)
{
    const std::string text = DumpText(file);
    return text.substr(0, text.rfind('\n', text.find("FILE_DESCRIPTION")));
}

TEST_F(StepThroughHost, TheExampleSavesAndLoadsWithTheSameContent)
{
    CopyExamples();
    const auto file = Load("brakes.stp");
    IEntityKx& run = *file->model().GetEntity(u"test_run");
    EXPECT_EQ(file->References(file->Instances(run).at(0), *run.GetAttributeByName(u"stops")).size(), 2u);
    const std::string content = DataText(*file);
    EXPECT_THAT(content, HasSubstr("500 °C"));

    SaveAs(*file, "copy.stp");
    EXPECT_EQ(DataText(*Load("copy.stp", {u"expfile=" + StringBase(folder.WidePath("brakes.exp"))})), content);
    EXPECT_NE(Load("brakes.exp")->model().FindEntity(u"load_cell"), nullptr);

    SaveAs(*file, "brakes.stp", {u"stpschema=other"});
    EXPECT_EQ(ThrownCode([&] { Load("brakes.stp"); }), cErrCodeKx::Mismatch);
}

TEST_F(StepThroughHost, AFilterNeedsNoSchemaFile)
{
    const std::string records = "#1=UINT64_VALUES((18446744073709551615));\r\n"
                                "#2=FILTER_ELEMENT(1,$,'id',0,#1,$,$,$);\r\n#3=FILTER('Test',(#2));\r\n";
    folder.Write("query.tsf", "ISO-10303-21;\nHEADER;\nFILE_SCHEMA(('FILTER11'));\nENDSEC;\nDATA;\n" + records +
                                  "ENDSEC;\nEND-ISO-10303-21;");
    SaveAs(*Load("query.tsf"), "copy.tsf");
    EXPECT_THAT(folder.Read("copy.tsf"), HasSubstr("(('FILTER11'));\r\nENDSEC;\r\nDATA;\r\n" + records));
}

} // namespace
} // namespace test
