#include "HostTest.h"
#include "host/HandOver.h"

namespace test {
namespace {

using testing::HasSubstr;
using testing::Not;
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

/// A host that starts new files from a physical file hands its model over to a driver for each.
class StepHandOver : public HostTest {
protected:
    static constexpr const char* kCopies[] = {"copy.stp", "copy.atf", "copy.atfx"};

    /// A physical file whose DATA section holds `records`, beside its schema.
    void WriteFile(const std::string& schema, const std::string& header, const std::string& records) const
    {
        folder.Write("s.exp", "SCHEMA s;\n" + schema + "END_SCHEMA;\n");
        folder.Write("s.stp", "ISO-10303-21;\nHEADER;\n" + header + "ENDSEC;\nDATA;\n" + records +
                                  "ENDSEC;\nEND-ISO-10303-21;\n");
        // A saved copy is read with the same schema, and the instance attributes that the host's model gives every
        // element right below the base model.
        std::string described = schema;
        for (size_t at = described.find("ENTITY "); at != std::string::npos; at = described.find("ENTITY ", at + 1)) {
            const size_t end = described.find(';', at);
            if (described.substr(at, end - at).find("SUBTYPE") == std::string::npos)
                described.insert(end + 1, " instance_attributes : OPTIONAL STRING;");
        }
        folder.Write("copy.exp", "SCHEMA s;\n" + described + "END_SCHEMA;\n");
    }

    /// Hands the source's model over to a driver on `name`, copies the instances, and saves.
    void SaveHandedOver(DataFile& source, std::string_view name) const
    {
        const auto copy = Open(name, {u"stpschema=s"});
        copy->Call(&Plugin::SaveModel, &source.model(), nullptr, SaveMode::TakeModel);
        CopyInstances(source, *copy);
        copy->Save();
    }
};

TEST_F(StepHandOver, KeepsEachValueOfAnElementOfSeveralSupertypesWithItsAttribute)
{
    const auto schemaReferringTo = [](const std::string& target) {
        return "ENTITY a; tag0 : STRING; END_ENTITY;\n"
               "ENTITY b SUBTYPE OF (a); x : INTEGER; END_ENTITY;\n"
               "ENTITY c SUBTYPE OF (a); y : STRING; END_ENTITY;\n"
               "ENTITY d SUBTYPE OF (b, c); z : REAL; END_ENTITY;\n"
               "ENTITY e; r : " +
               target + "; END_ENTITY;\n";
    };
    const std::string records = "#1=D('d1',5,'six',2.5);\n#2=E(#1);\n";
    const std::string values[] = {R"("tag0":["d1"])", R"("x":[5])", R"("y":["six"])", R"("z":[2.5])",
                                  R"("r":[{"entity":"d")"};
    // The host's model gives the element its first supertype, whose attributes come first in its records.
    for (const char* target : {"a", "b"}) {
        SCOPED_TRACE(target);
        WriteFile(schemaReferringTo(target), "FILE_SCHEMA(('s'));\n", records);
        const auto source = Load("s.stp");
        for (const char* name : kCopies) {
            SaveHandedOver(*source, name);
            if (std::string_view(name).ends_with(".stp")) {
                EXPECT_THAT(folder.Read(name), HasSubstr("=D($,'d1',5,'six',2.5);\r\n#2=E($,#1);"));
            }
            const std::string dump = DumpText(*Load(name));
            for (const std::string& value : values)
                EXPECT_THAT(dump, HasSubstr(value)) << name;
        }
    }
    // There it is no "c": the load says so, and the copy of the reference is refused.
    WriteFile(schemaReferringTo("c"), "FILE_SCHEMA(('s'));\n", records);
    const auto source = Load("s.stp", {u"logfile=" + StringBase(folder.WidePath("load.log"))});
    EXPECT_THAT(LogText(folder, "load.log"), HasSubstr(R"("b", so it is no "c", to which "e.r" refers.)"));
    const auto copy = Open("copy.stp");
    copy->Call(&Plugin::SaveModel, &source->model(), nullptr, SaveMode::TakeModel);
    EXPECT_EQ(ThrownCode([&] { CopyInstances(*source, *copy); }), cErrCodeKx::InvalidObject);
}

TEST_F(StepHandOver, KeepsEachValueBelowAnElementOfThreeSupertypes)
{
    // The second supertype stands on nothing, and "f" lies below the element of several.
    WriteFile("ENTITY a; tag0 : STRING; END_ENTITY;\n"
              "ENTITY b SUBTYPE OF (a); x : INTEGER; END_ENTITY;\n"
              "ENTITY c SUBTYPE OF (a); y : STRING; END_ENTITY;\n"
              "ENTITY k; w : REAL; END_ENTITY;\n"
              "ENTITY d SUBTYPE OF (b, k, c); z : REAL; END_ENTITY;\n"
              "ENTITY f SUBTYPE OF (d); q : INTEGER; END_ENTITY;\n"
              "ENTITY e; r : b; rs : LIST [0:?] OF a; END_ENTITY;\n",
              "FILE_SCHEMA(('s'));\n",
              "#1=D('d1',5,1.5,'six',2.5);\n#2=F('f1',6,2.5,'sev',3.5,9);\n#3=E(#2,(#1,#2));\n");
    const auto source = Load("s.stp");
    for (const char* name : kCopies) {
        SaveHandedOver(*source, name);
        if (std::string_view(name).ends_with(".stp")) {
            EXPECT_THAT(
                folder.Read(name),
                HasSubstr("=D($,'d1',5,1.5,'six',2.5);\r\n#2=F($,'f1',6,2.5,'sev',3.5,9);\r\n#3=E($,#2,(#1,#2));"));
        }
        const std::string dump = DumpText(*Load(name));
        // A saved copy may give the first supertype an id, after its own attribute.
        for (const char* values : {R"("tag0":["d1"])", R"("x":[5],"w":[1.5],"y":["six"],"z":[2.5])", R"("tag0":["f1"])",
                                   R"("x":[6],"w":[2.5],"y":["sev"],"z":[3.5],"q":[9])",
                                   R"("r":[{"entity":"f","id":2}],"rs":[{"entity":"d","id":2},{"entity":"f","id":2}])"})
            EXPECT_THAT(dump, HasSubstr(values)) << name;
    }
}

TEST_F(StepHandOver, KeepsAReferenceToAnElementWhoseFirstSupertypeBringsNoAttributes)
{
    // The element keeps "q", which brings the attributes and which the reference is typed to.
    WriteFile("ENTITY p; END_ENTITY;\nENTITY q; m : INTEGER; n : STRING; END_ENTITY;\n"
              "ENTITY d SUBTYPE OF (p, q); z : INTEGER; END_ENTITY;\nENTITY e; r : q; END_ENTITY;\n",
              "FILE_SCHEMA(('s'));\n", "#1=D(1,'one',2);\n#2=E(#1);\n");
    const auto source = Load("s.stp");
    for (const char* name : kCopies) {
        SaveHandedOver(*source, name);
        const std::string dump = DumpText(*Load(name));
        // A saved copy may give the kept supertype an id, after its own attributes.
        EXPECT_THAT(dump, HasSubstr(R"("m":[1],"n":["one"],)")) << name;
        EXPECT_THAT(dump, HasSubstr(R"("z":[2]})")) << name;
        EXPECT_THAT(dump, HasSubstr(R"("r":[{"entity":"d")")) << name;
    }
}

TEST_F(StepHandOver, SavesTheHeaderOnlyAsTheHeader)
{
    const char* headers[] = {
        "FILE_SCHEMA(('s'));\n",
        "FILE_DESCRIPTION(('run'),'2;1');\nFILE_NAME('run','now',('me'),('lab'),'1','sys','');\nFILE_SCHEMA(('s'));\n",
    };
    for (const char* header : headers) {
        SCOPED_TRACE(header);
        WriteFile("ENTITY a; n : INTEGER; END_ENTITY;\n", header, "#1=A(7);\n");
        const auto source = Load("s.stp");
        for (const char* name : kCopies) {
            SaveHandedOver(*source, name);
            // A physical file names the header's records before its DATA section.
            const std::string text = folder.Read(name);
            const size_t data = std::string_view(name).ends_with(".stp") ? text.find("DATA;") : 0;
            EXPECT_THAT(text.substr(data), Not(HasSubstr("FILE_"))) << name;
            EXPECT_THAT(DumpText(*Load(name)), HasSubstr(R"("n":[7])")) << name;
        }
    }
}

TEST_F(StepHandOver, KeepsAnEntityOfTheSchemaNamedLikeAHeaderRecord)
{
    WriteFile("ENTITY file_description; description : LIST [1:?] OF STRING; implementation_level : STRING; "
              "END_ENTITY;\nENTITY a; n : INTEGER; END_ENTITY;\n",
              "FILE_SCHEMA(('s'));\n", "#1=A(7);\n#2=FILE_DESCRIPTION(('x'),'1');\n");
    const auto source = Load("s.stp");
    for (const char* name : kCopies) {
        SaveHandedOver(*source, name);
        const std::string text = folder.Read(name);
        if (std::string_view(name).ends_with(".stp")) {
            const std::string data = text.substr(text.find("DATA;"));
            EXPECT_THAT(data, HasSubstr("=FILE_DESCRIPTION($,('x'),'1');"));
            EXPECT_THAT(data, Not(HasSubstr("FILE_SCHEMA")));
        }
        const std::string dump = DumpText(*Load(name));
        EXPECT_THAT(dump, HasSubstr(R"("description":["x"],"implementation_level":["1"])")) << name;
        EXPECT_THAT(dump, HasSubstr(R"("n":[7])")) << name;
    }
}

} // namespace
} // namespace test
