#include "host/HostTest.h"

namespace test {
namespace {

using namespace testing;

/// The first test's id is no number, though the base model reads ids as numbers.
constexpr std::string_view kTextualIds = R"(ATF_FILE V1.4;
APPLELEM Test, BASETYPE AoTest
  APPLATTR Id,   BASEATTR id, DATATYPE DT_STRING;
  APPLATTR Name, BASEATTR name, DATATYPE DT_STRING;
ENDAPPLELEM;
APPLELEM Measurement, BASETYPE AoMeasurement
  APPLATTR Id,   BASEATTR id, DATATYPE DT_LONGLONG;
  APPLATTR Name, BASEATTR name, DATATYPE DT_STRING;
  APPLATTR Test, BASEATTR test, REF_TO Test;
ENDAPPLELEM;
INSTELEM Test Id = "first"; Name = "unreadable id"; ENDINSTELEM;
INSTELEM Test Id = "2"; Name = "readable id"; ENDINSTELEM;
INSTELEM Measurement Id = 1; Name = "after the failure"; ENDINSTELEM;
ATF_END;
)";

class DumpTest : public HostTest {};

TEST_F(DumpTest, GoesOnPastAValueThatCannotBeRead)
{
    folder.Write("ids.atf", kTextualIds);
    const ShellResult result = Tavhost("dump ids.atf");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_THAT(result.output, HasSubstr("{\"entity\":\"Test\",\"id\":2,\"values\":{\"Name\":[\"unreadable id\"]}}\n"));
    EXPECT_THAT(result.output, HasSubstr("\"Id\":[2],\"Name\":[\"readable id\"]"));
    EXPECT_THAT(result.output, HasSubstr("\"Name\":[\"after the failure\"]"));
    EXPECT_THAT(
        result.errors,
        HasSubstr("tavhost: ids.atf: Test, id 2, attribute Id: status 20 (a value does not fit its data type)\n"));

    // A caller that asks for no report still learns of the failure, after the rest.
    const auto file = Load("ids.atf");
    std::string text;
    EXPECT_EQ(ThrownCode([&] { Dump(*file, [&](std::string_view piece) { text += piece; }); }),
              cErrCodeKx::WrongDataType);
    EXPECT_THAT(text, HasSubstr("after the failure"));
}

TEST_F(DumpTest, PointsAtTheLogsAfterWhatCannotBeRead)
{
    folder.Write("ids.atf", kTextualIds);
    const std::pair<const char*, const char*> cases[] = {
        {"", "  log: ids.atf.log\n"},
        {"logfile=run.log", "  log: run.log\n  log: run.log.readerlog\n"},
        {"logfile=", ""},
    };
    constexpr std::string_view kReport =
        "tavhost: ids.atf: Test, id 2, attribute Id: status 20 (a value does not fit its data type)\n";
    for (const auto& [option, logs] : cases) {
        const ShellResult result = Tavhost("dump ids.atf " + std::string(option));
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_THAT(result.errors, HasSubstr(std::string(kReport) + logs)) << option;
        if (!*logs) {
            EXPECT_THAT(result.errors, Not(HasSubstr("  log: ")));
        }
    }
}

TEST_F(DumpTest, EndsAnAttributeWhereItsValuesCanNoLongerBeRead)
{
    // More numbers than one page holds, then one that is none.
    std::string values;
    for (int i = 0; i < 5000; ++i)
        values += "\"" + std::to_string(i) + "\", ";
    folder.Write("column.atf", "ATF_FILE V1.4;\n"
                               "APPLELEM Column, BASETYPE AoLocalColumn\n"
                               "  APPLATTR Name,       BASEATTR name, DATATYPE DT_STRING;\n"
                               "  APPLATTR Parameters, BASEATTR generation_parameters, DATATYPE DT_STRING, "
                               "CARDINALITY 0, MANY;\n"
                               "ENDAPPLELEM;\n"
                               "INSTELEM Column Name = \"c\"; Parameters = " +
                                   values + "\"x\"; ENDINSTELEM;\nATF_END;\n");
    const ShellResult result = Tavhost("dump column.atf");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_THAT(result.output, HasSubstr(",4094,4095]}}\n"));
    EXPECT_THAT(result.errors, HasSubstr("tavhost: column.atf: Column, id 2, attribute Parameters, from value 4097 on: "
                                         "status 20 (a value does not fit its data type)\n"));
}

} // namespace
} // namespace test
