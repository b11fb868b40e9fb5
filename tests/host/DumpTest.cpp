/*
 * Feeds tavhost and the Dump function two ATF documents, one with an attribute that cannot be read
 * and one with a column longer than a page, and checks what still comes out. The same document
 * goes through both ways: the program answers with exit code and error text, the function with an
 * exception or, if given a second callback, with calls to it and a count. In all cases the output
 * before and after the unreadable place has to survive.
 */
#include "host/Allocator.h"
#include "host/HostTest.h"

namespace test {
namespace {

using namespace testing;

/// The first measurement's test is a number, though the base model makes it a relation.
constexpr std::string_view kNumberedTest = R"(ATF_FILE V1.4;
APPLELEM Measurement, BASETYPE AoMeasurement
  APPLATTR Id,   BASEATTR id, DATATYPE DT_LONGLONG;
  APPLATTR Name, BASEATTR name, DATATYPE DT_STRING;
  APPLATTR Test, BASEATTR test, DATATYPE DT_LONG;
ENDAPPLELEM;
APPLELEM Test, BASETYPE AoTest
  APPLATTR Id,   BASEATTR id, DATATYPE DT_LONGLONG;
  APPLATTR Name, BASEATTR name, DATATYPE DT_STRING;
ENDAPPLELEM;
INSTELEM Measurement Id = 1; Name = "unreadable test"; Test = 1; ENDINSTELEM;
INSTELEM Measurement Id = 2; Name = "readable"; ENDINSTELEM;
INSTELEM Test Id = 1; Name = "after the failure"; ENDINSTELEM;
ATF_END;
)";

class DumpTest : public HostTest {};

TEST_F(DumpTest, GoesOnPastAValueThatCannotBeRead)
{
    // The number beside the entity is not the attribute Id: the expected line has id 2 while Id
    // holds 1. The object closes right after Name, so the unreadable Test leaves no key behind.
    folder.Write("ids.atf", kNumberedTest);
    const ShellResult result = Tavhost("dump ids.atf");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_THAT(
        result.output,
        HasSubstr("{\"entity\":\"Measurement\",\"id\":2,\"values\":{\"Id\":[1],\"Name\":[\"unreadable test\"]}}\n"));
    EXPECT_THAT(result.output, HasSubstr("\"Id\":[2],\"Name\":[\"readable\"]"));
    EXPECT_THAT(result.output, HasSubstr("\"Name\":[\"after the failure\"]"));
    EXPECT_THAT(result.errors, HasSubstr("tavhost: ids.atf: Measurement, id 2, attribute Test: status 1 (the operation "
                                         "is not supported)\n"));

    // A caller that asks for no report still learns of the failure, after the rest.
    const auto file = Load("ids.atf");
    std::string text;
    // The text is gathered outside the call, so it outlives the exception and shows that the last
    // instance was written before the throw.
    EXPECT_EQ(ThrownCode([&] { Dump(*file, [&](std::string_view piece) { text += piece; }); }),
              cErrCodeKx::NotSupported);
    EXPECT_THAT(text, HasSubstr("after the failure"));
}

TEST_F(DumpTest, PointsAtTheLogsAfterWhatCannotBeRead)
{
    folder.Write("ids.atf", kNumberedTest);
    // Without the option the log is named after the document; a given name yields two paths, its
    // own and one with .readerlog added; an empty name yields none.
    const std::pair<const char*, const char*> cases[] = {
        {"", "  log: ids.atf.log\n"},
        {"logfile=run.log", "  log: run.log\n  log: run.log.readerlog\n"},
        {"logfile=", ""},
    };
    constexpr std::string_view kReport =
        "tavhost: ids.atf: Measurement, id 2, attribute Test: status 1 (the operation is not supported)\n";
    for (const auto& [option, logs] : cases) {
        const ShellResult result = Tavhost("dump ids.atf " + std::string(option));
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_THAT(result.errors, HasSubstr(std::string(kReport) + logs)) << option;
        // A search for an empty string succeeds in any text, so the case without logs needs this
        // check of its own.
        if (!*logs) {
            EXPECT_THAT(result.errors, Not(HasSubstr("  log: ")));
        }
    }
}

TEST_F(DumpTest, EndsAnAttributeWhereItsValuesCanNoLongerBeRead)
{
    // More numbers than one page holds, then one that is none, which the base model's type reads as 0.
    std::string values;
    // The numbers 0 to 4999 and the closing "x" make 5001 values. The first page ends with 4095,
    // the 4096th value.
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
    EXPECT_EQ(result.exitCode, 0);
    // This piece spans the border between two pages, so a value lost or repeated there would break
    // it.
    EXPECT_THAT(result.output, HasSubstr(",4095,4096,"));
    EXPECT_THAT(result.output, HasSubstr(",4999,0]}}\n"));

    // The second page finds the host out of memory.
    const auto file = Load("column.atf");
    std::string text;
    std::vector<std::pair<std::string, cErrCodeKx>> problems;
    const auto out = [&](std::string_view piece) {
        text += piece;
        // The piece ending in 4095 closes the first page, so the allocation that fails is one made
        // for the second.
        if (piece.ends_with(",4095"))
            FailAllocation(1);
    };
    const auto problem = [&](WideView where, const ToIntMsgKx& status) {
        problems.emplace_back(ov::platform::ToUtf8(where), status.GetCode());
    };
    // With a callback for problems, Dump returns their number instead of throwing. The report
    // counts values from 1, so the number 4096, the first one missing, is value 4097.
    EXPECT_EQ(Dump(*file, out, problem), 1u);
    EXPECT_THAT(text, HasSubstr(",4094,4095]}}\n"));
    EXPECT_THAT(problems,
                ElementsAre(Pair("Column, id 2, attribute Parameters, from value 4097 on", cErrCodeKx::OutOfMemory)));
}

} // namespace
} // namespace test
