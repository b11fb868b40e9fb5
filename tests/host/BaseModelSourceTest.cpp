#include "HostTest.h"

#include <gmock/gmock.h>

#include <regex>

namespace test {
namespace {

using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

/// A column and an external component that refers to it. Up to V1.3 the base model gives the column no partner for
/// that reference, so the link has no inverse there.
std::string ComponentFile(std::string_view version)
{
    return "ATF_FILE " + std::string(version) + ";\n" + R"(
APPLELEM Track, BASETYPE AoLocalColumn
  APPLATTR Id, BASEATTR id, DATATYPE DT_LONGLONG;
  APPLATTR Name, BASEATTR name, DATATYPE DT_STRING;
ENDAPPLELEM;
APPLELEM Part, BASETYPE AoExternalComponent
  APPLATTR Id, BASEATTR id, DATATYPE DT_LONGLONG;
  APPLATTR Name, BASEATTR name, DATATYPE DT_STRING;
  APPLATTR Track, BASEATTR local_column, REF_TO Track;
ENDAPPLELEM;
INSTELEM Track Id = 1; Name = "left"; ENDINSTELEM;
INSTELEM Part Id = 1; Name = "samples"; Track = 1; ENDINSTELEM;
ATF_END;
)";
}

struct Version {
    const char* text;
    /// The base model that the reader looks for in the working folder.
    const char* schemaFile;
    bool inverseKnown;
};

void PrintTo(const Version& version, std::ostream* out)
{
    *out << version.text;
}

constexpr Version kVersions[] = {{"V1.3", "asam15.exp", false}, {"V1.4", "asam19.exp", true}};

/// A schema file's own base model, whose name maps keep no aliases: the root with an id and a name, and `elements`
/// declaring the base elements below it, which are named in `subtypes`.
std::string OwnBaseModel(const std::string& subtypes, const std::string& elements)
{
    return "SCHEMA asam;\nENTITY asam_base_entity ABSTRACT SUPERTYPE OF (ONEOF(" + subtypes +
           "));\n  name : STRING; id : INTEGER;\nEND_ENTITY;\n"
           "ENTITY name_map; entity_name : STRING; alias_names : LIST [0:?] OF STRING; base_element_name : STRING; "
           "END_ENTITY;\n" +
           elements + "END_SCHEMA;\n";
}

class BaseModelSourceTest : public HostTest, public testing::WithParamInterface<Version> {
protected:
    void SetUp() override { folder.Write("parts.atf", ComponentFile(GetParam().text)); }

    /// The reference from the component to its column, as the host reads it.
    void ExpectTheReference(DataFile& file)
    {
        IEntityKx& part = *file.model().GetEntity(u"Part");
        const std::vector<Instance> parts = file.Instances(part);
        ASSERT_EQ(parts.size(), 1u);
        const std::vector<Instance> tracks = file.References(parts[0], *part.GetAttributeByName(u"Track"));
        ASSERT_EQ(tracks.size(), 1u);
        EXPECT_EQ(tracks[0]->GetEntityName(), u"Track");
    }
};

TEST_P(BaseModelSourceTest, EveryVersionLoadsAReferenceToAColumn)
{
    ExpectTheReference(*Load("parts.atf"));
    // The driver writes its log when it goes.
    const std::string log = LogText(folder, "parts.atf.log");
    if (GetParam().inverseKnown)
        EXPECT_THAT(log, IsEmpty());
    else
        EXPECT_THAT(log, HasSubstr("Warning: The inverse of Part.Track is not copied"));
}

/// A schema file in the working folder that cannot serve as the base model.
struct SchemaFile {
    const char* what;
    /// Null for a folder of that name.
    const char* text;
    /// What the reader log says of it, after the file's name.
    const char* fallback;
    /// A symbolic link of that name stands there instead and leads here; empty for one that leads to itself.
    const char* linkTo = nullptr;
};

constexpr SchemaFile kUnusableSchemas[] = {
    {"cut short", "SCHEMA broken;\nENTITY aotest\n  name : STRING\n", " cannot be read (status 65) and is not used."},
    {"empty", "", " cannot be read (status 65) and is not used."},
    {"not text", "\x01\x02", " cannot be read (status 65) and is not used."},
    {"an item twice", "SCHEMA s; TYPE e = ENUMERATION OF (a, a); END_TYPE; END_SCHEMA;\n",
     " cannot be read (status 27) and is not used."},
    {"an enumeration twice",
     "SCHEMA s;\nTYPE e = ENUMERATION OF (a); END_TYPE;\nENTITY aotest; name : STRING; END_ENTITY;\n"
     "TYPE e = ENUMERATION OF (b); END_TYPE;\nEND_SCHEMA;\n",
     " cannot be read (status 27) and is not used."},
    {"no base model", "SCHEMA s;\nENTITY thing;\n  name : STRING;\nEND_ENTITY;\nEND_SCHEMA;\n",
     " holds no base model (asam_base_entity and name_map) and is not used."},
    {"a folder", nullptr, " cannot be read (status 62) and is not used."},
    {"a link that leads nowhere", "", " cannot be read (status 62) and is not used.", "gone"},
    {"a link to itself", "", " cannot be read (status 62) and is not used.", ""},
};

TEST_P(BaseModelSourceTest, ASchemaFileThatCannotServeLeavesTheWorkingFolderAlone)
{
    const std::string schemaFile = GetParam().schemaFile;
    constexpr std::string_view kUsersLog = "the user's own read.log\n";
    for (const SchemaFile& schema : kUnusableSchemas) {
        SCOPED_TRACE(schema.what);
        Shell("rm -rf " + schemaFile);
        if (schema.linkTo)
            folder.Link(schemaFile, *schema.linkTo ? schema.linkTo : schemaFile);
        else if (schema.text)
            folder.Write(schemaFile, schema.text);
        else
            Shell("mkdir " + schemaFile);
        folder.Write("read.log", kUsersLog);

        const ShellResult quiet = Tavhost("dump parts.atf logfile=");
        EXPECT_EQ(quiet.exitCode, 0) << quiet.errors;
        EXPECT_THAT(folder.List(), testing::UnorderedElementsAre(schemaFile, "parts.atf", "read.log"));

        const ShellResult logged = Tavhost("dump parts.atf logfile=run.log");
        EXPECT_EQ(logged.exitCode, quiet.exitCode);
        EXPECT_EQ(folder.Read("read.log"), kUsersLog);
        std::string readerLog = folder.Read("run.log.readerlog");
        std::erase(readerLog, '\r');
        // The built-in base model serves instead.
        EXPECT_THAT(logged.output, HasSubstr(R"("Track":[{"entity":"Track")"));
        EXPECT_THAT(readerLog, HasSubstr(schemaFile + schema.fallback));
        EXPECT_THAT(readerLog, Not(HasSubstr("Asam Generator not initialized.")));
        Shell("rm -f run.log*");
    }
}

TEST_P(BaseModelSourceTest, AnAtfxSaveDeclaresWhatTheReadersBaseModelHolds)
{
    // A base model whose id and name may be left out.
    folder.Write(GetParam().schemaFile, "SCHEMA asam;\nENTITY asam_base_entity ABSTRACT SUPERTYPE OF (ONEOF(aoany));\n"
                                        "  name : OPTIONAL STRING; id : OPTIONAL INTEGER;\nEND_ENTITY;\n"
                                        "ENTITY name_map; entity_name : STRING; alias_names : LIST [0:?] OF STRING; "
                                        "base_element_name : STRING; END_ENTITY;\n"
                                        "ENTITY aoany SUBTYPE OF (asam_base_entity); END_ENTITY;\nEND_SCHEMA;\n");
    folder.Write("thing.atf", "ATF_FILE " + std::string(GetParam().text) +
                                  ";\nAPPLELEM Thing, BASETYPE AoAny APPLATTR Id, BASEATTR id; "
                                  "APPLATTR Name, BASEATTR name; ENDAPPLELEM;\n"
                                  "INSTELEM Thing Id = 1; Name = \"n\"; ENDINSTELEM;\nATF_END;\n");
    ASSERT_EQ(Tavhost("convert thing.atf saved.atfx").exitCode, 0);
    ASSERT_EQ(Tavhost("convert saved.atfx again.atfx").exitCode, 0);
    const std::regex time("<export_date_time>\\d+<");
    EXPECT_EQ(std::regex_replace(folder.Read("again.atfx"), time, ""),
              std::regex_replace(folder.Read("saved.atfx"), time, ""));
    EXPECT_THAT(folder.Read("saved.atfx"), HasSubstr("<obligatory>true</obligatory>"));
}

TEST_P(BaseModelSourceTest, WhereTheBaseModelKeepsNoAliasesAnAtfSaveAssignsByTheHeldNames)
{
    // Its name maps hold no attribute names, so an instance finds an attribute only by the name it is held under.
    // A save is of the latest version, whose schema file its reload reads.
    const std::string schema =
        OwnBaseModel("aoany", "ENTITY aoany SUBTYPE OF (asam_base_entity); parent : OPTIONAL aoany; "
                              "children : SET [0:?] OF aoany; END_ENTITY;\n");
    for (const Version& version : kVersions)
        folder.Write(version.schemaFile, schema);
    folder.Write("thing.atf", "ATF_FILE " + std::string(GetParam().text) +
                                  ";\nAPPLELEM Thing, BASETYPE AoAny APPLATTR Key, BASEATTR id, DATATYPE DT_LONGLONG; "
                                  "APPLATTR Up, BASEATTR parent; ENDAPPLELEM;\n"
                                  "INSTELEM Thing id = 7; parent = 7; ENDINSTELEM;\nATF_END;\n");
    const ShellResult first = Tavhost("dump thing.atf logfile=first.log");
    ASSERT_EQ(first.exitCode, 0) << first.errors;
    EXPECT_THAT(first.output, HasSubstr(R"("id":[7],"parent":[{"entity":"Thing","id":2}])"));
    ASSERT_EQ(Tavhost("convert thing.atf saved.atf").exitCode, 0);
    const ShellResult reload = Tavhost("dump saved.atf logfile=reload.log");
    EXPECT_EQ(reload.output, first.output) << folder.Read("saved.atf");
    EXPECT_THAT(folder.Read("reload.log.readerlog"), Not(HasSubstr("***")));
}

TEST_P(BaseModelSourceTest, ABaseRelationIsHeldToTheTargetThatTheBuiltInBaseModelGivesIt)
{
    // Its test lists any element as a child, and its name maps keep no aliases. A reader of the saved document knows
    // only the built-in base model, whose test lists sub-tests.
    folder.Write(GetParam().schemaFile,
                 OwnBaseModel("aoany, aotest",
                              "ENTITY aoany SUBTYPE OF (asam_base_entity); END_ENTITY;\n"
                              "ENTITY aotest SUBTYPE OF (asam_base_entity); children : SET [0:?] OF aoany; "
                              "END_ENTITY;\n"));
    folder.Write("run.atf", "ATF_FILE " + std::string(GetParam().text) +
                                ";\nAPPLELEM Run, BASETYPE AoTest APPLATTR Id, BASEATTR id; "
                                "APPLATTR Kids, BASEATTR children; ENDAPPLELEM;\n"
                                "INSTELEM Run Id = 1; ENDINSTELEM;\nATF_END;\n");
    ASSERT_EQ(Tavhost("dump run.atf logfile=run.log").exitCode, 0);
    EXPECT_THAT(folder.Read("run.log.readerlog"), HasSubstr(" : aoany is not derived from aosubtest ***"));
}

TEST_P(BaseModelSourceTest, AbsentSchemaFileIsNotMentioned)
{
    EXPECT_EQ(Tavhost("dump parts.atf logfile=run.log").exitCode, 0);
    EXPECT_THAT(folder.Read("run.log.readerlog"), Not(HasSubstr(GetParam().schemaFile)));
}

INSTANTIATE_TEST_SUITE_P(, BaseModelSourceTest, testing::ValuesIn(kVersions),
                         [](const auto& info) { return std::string(info.param.schemaFile).substr(0, 6); });

/// A host may remove one side of an inverse pair; the other still names it.
using HostModelTest = HostTest;

TEST_F(HostModelTest, WithoutAnInversePartnerIsTaken)
{
    auto file = Open("new.atfx");
    IModelKx& model = file->model();
    model.SetBaseModel(u"ASAM", u"29");
    IEntityKx& run = *model.CreateEntity(u"Run", u"aomeasurement", DeriveMode::FromBaseModel);
    IEntityKx& channel = *model.CreateEntity(u"Channel", u"aomeasurementquantity", DeriveMode::FromBaseModel);
    run.CreateRelationTo(u"Channels", u"measurement_quantities", &channel)
        ->SetInverse(channel.CreateRelationTo(u"Run", u"measurement", &run));
    channel.RemoveAttribute(u"measurement");

    ASSERT_NO_THROW(file->HandOverModel());
    {
        const Instance created = file->Create(run);
        EXPECT_EQ(file->CountValues(created, *run.GetAttributeByName(u"Channels")), 0u);
    }
    file.reset();
    EXPECT_THAT(LogText(folder, "new.atfx.log"), HasSubstr("Warning: The inverse of Run.Channels is not copied"));
}

} // namespace
} // namespace test
