#include "plugin/logging/LogImp.h"

#include "support/LogText.h"

namespace Kestrix::Logging {
namespace {

using namespace std::string_literals;

class Log : public testing::Test {
protected:
    std::string Text(std::string_view name = "a.log")
    {
        log.Flush();
        return test::LogText(folder, name);
    }

    test::TempFolder folder;
    ILogImp log{folder.WidePath("a.log"), kAllLevels};
};

TEST_F(Log, AppendsUtf16BehindOneByteOrderMark)
{
    EXPECT_FALSE(folder.Exists("a.log"));
    log.RealStream() << "\x80\n";
    log.Close();
    ILogImp(folder.WidePath("a.log"), 0).RealStream() << u"b";
    EXPECT_EQ(folder.Read("a.log"), "\xFF\xFE\xAC\x20\n\0b\0"s);
}

TEST_F(Log, TheLevelMaskSilencesNeitherErrorsNorWarnings)
{
    log.SetLevel(~kLevelDetail);
    (log.Stream(kLevelDetail) << "dropped" << 1).PrintLine(u"%d", 2);
    log.Stream(kLevelDetail | kLevelInfo) << uint8_t{255} << ' ' << int8_t{-1} << ' ' << 0.5F << "\n";
    log.SetLevel(0);
    log.Error() << "a\n";
    log.Error(nullptr, 12) << "b\n";
    log.Warning("dir/f.cpp", 3).PrintLine(u"%s=%ld", u"c", -4);
    EXPECT_EQ(Text(), "255 -1 0.5\nERROR: a\n(12): ERROR: b\ndir/f.cpp(3): Warning: c=-4\n");
}

TEST_F(Log, CutsAFormattedLineButEndsIt)
{
    log.RealStream().PrintLine(u"%s", std::string(3000, 'x').c_str());
    EXPECT_EQ(Text(), std::string(2047, 'x') + "\n");
}

TEST_F(Log, FollowsItsPathAndStartsAfreshWhenDeleted)
{
    log.RealStream() << "one";
    log.SetLogFile(folder.WidePath("A.log"), kAllLevels);
    log.RealStream() << "two";
    log.CloseAndDelete();
    EXPECT_FALSE(folder.Exists("A.log"));
    log.RealStream() << "three";
    EXPECT_EQ(Text("a.log"), "one");
    EXPECT_EQ(Text("A.log"), "three");
}

TEST_F(Log, WritesOnlyToTheOutputsItCanAndMay)
{
    testing::internal::CaptureStdout();
    log.SetOutputMask(kToDebugger);
    log.Error();
    log.SetOutputMask(kToFile | kToConsole);
    for (const std::u16string& path : {u""s, u"D:\\temp\\STav.log"s, folder.WidePath("missing/a.log")}) {
        log.SetPath(path);
        log.RealStream() << u"ä";
        log.CloseAndDelete();
    }
    log.Flush();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "äää");
    EXPECT_THAT(folder.List(), testing::IsEmpty());
}

TEST_F(Log, CountsALineThatRepeatsTheOneBefore)
{
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"a\n", "a\n", "a\n", "b\n"}, "a\nThe line above repeats 2 more times.\nb\n"},
        // In pieces, and with a line that only begins like the one before.
        {{"ERROR: ", "x\n", "ERROR: x", "\n", "ERROR: ", "xy\n"},
         "ERROR: x\nThe line above repeats 1 more times.\nERROR: xy\n"},
        {{"a\na\n", "a\na\n"}, "a\nThe line above repeats 3 more times.\n"},
        {{"a\n", "a\n", "a"}, "a\nThe line above repeats 1 more times.\na"},
        {{"\n", "\n", "a\n", "a\n", "\n"}, "\n\na\nThe line above repeats 1 more times.\n\n"},
    };
    for (const auto& [pieces, expected] : cases) {
        for (const std::string& piece : pieces)
            log.RealStream() << piece;
        EXPECT_EQ(Text(), expected);
        log.CloseAndDelete();
    }
}

TEST_F(Log, CountsALineThatKeepsComingBackAndWritesItOnceMoreAtTheEnd)
{
    const auto times = [](int count, const std::string& text) {
        std::string all;
        for (int n = 0; n < count; ++n)
            all += text;
        return all;
    };
    const auto leftOut = [](int count, const std::string& line) {
        return "This line came " + std::to_string(count) + " more times, left out above: " + line;
    };
    constexpr int kMax = ILogOutImp::kMaxWrites;
    std::string others;
    for (int n = 0; n < kMax; ++n)
        others += "a\nx" + std::to_string(n) + "\n";
    const std::pair<std::string, std::string> cases[] = {
        {times(kMax + 3, "a\nb\n"), times(kMax, "a\nb\n") + leftOut(3, "a\n") + leftOut(3, "b\n")},
        // A run is written once with its count, and counts as one writing.
        {times(kMax + 1, "a\na\nb\n"),
         times(kMax, "a\nThe line above repeats 1 more times.\nb\n") + leftOut(2, "a\n") + leftOut(1, "b\n")},
        // What was left out stands between two lines that are the same.
        {others + "b\na\nb\n", others + "b\nb\n" + leftOut(1, "a\n")},
        {times(kMax + 1, "a\n\n") + "a", times(kMax, "a\n\n") + "\n" + leftOut(1, "a\n") + "a"},
    };
    for (const auto& [text, expected] : cases) {
        log.RealStream() << text;
        EXPECT_EQ(Text(), expected);
        log.CloseAndDelete();
    }
}

TEST_F(Log, AFlushWritesTheCountAndStartsAnew)
{
    log.RealStream() << "a\na\n";
    EXPECT_EQ(Text(), "a\nThe line above repeats 1 more times.\n");
    log.RealStream() << "a\na\n";
    EXPECT_EQ(Text(), "a\nThe line above repeats 1 more times.\na\nThe line above repeats 1 more times.\n");

    log.CloseAndDelete();
    for (int n = 0; n <= ILogOutImp::kMaxWrites; ++n)
        log.RealStream() << "b\nc\n";
    log.Flush();
    log.RealStream() << "b\n";
    EXPECT_THAT(Text(), testing::EndsWith(" more times, left out above: c\nb\n"));
}

} // namespace
} // namespace Kestrix::Logging
