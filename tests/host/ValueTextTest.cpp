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
