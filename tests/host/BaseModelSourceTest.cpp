#include "HostTest.h"

#include <gmock/gmock.h>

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

TEST_P(BaseModelSourceTest, ADamagedSchemaFileGivesWayToTheBuiltInBaseModel)
{
    for (const char* schema : {"SCHEMA broken;\nENTITY aotest\n  name : STRING\n", "", "\x01\x02"}) {
        folder.Write(GetParam().schemaFile, schema);
        const ShellResult result = Tavhost("dump parts.atf logfile=run.log");
        EXPECT_EQ(result.exitCode, 0) << result.errors;
        EXPECT_THAT(result.output, HasSubstr(R"("Track":[{"entity":"Track")"));
        EXPECT_THAT(folder.Read("run.log.readerlog"),
                    HasSubstr(std::string(GetParam().schemaFile) + " cannot be read (status 65) and is not used."));
    }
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
