/*
 * Checks how the reader takes the text apart: strings, numbers, names, comments, the frame around
 * the file and included components. Valid spellings are placed in a small element called Thing,
 * read as whole files and compared through the stored values, while broken ones must end in a
 * failing status and a fixed last line in the log. The tests of includes first write components to
 * the folder "parts", which the FILES section then declares by name. The last test calls two
 * helper functions directly, without a file.
 */
#include "atf/ReadFixture.h"
#include "atf/TokenValues.h"

#include <cmath>

namespace Kestrix::atf {
namespace {

using namespace std::string_literals;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;

class ReadSyntax : public ReadFixture {
protected:
    // Takes lists of 64-bit integers in n and of doubles in x, so one instance can try many
    // spellings.
    const std::string thing = Element("Thing", "AoAny",
                                      "APPLATTR n, DATATYPE DT_LONGLONG, CARDINALITY 0, MANY;"
                                      "APPLATTR x, DATATYPE DT_DOUBLE, CARDINALITY 0, MANY;");

    /// Declares each name as the file of that name in the folder "parts".
    static std::string Files(const std::vector<std::string>& names)
    {
        // The path is a string in the file, where a doubled backslash stands for one.
        std::string text = "FILES\n";
        for (const std::string& name : names)
            text += "COMPONENT " + name + " = \"parts\\\\" + name + "\";\n";
        return text + "ENDFILES;\n";
    }
};

TEST_F(ReadSyntax, Strings)
{
    const std::string lengthy(100'000, 'x');
    // Pairs the literal with its text in Windows-1252. A doubled quote and `\"` both give one
    // quote, a line break is dropped, and an unknown escape such as `\n` or `\<zz>` keeps its
    // backslash. `\0XE9` is one character, while 0x41 without a backslash stays as written.
    const std::pair<std::string, std::string> cases[] = {
        {R"("")", ""},
        {R"("a""b\"c")", R"(a"b"c)"},
        {R"("\"\"|""""")", R"(""|"")"},
        {"\"two\r\nlines\"", "twolines"},
        {R"("c:\new\\")", R"(c:\new\)"},
        {R"("\<Ae>\<sp>\<zz>\0XE9\0x41")", "\xC4 \\<zz>\xE9\\0x41"},
        {R"("\\<ue> /* kept */")", R"(\<ue> /* kept */)"},
        {"\"\\\t\\\x01\\\0\x80\""s, "\t\x01\0\x80"s},
        {'"' + lengthy + '"', lengthy},
        {"'\xE4'", "\xE4"},
    };
    for (const auto& [literal, text] : cases) {
        ASSERT_TRUE(ReadsCleanly(thing + Instance("Thing", "Name = " + literal + ";"))) << literal;
        EXPECT_EQ(Text(Record(u"Thing"), u"name"), text);
    }
}

TEST_F(ReadSyntax, Numbers)
{
    ASSERT_EQ(
        Read(thing + Instance("Thing",
                              "n = -7 +8, 0x1E5, 0xFFFFFFFFFFFFFFFF, 99999999999999999999, 'A' '0x41' '\\0x41' '\xE4';"
                              "x = 1., -.5, 1.5D3, 2e-1, 0x1E+5, 1.5E0x10, -Infinity, INFINITY, +NAN, NaN;")),
        cErrCodeKx::Ok);
    EXPECT_THAT(log, HasSubstr("Attribute Thing.n: the integer 99999999999999999999 lies beyond 64 bits."));
    // Blanks separate values as well as commas do. The hexadecimal number with all 64 bits set is
    // -1, the number beyond 64 bits is held at the maximum and logged, and the byte E4 counts as
    // signed: 228 - 256 = -28.
    EXPECT_THAT(Values<int64_t>(Record(u"Thing"), u"n"), ElementsAre(-7, 8, 0x1E5, -1, INT64_MAX, 65, 65, 65, -28));
    // A double ends where its decimal spelling does: 0x1E+5 gives 0 and 1.5E0x10 gives 1.5. `+NAN`
    // becomes the store's undefined value, whereas NaN stays a NaN.
    EXPECT_THAT(Values<double>(Record(u"Thing"), u"x"),
                ElementsAre(1.0, -0.5, 1500.0, 0.2, 0.0, 1.5, -HUGE_VAL, HUGE_VAL, model->UndefinedDouble(),
                            testing::Optional(testing::IsNan())));
}

TEST_F(ReadSyntax, NamesAndLists)
{
    // The first rows try escapes in names; the last ones begin like a keyword or number and must
    // still be read as one whole name.
    const std::pair<std::string, WideView> names[] = {
        {R"(Test\<ue>bung)", u"Testübung"},
        {R"(a\-b\ c)", u"a-b c"},
        {R"(a\b)", u"a\\b"},
        {R"(a\<b\>)", u"a<b>"},
        {"NaNa", u"NaNa"},
        {"APPLELEMS", u"APPLELEMS"},
        {"ATF_FILENAME", u"ATF_FILENAME"},
        {"V1", u"V1"},
    };
    for (const auto& [written, name] : names) {
        ASSERT_TRUE(ReadsCleanly(Element(written, "AoAny") + Instance(written, "Id = 1;"))) << written;
        EXPECT_EQ(Record(name).GetEntity().GetInternalName().view(), name);
    }
    EXPECT_EQ(AtfBracketBody("[ a , b\\-c ]"), "a , b-c");
    // Text in brackets adds no value, so n keeps only the 1. The `]` inside the comment must not
    // close the bracket.
    EXPECT_TRUE(ReadsCleanly(thing + Instance("Thing", "n = [a /* ] */ ,b] 1, [m//s];\n x = [c];")));
    EXPECT_THAT(Values<int64_t>(Record(u"Thing"), u"n"), ElementsAre(1));
}

TEST_F(ReadSyntax, ACommentEndsAtItsFirstClose)
{
    // If the first comment ran on to the last close, `n = 1` would vanish with it. The line
    // comment hides only the 2, so the list goes on with 3 on the next line.
    ASSERT_TRUE(ReadsCleanly(thing + Instance("Thing", "/** a **/ n = 1 // 2\n 3; /* b */ Id = 4;")));
    EXPECT_THAT(Values<int64_t>(Record(u"Thing"), u"n"), ElementsAre(1, 3));
}

TEST_F(ReadSyntax, TextAroundTheFrameGoesToTheStandardOutput)
{
    // The first FILES is hidden by a comment. The second, after the end of the frame, stops the
    // reading, so " rest " is printed and "unread" is not.
    EXPECT_EQ(ReadFile("note // FILES\nATF_FILE V1.4.1 ;" + thing + "ATF_END ; rest FILES unread"), cErrCodeKx::Ok);
    EXPECT_EQ(traces, "noteloe=-1.\nonly metadata read.\n rest ");
    EXPECT_THAT(log, testing::StartsWith(" // FILES\nATF_FILE V1.4.1 ;APPLELEM Thing"));
    EXPECT_THAT(log, testing::ContainsRegex("successfully.\n [0-9.]{7} Ganzer File \nStatus=0\n$"));

    // Outside a comment, FILES ahead of the frame is an error.
    EXPECT_EQ(ReadFile("FILES ATF_FILE V1.4;" + thing + "ATF_END;"), cErrCodeKx::Failed);
    EXPECT_EQ(ReadFile("ATF_FILE V1.4; ?"), cErrCodeKx::Failed);
    EXPECT_EQ(traces, "TokSon(?)\n----->parse error\n");
}

TEST_F(ReadSyntax, SyntaxErrorsFailTheRead)
{
    // Some cases differ from valid text by one detail: a bare tab in a string fails, for instance,
    // while a tab after a backslash is accepted.
    const std::string bodies[] = {
        "",
        "APPLELEM A, BASETYPE AoAny ENDAPPLELEM;",
        Element("A", "AoAny", "APPLATTR a, BASEATTR version, CARDINALITY 0,1;"),
        Element("A", "AoAny", "APPLATTR a, DATATYPE DT_LONG CARDINALITY 0 1;"),
        Files({"a"}) + thing,
        thing + Instance("Thing", ""),
        thing + Instance("Thing", "n = 5,,6;"),
        thing + Instance("Thing", "n = abc;"),
        thing + Instance("Thing", "n = '\\n';"),
        thing + Instance("Thing", "Name = \"a\tb\";"),
        thing + Instance("Thing", "Name = \"open\\"),
        thing + Instance("Thing", "n = 1; /* open"),
        thing + Instance("Unknown", "n = 1;"),
        thing + Instance("aotest", "n = 1;"),
    };
    for (const std::string& body : bodies) {
        EXPECT_EQ(Read(body), cErrCodeKx::Failed) << body;
        EXPECT_THAT(log, EndsWith("\nError found on ATF-File.\nStatus=1\n")) << body;
    }
}

TEST_F(ReadSyntax, NoCutOfAFileIsAccepted)
{
    // Ends with the semicolon that closes the frame, so even the longest cut lacks something. The
    // escape, the hexadecimal number and the bracket let cuts fall inside tokens too.
    const std::string text =
        "ATF_FILE V1.4;" + thing + Instance("Thing", R"(Name = "\<ue>"; n = 0x1F '0x41' [a];)") + "ATF_END;";
    for (size_t length = 0; length < text.size(); ++length)
        ASSERT_EQ(ReadFile(text.substr(0, length)), cErrCodeKx::Failed) << length;
}

TEST_F(ReadSyntax, TheLogIsOptional)
{
    model = CreateStructure();
    // A missing file and a folder are both reported as a file that cannot be opened.
    for (const char* name : {"missing.atf", "."})
        EXPECT_EQ(ReadAtfFile(*model, folder.WidePath(name), ReadMode::Log, folder.WidePath("run.log")),
                  cErrCodeKx::CannotOpenFile);
    const std::string text = "ATF_FILE V1.4;" + thing + "ATF_END;";
    EXPECT_EQ(ReadFile(text, ReadMode::LinkHierarchy), cErrCodeKx::Ok);
    // Shows that neither the failed opens nor the mode without a log left a log file behind.
    EXPECT_THAT(folder.List(), ElementsAre("run.atf"));
    // The folder "no" does not exist, so the log cannot be created, and the read succeeds without
    // it.
    EXPECT_EQ(ReadAtfFile(*CreateStructure(), folder.WidePath("run.atf"), ReadMode::Log, folder.WidePath("no/log")),
              cErrCodeKx::Ok);
}

TEST_F(ReadSyntax, IncludesAreSplicedIn)
{
    folder.Write("parts/elements", "\r\n// The model\r\n" + thing);
    // The first semicolon belongs to the include, so the assignment to x needs a second one.
    // Spliced in, the list for n reads 1, 2, 3.
    folder.Write("parts/things", Instance("Thing", "n = INCLUDE numbers; , 3; x = INCLUDE numbers;;"));
    folder.Write("parts/numbers", "1,2\n");
    ASSERT_TRUE(
        ReadsCleanly(Files({"elements", "things", "numbers"}) + "INCLUDE elements; INCLUDE things;INCLUDE things;"));
    // The second record comes from including "things" twice, which is allowed as long as the
    // includes are not nested in each other.
    EXPECT_THAT(Values<int64_t>(Record(u"Thing", 2), u"n"), ElementsAre(1, 2, 3));
    EXPECT_THAT(Values<double>(Record(u"Thing", 2), u"x"), ElementsAre(1.0, 2.0));
}

TEST_F(ReadSyntax, ARefusedIncludeIsAnErrorThatTheReadSurvives)
{
    std::vector<std::string> names = {"absent", "loop", "link"};
    const std::string one = Instance("Thing", "Id = 1;");
    // Each component adds one instance and includes the next. Ten levels are read and the eleventh
    // is refused, which with the instance after the include makes 11.
    for (int level = 1; level <= 11; ++level) {
        names.push_back("d" + std::to_string(level));
        folder.Write("parts/" + names.back(), one + "INCLUDE d" + std::to_string(level + 1) + ";");
    }
    folder.Write("parts/loop", one + "INCLUDE link;");
    // The link leads back to "loop" under another name, so the recursion has to be noticed by the
    // file and not by the component's name.
    folder.Link("parts/link", "loop");

    const std::tuple<std::string, std::string, size_t> cases[] = {
        {"absent", "absent: Component to be included not found.\n", 1},
        {"LOOP", "LOOP: Component to be included not found.\n", 1},
        {"loop", "ERROR: recursive include!!\n", 2},
        {"d1", "\nIncludes nested too deeply!\n", 11},
    };
    for (const auto& [name, message, instances] : cases) {
        EXPECT_EQ(Read(Files(names) + thing + "INCLUDE " + name + ";" + one), cErrCodeKx::Ok);
        EXPECT_THAT(log, testing::AllOf(HasSubstr(message), HasSubstr("Non-fatal errors found")));
        EXPECT_EQ(Entity(u"Thing").instances().size(), instances) << name;
    }
}

TEST_F(ReadSyntax, IncludesThatMultiplyEndInAStatus)
{
    std::vector<std::string> names;
    for (int level = 0; level < 10; ++level) {
        names.push_back("d" + std::to_string(level));
        std::string text;
        // Nine levels include the next one 20 times each, which would open the last one 20^9
        // times, about 5 * 10^11. The nesting stays within ten levels, so only a limit on the
        // number of includes can end this.
        for (int copy = 0; level < 9 && copy < 20; ++copy)
            text += "INCLUDE d" + std::to_string(level + 1) + ";";
        folder.Write("parts/" + names.back(), text);
    }
    EXPECT_EQ(Read(Files(names) + thing + "INCLUDE d0;" + Instance("Thing", "Id = 1;")), cErrCodeKx::Failed);
    EXPECT_THAT(log, EndsWith("Too many includes!\nStatus=1\n"));
}

TEST(TokenValues, StrippingAndNarrowing)
{
    // Three quotes in a row leave one, and the line break is dropped.
    EXPECT_EQ(AtfStripQuotes("\"a\"\"\"b\nc\""), "a\"bc");
    EXPECT_EQ(AtfStripQuotes("\""), "");
    char buffer[3];
    // Only the low byte of U+0141 is kept, 0x41 or "A". The call returns 3, while the buffer of
    // three holds two characters and the terminator.
    EXPECT_EQ(CopyWideToNarrow(u"\u0141bc", buffer, sizeof buffer), 3);
    EXPECT_STREQ(buffer, "Ab");
}

} // namespace
} // namespace Kestrix::atf
