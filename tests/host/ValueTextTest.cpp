#include "host/HostTest.h"

#include <filesystem>

namespace test {
namespace {

using namespace testing;

class ValueTextTest : public HostTest {
protected:
    void SetUp() override { CopyExamples(); }

    /// Loads the engine example with a time format, and answers the log and the time values.
    std::pair<std::string, std::string> LoadWithTimeFormat(const StringBase& pattern)
    {
        const std::string dump = DumpText(*Load("engine.atfx", {u"timeformat=" + pattern}));
        std::string times;
        for (const char* date : {"20260312093000", "00000101000000"})
            times += std::to_string(Count(dump, date)) + " ";
        return {LogText(folder, "engine.atfx.log"), times};
    }

    /// Loads the engine example with another text for the start of its measurement, and answers the log and the
    /// start as the dump shows it.
    std::pair<std::string, std::string> LoadBegin(const std::string& begin, const std::vector<StringBase>& options)
    {
        std::string text = folder.Read("engine.atfx");
        const std::string original = "<Begin>20260312093000</Begin>";
        folder.Write("edited.atfx", text.replace(text.find(original), original.size(), "<Begin>" + begin + "</Begin>"));
        const std::string dump = DumpText(*Load("edited.atfx", options));
        const size_t at = dump.find("\"Begin\":[\"") + 10;
        const std::string log = LogText(folder, "edited.atfx.log");
        std::filesystem::remove(folder.Path("edited.atfx.log"));
        return {log, dump.substr(at, dump.find('"', at) - at)};
    }

    static size_t Count(const std::string& text, const std::string& part)
    {
        size_t count = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++count;
        return count;
    }
};

TEST_F(ValueTextTest, ATimeFormatThatDoesNotFitIsWarnedOfForEachAttribute)
{
    const auto [log, times] = LoadWithTimeFormat(u"YYYY-MM-DD_hh:mm");
    EXPECT_EQ(log, "Warning: Attribute 'Measurement.Begin': the time format 'YYYY-MM-DD_hh:mm' cannot read "
                   "'20260312093000'\n"
                   "Warning: Attribute 'Column.Values': the time format 'YYYY-MM-DD_hh:mm' cannot read "
                   "'20260312093000'\n");
    // The values stay what the pattern makes of the texts.
    EXPECT_EQ(times, "0 6 ");
}

TEST_F(ValueTextTest, ATimeFormatThatDoesNotFitIsWarnedOfOnceForManyInstances)
{
    std::string text = folder.Read("engine.atfx");
    const std::string second =
        "<Measurement>\n      <Id>2</Id>\n      <Begin>20270101000000</Begin>\n    </Measurement>\n    ";
    text.insert(text.find("<Measurement>\n      <Id>1</Id>"), second);
    folder.Write("engine.atfx", text);
    const auto [log, times] = LoadWithTimeFormat(u"YYYY-MM-DD_hh:mm");
    EXPECT_EQ(Count(log, "Measurement.Begin"), 1u) << log;
    EXPECT_EQ(Count(log, "Warning: "), 2u) << log;
}

TEST_F(ValueTextTest, ATextThatStopsWhereAFieldStartsReadsAsTheFirstMonthOrDay)
{
    const struct {
        const char* begin;
        const char* dumped;
        bool warned;
    } cases[] = {
        {"2024", "20240101000000000000000", false},
        {"202403", "20240301000000000000000", false},
        {"2024030509", "20240305090000000000000", false},
        // A text that stops inside a field is not a start of the pattern.
        {"20240", "20240101000000000000000", true},
        {"2024031", "20240301000000000000000", true},
        {"20240005", "20240105000000000000000", true},
    };
    for (const auto& [begin, dumped, warned] : cases) {
        for (const std::vector<StringBase>& options : {std::vector<StringBase>{}, {u"timeformat=YYYYMMDDhh"}}) {
            const auto [log, read] = LoadBegin(begin, options);
            EXPECT_EQ(read, dumped) << begin;
            const std::string pattern = options.empty() ? "YYYYMMDDhhmmssffffff" : "YYYYMMDDhh";
            EXPECT_EQ(log, warned ? "Warning: Attribute 'Measurement.Begin': the time format '" + pattern +
                                        "' cannot read '" + begin + "'\n"
                                  : "")
                << begin << " " << pattern;
        }
    }
}

TEST_F(ValueTextTest, ASpanOfMoreSecondsThan32BitsHoldIsATimeThePatternCannotRead)
{
    // 24,855 days and 3:14:07 are 2^31 - 1 seconds.
    for (const auto& [begin, warned] : {std::pair{"24855 03:14:07", false},
                                        {"24855 03:14:08", true},
                                        {"24856 00:00:00", true},
                                        {"20260312093000", true}}) {
        const auto [log, read] = LoadBegin(begin, {u"timeformat=DD hh:mm:ss"});
        const std::string warning =
            "Warning: Attribute 'Measurement.Begin': the time format 'DD hh:mm:ss' cannot read '" + std::string(begin) +
            "'\n";
        EXPECT_EQ(Count(log, warning), warned ? 1u : 0u) << begin << "\n" << log;
    }
    // A standard time that the pattern reads as a day of the span.
    const auto [log, times] = LoadWithTimeFormat(u"DD.MM.YYYY hh:mm");
    EXPECT_EQ(log, "Warning: Attribute 'Measurement.Begin': the time format 'DD.MM.YYYY hh:mm' cannot read "
                   "'20260312093000'\n"
                   "Warning: Attribute 'Column.Values': the time format 'DD.MM.YYYY hh:mm' cannot read "
                   "'20260312093000 20260312093030'\n");
}

TEST_F(ValueTextTest, AnInstanceAttributeIsWarnedOfByItsOwnName)
{
    std::string text = folder.Read("engine.atfx");
    const std::string bench = "<inst_attr_asciistring name=\"Bench\">Cell 4</inst_attr_asciistring>";
    text.replace(text.find(bench), bench.size(),
                 bench + "<inst_attr_time name=\"Started\">20260312093000</inst_attr_time>"
                         "<inst_attr_time name=\"Stopped\">20260312100000</inst_attr_time>");
    folder.Write("engine.atfx", text);
    const auto [log, times] = LoadWithTimeFormat(u"YYYY-MM-DD_hh:mm");
    EXPECT_EQ(Count(log, "Warning: "), 4u) << log;
    EXPECT_THAT(log, HasSubstr("Warning: Attribute 'Measurement.Started': the time format 'YYYY-MM-DD_hh:mm' cannot "
                               "read '20260312093000'\n"));
    EXPECT_THAT(log, HasSubstr("'Measurement.Stopped'"));
    EXPECT_THAT(log, Not(HasSubstr("instance_attributes")));
}

TEST_F(ValueTextTest, ATimeFormatThatFitsIsNotWarnedOf)
{
    for (const char16_t* pattern : {u"YYYYMMDDhhmmss", u"YYYYMMDDhhmmssffffff"}) {
        const auto [log, times] = LoadWithTimeFormat(pattern);
        EXPECT_EQ(log, "") << Utf8(pattern);
        EXPECT_EQ(times, "2 0 ") << Utf8(pattern);
        std::filesystem::remove(folder.Path("engine.atfx.log"));
    }
}

} // namespace
} // namespace test
