/*
 * Checks that what a save writes is read back as the same model, and that saving the result gives
 * the same text. A test fills the store from a text, at times alters it in ways a text could not,
 * saves it to a file in the test's folder, and loads that file into a store that takes the place
 * of the old one. Comparing a save with a save of its reload shows where writer and reader
 * disagree on order, names or defaults; the date stamps are cut out for this. The spelling
 * functions are tested without a store.
 */
#include "ReadFixture.h"

#include "atf/AtfWriter.h"
#include "atf/Spelling.h"
#include "plugin/hosttypes/Status.h"

#include <cmath>
#include <regex>

namespace Kestrix::atf {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

constexpr auto kNone = std::nullopt;
constexpr WriteOptions kWithComponents{.componentMode = ComponentMode::Components};

// Model, log and folder are shared with the base fixture. Read and Reload replace the model, and a
// save may alter it, as the test of implicit values shows, so a Write after a Reload gives the
// text of the reloaded model.
class WriteTest : public ReadFixture {
protected:
    cErrCodeKx TryToWrite(const WriteOptions& options = {}, std::string_view name = "out.atf")
    {
        return WriteAtfFile(*model, folder.WidePath(name), options);
    }

    /// The file's text, with LF for CR LF.
    std::string Write(const WriteOptions& options = {}, std::string_view name = "out.atf")
    {
        EXPECT_EQ(TryToWrite(options, name), cErrCodeKx::Ok);
        return std::regex_replace(folder.Read(name), std::regex("\r\n"), "\n");
    }

    /// Replaces the store by what is read from its file, and answers the file's text.
    std::string Reload(const WriteOptions& options = {}, std::string_view name = "out.atf")
    {
        // The file is read again with its CR LF line ends, while the text returned has LF. The
        // check for "read successfully" makes a reload fail on faults that a load would log and
        // pass over. Instances and entities taken before the call belong to the replaced store and
        // have to be fetched anew.
        const std::string text = Write(options, name);
        EXPECT_EQ(ReadFile(folder.Read(name)), cErrCodeKx::Ok) << text;
        EXPECT_THAT(log, HasSubstr("read successfully"));
        return text;
    }

    // One local column element for the tests of sequences. Without P it has no place of its own
    // for generation parameters, which decides whether implicit values may leave their sequence.
    static std::string Columns(bool withParameters = true)
    {
        const std::string parameters = "APPLATTR P, BASEATTR generation_parameters, DATATYPE DT_DOUBLE;";
        return Element("C", "AoLocalColumn",
                       "APPLATTR R, BASEATTR sequence_representation, DATATYPE DT_ENUM;" +
                           (withParameters ? parameters : ""));
    }

    static std::string Column(const std::string& representation, const std::string& values,
                              const std::string& more = "")
    {
        return Instance("C", "R = \"" + representation + "\"; values = DATATYPE " + values + ";" + more);
    }

    /// The text without the times of saving.
    static std::string WithoutDates(const std::string& text)
    {
        // The stamp stands in the head and foot of a file and changes with the time, so two saves
        // can be compared only after it is cut.
        return std::regex_replace(text, std::regex(R"(on \w{3} \w{3} .. \d\d:\d\d:\d\d \d{4} )"), "on DATE");
    }

    ToInstKx& SequenceOf(int32_t column) const { return Target(Record(u"C", column), u"values"); }
};

TEST(Spelling, Reals)
{
    // The digits are significant ones. Zero, and numbers from 1e-4 up that fit these digits, are
    // written plainly, with a trailing point where they are whole; others get an exponent.
    // Rounding comes before the choice: 9999999.5 at 7 digits rounds to 1e7 and turns to
    // 1.000000E7, while 9999999 stays plain. Trailing zeros are kept in the mantissa but not
    // behind the point of the plain form.
    const struct {
        double value;
        int32_t digits;
        std::string_view text;
    } cases[] = {
        {1.5, 7, "1.5"},
        {100000, 7, "100000."},
        {0, 7, "0."},
        {-0.0, 7, "-0."},
        {-2, 7, "-2."},
        {1e-4, 7, "0.0001"},
        {1e-5, 7, "1.000000E-5"},
        {9999999, 7, "9999999."},
        {9999999.5, 7, "1.000000E7"},
        {0.1, 14, "0.1"},
        {-2.0 / 3, 14, "-0.66666666666667"},
        {1e20, 14, "1.0000000000000E20"},
        {5e-324, 14, "4.9406564584125E-324"},
        {-HUGE_VAL, 14, "-INFINITY"},
    };
    for (const auto& [value, digits, text] : cases) {
        // The function appends. The text before the number ends in a zero, so that removing
        // trailing zeros too far, or writing from the start, shifts what is compared.
        std::string out = "10";
        FormatAtfReal(value, digits, out);
        EXPECT_EQ(out.substr(2), text);
    }
}

TEST(Spelling, NamesAreEscapedOrRefused)
{
    // The store holds Unicode and a file Windows-1252, where ß is DF and € is 80. These, the
    // blank, the hyphen and the angle brackets get a backslash; plain letters, the digit and the
    // underscore do not.
    EXPECT_EQ(EscapeAtfName(u"Meß Daten-1_€"), "Me\\\xDF\\ Daten\\-1_\\\x80");
    EXPECT_EQ(EscapeAtfName(u"a<sp>\\"), R"(a\<sp\>\\)");
    // No escape is tried for these: the empty name, a leading digit, words with a meaning of their
    // own in the format, a tab, and a letter that Windows-1252 lacks.
    for (const WideView name : {u"", u"1st", u"MANY", u"DT_LONG", u"NaN", u"ATF_END", u"a\tb", u"Ω"})
        EXPECT_THROW(EscapeAtfName(name), ToIntMsgKx) << NarrowStringBase(name).view();
}

TEST(Spelling, TextsReadBackAsThemselvesOrAsTheirLineBreaks)
{
    // A line feed with a carriage return behind it makes one line break and not two, and a tab
    // stays as the character itself behind a backslash.
    EXPECT_EQ(EscapeAtfString(u"a\"b\n\r\tc\\"), R"(a\"b\n\	c\\)");
    EXPECT_EQ(EscapeAtfString(u"a\\nb \\\\n \\\n"), R"(a\nb \\\n \\\n)")
        << "a backslash before an n reads back as itself, and a line break as it";
}

TEST_F(WriteTest, TheTextOfAWholeFile)
{
    ASSERT_EQ(Read(R"(
        APPLELEM Run\ 1, BASETYPE AoAny
          APPLATTR Title, BASEATTR name;
          APPLATTR Ok, DATATYPE DT_BOOLEAN, CARDINALITY 0, 3;
          APPLATTR Raw, DATATYPE DT_BYTE;
          APPLATTR When, DATATYPE DT_DATE;
          APPLATTR Idle, REF_TO AoUnit;
        ENDAPPLELEM;
        INSTELEM Run\ 1 Title = "a""b"; Ok = TRUE, 2, FALSE; Raw = 200; When = "2026"; x = DATATYPE DT_FLOAT, 1, 2.5;
        ENDINSTELEM;)"),
              cErrCodeKx::Ok);

    Write();
    const std::string text =
        std::regex_replace(folder.Read("out.atf"), std::regex(R"(on \w{3} \w{3} .. \d\d:\d\d:\d\d \d{4} )"), "on DATE");
    // The text differs from the one read in several places: Idle has no target and is left out, an
    // id is added and given a number, the limit 3 becomes MANY, the 2 among the booleans is
    // UNDEFINED, and the year alone becomes a full date. CR LF is part of the comparison, so the
    // file is read without the help of Write.
    EXPECT_EQ(text, std::regex_replace(R"(ATF_FILE V1.4;
// Written by Orvane ATF  on DATE
APPLELEM Run\ 1,BASETYPE aoany
  APPLATTR Title,BASEATTR name,DATATYPE DT_STRING;
  APPLATTR Ok,DATATYPE DT_BOOLEAN,CARDINALITY 0,MANY;
  APPLATTR Raw,DATATYPE DT_BYTE;
  APPLATTR When,DATATYPE DT_DATE;
  APPLATTR id,BASEATTR id,DATATYPE DT_LONG;
ENDAPPLELEM;

INSTELEM Run\ 1
  Title = "a\"b";
  Ok = TRUE
,UNDEFINED
,FALSE;
  Raw = 200;
  When = "20260101000000000000000";
  id = 2;
  x = DATATYPE DT_FLOAT
,1.
,2.5;
ENDINSTELEM;

// Written by Orvane ATF  on DATE
ATF_END;
)",
                                       std::regex("\n"), "\r\n"));
    EXPECT_THAT(Write({.componentMode = ComponentMode::ModelOnly}), Not(HasSubstr("INSTELEM")));
}

TEST_F(WriteTest, AwkwardValuesSurvive)
{
    ASSERT_TRUE(ReadsCleanly(
        Element(
            "A", "AoAny",
            "APPLATTR L, DATATYPE DT_LONG, CARDINALITY 0, MANY; APPLATTR U, DATATYPE DT_UNKNOWN;"
            "APPLATTR D, DATATYPE DT_DOUBLE, CARDINALITY 0, MANY; APPLATTR T, DATATYPE DT_DATE;"
            "APPLATTR Ts, DATATYPE DT_DATE, CARDINALITY 0, MANY; APPLATTR R, DATATYPE DT_DOUBLE, CARDINALITY 0, MANY;"
            "APPLATTR F, DATATYPE DT_FLOAT, CARDINALITY 0, MANY;") +
        Instance(
            "A",
            R"(L = 1, UNDEFINED, 3; D = -INFINITY, NaN, Infinity; U = DATATYPE DT_SHORT, 7; a\-b = DATATYPE DT_LONG, 8;)"
            R"(T = "no time"; Ts = "20240305", "no time"; R = 1.5, 'x', 2.5; F = 'x', 0.5;)")));
    // The text "no time" is not a date, yet it is held as some value; the test compares with that
    // value instead of assuming one.
    const ToTimeKx noTime = Record(u"A").Value<ToTimeKx>(u"T").value();
    const StringBase longText(40'000, u'x');
    // The length 13 is given because the text holds a zero character, at which a plain literal
    // would end. The tail makes it a long text as well.
    Record(u"A").SetStringValue(u"name", StringBase(WideView(u"\"\"\t\0\\<ae>€Ω\r\n", 13)) + longText);

    Reload();
    const ToInstKx& record = Record(u"A");
    // Still 13 characters at the front: € becomes the byte 80, Ω a question mark, as Windows-1252
    // lacks it, and CR LF the two characters backslash and n.
    EXPECT_EQ(Text(record, u"name"), std::string("\"\"\t\0\\<ae>\x80?\\n", 13) + std::string(40'000, 'x'));
    EXPECT_THAT(Values<int32_t>(record, u"L"), ElementsAre(1, kNone, 3));
    EXPECT_THAT(Values<double>(record, u"D"), ElementsAre(-HUGE_VAL, model->UndefinedDouble(), HUGE_VAL));
    EXPECT_THAT(Values<ToTimeKx>(record, u"T"), ElementsAre(noTime));
    EXPECT_THAT(Values<ToTimeKx>(record, u"Ts"), ElementsAre(ToTimeKx("20240305"), noTime));
    // A character among reals is no value, and a host reads a zero in its place.
    EXPECT_THAT(Values<double>(record, u"R"), ElementsAre(1.5, 0.0, 2.5));
    EXPECT_THAT(Values<float>(record, u"F"), ElementsAre(0.0F, 0.5F));
    // U has no type of its own, so its typed value was held as an instance attribute, the first of
    // the two. The second shows that the escaped name a\-b is held as a-b.
    ASSERT_EQ(record.GetValueCount(u"instance_attributes"), 2);
    EXPECT_THAT(Values<int16_t>(Target(record, u"instance_attributes", 1), u"values"), ElementsAre(7));
    EXPECT_EQ(Text(Target(record, u"instance_attributes", 2), u"name"), "a-b");
}

TEST_F(WriteTest, ReferencesFindTheirTargetsWhateverTheIds)
{
    std::string body = Element("A", "AoAny", "APPLATTR To, REF_TO B, CARDINALITY 0, MANY;") + Element("B", "AoAny");
    const char* ids[] = {"0", "-5", "4294967298", "2", "UNDEFINED", "7", "7", "UNDEFINED"};
    // Of the eight targets, 4294967298 is 2^32 + 2 and would meet the id 2 if cut to 32 bits, two
    // share the 7, and two have none.
    for (size_t i = 0; i < std::size(ids); ++i)
        body += Instance("B", "Id = " + std::string(ids[i]) + "; Name = \"b" + std::to_string(i) + "\";");
    ASSERT_TRUE(ReadsCleanly(body + Instance("A", R"(To = "b0", "b1", "b2", "b3", "b4", "b5", "b6";)")));

    // The references are set up by name but saved as numbers, and a reader finds the last instance
    // with a number. So b6 keeps 7, and b5, which had it too, is given 10; b4, which had none, is
    // given 6.
    EXPECT_THAT(Reload(), HasSubstr("To = 0,-5,4294967298,2,6,10,7;"));
    for (int32_t position = 1; position <= 7; ++position)
        EXPECT_EQ(&Target(Record(u"A"), u"To", position), &Record(u"B", position));
    EXPECT_EQ(Record(u"B", 8).GetValueCount(u"id"), 0) << "nothing refers to it, so it needs no id";
}

TEST_F(WriteTest, ReferencesToAnElementWhoseIdIsATextNameTheirTargets)
{
    // A reader finds only a name that it has read: the targets are written first.
    const std::string body = "APPLELEM B, BASETYPE AoAny APPLATTR Key, BASEATTR id, DATATYPE DT_STRING;"
                             " APPLATTR Name, BASEATTR name, DATATYPE DT_STRING; ENDAPPLELEM;" +
                             Element("A", "AoAny", "APPLATTR To, REF_TO B, CARDINALITY 0, MANY;") +
                             Instance("B", R"(Key = "k1"; Name = "one";)") +
                             Instance("B", R"(Key = "k2"; Name = "t\"w o";)");
    ASSERT_TRUE(
        ReadsCleanly(body + Instance("A", R"(To = "one", "T\"W O", "new";)") + Instance("A", R"(To = "one";)")));

    const std::string text = Reload();
    // The ids are texts, so the references go by name, in the target's own spelling: "T\"W O" was
    // found without regard to case and comes out as "t\"w o". The third target was created by the
    // first load, and the count of 3 below shows that the reload does not create a further one.
    EXPECT_THAT(text, HasSubstr(R"(To = "one","t\"w o","new";)"));
    EXPECT_THAT(log, Not(HasSubstr("not found")));
    for (int32_t position = 1; position <= 3; ++position)
        EXPECT_EQ(&Target(Record(u"A"), u"To", position), &Record(u"B", position)) << position;
    EXPECT_EQ(&Target(Record(u"A", 2), u"To"), &Record(u"B"));
    EXPECT_EQ(Entity(u"B").instances().size(), 3U);
}

TEST_F(WriteTest, AnAttributeThatHoldsNothingLeavesTheValuesOfItsNamesakeAlone)
{
    ASSERT_TRUE(ReadsCleanly("APPLELEM Top, BASETYPE AoAny APPLATTR Key, BASEATTR id, DATATYPE DT_LONGLONG;"
                             " APPLATTR Name, BASEATTR name, DATATYPE DT_STRING; ENDAPPLELEM;"
                             "APPLELEM Low, BASETYPE Top APPLATTR key, DATATYPE DT_STRING; ENDAPPLELEM;" +
                             Instance("Low", R"(Key = 7; Name = "n";)")));
    const std::string text = Reload();
    // Low has the text attribute key besides the inherited id Key. A reader takes both names for
    // the same one, and a later assignment replaces an earlier one, so a line for the empty key
    // would wipe out the 7.
    EXPECT_THAT(text, Not(HasSubstr("key = UNDEFINED;")));
    EXPECT_THAT(Values<int64_t>(Record(u"Low"), u"id"), ElementsAre(7));
}

TEST_F(WriteTest, AnAttributeThatHoldsNothingLeavesTheValuesOfANamesakeInAnotherCaseOfLettersBeyondAsciiAlone)
{
    // In Windows-1252: "K\xFChl" is "Kühl", "K\xDCHL" "KÜHL".
    ASSERT_TRUE(ReadsCleanly("APPLELEM Top, BASETYPE AoAny APPLATTR K\xFChl, BASEATTR id, DATATYPE DT_LONGLONG;"
                             " APPLATTR Name, BASEATTR name, DATATYPE DT_STRING; ENDAPPLELEM;"
                             "APPLELEM Low, BASETYPE Top APPLATTR K\xDCHL, DATATYPE DT_STRING; ENDAPPLELEM;" +
                             Instance("Low", "K\xFChl = 7; Name = \"n\";")));
    const std::string text = Reload();
    // FC and DC, the small and the capital letter, have to be matched as one here too. If the
    // comparison covered ASCII alone, the empty attribute would be written and take the 7 away.
    EXPECT_THAT(text, Not(HasSubstr("\xDCHL = UNDEFINED;")));
    EXPECT_THAT(Values<int64_t>(Record(u"Low"), u"id"), ElementsAre(7));
}

TEST_F(WriteTest, AnAttributeThatHoldsNothingBesideANamesakeThatIsNotSavedIsSavedAsTheReloadHoldsIt)
{
    // The base relation holds nothing, so the save leaves it to the reader, which gives it no copy below.
    ASSERT_TRUE(ReadsCleanly("APPLELEM Top, BASETYPE AoMeasurement APPLATTR Id, BASEATTR id, DATATYPE DT_LONGLONG;"
                             " APPLATTR Link, BASEATTR test; ENDAPPLELEM;"
                             "APPLELEM Low, BASETYPE Top APPLATTR Link, DATATYPE DT_STRING; ENDAPPLELEM;" +
                             Instance("Low", "Id = 1;")));
    const std::string first = WithoutDates(Reload());
    // Here the empty line is written: Top's Link is not in the file, so there is no namesake whose
    // value it could remove.
    EXPECT_THAT(first, HasSubstr("Link = UNDEFINED;"));
    EXPECT_EQ(WithoutDates(Write()), first);
}

TEST_F(WriteTest, AnInstanceWhoseIdIsATextIsReferredToByItsNameWhereThatFindsIt)
{
    ASSERT_TRUE(ReadsCleanly(
        Element("C", "AoAny", "APPLATTR To, REF_TO B;") +
        "APPLELEM B, BASETYPE AoAny APPLATTR Key, BASEATTR id, DATATYPE DT_STRING; APPLATTR Name, BASEATTR name, "
        "DATATYPE DT_STRING; APPLATTR Next, REF_TO B; ENDAPPLELEM;" +
        Element("A", "AoAny", "APPLATTR To, REF_TO B, CARDINALITY 0, MANY; APPLATTR Other, REF_TO B;") +
        Instance("B", R"(Key = "x7"; Name = "p\\q";)") + Instance("B", R"(Name = "twice";)") +
        Instance("B", R"(Name = "TWICE"; Next = "p\\q";)") + Instance("A", R"(To = "p\\q", "twice";)") +
        Instance("C", R"(To = "twice";)")));
    // A name that reads as an earlier one's, whatever its case, would find that one.
    ToInstKx* third = &Record(u"B", 3);
    // The third instance is set directly, since a text could not name it: "TWICE" finds the
    // second, which has that name in other letters.
    ASSERT_EQ(Record(u"A").SetValuesAt(Record(u"A").FindAttribute(u"Other"), 1, 1, &third, DataTypeCode::Reference),
              cErrCodeKx::Ok);

    const std::string text = Write();
    ASSERT_EQ(ReadFile(text), cErrCodeKx::Ok) << text;
    // These references stay, as their names find the right targets and B is written before A. C.To
    // and A.Other are left out instead: a name that finds another instance, or creates one, would
    // change the model.
    EXPECT_THAT(text, HasSubstr(R"(To = "p\\q","twice";)"));
    EXPECT_THAT(text, HasSubstr(R"(Next = "p\\q";)"));
    EXPECT_EQ(Entity(u"B").instances().size(), 3) << "a name not yet read would make a new instance";
    EXPECT_EQ(Record(u"C").GetValueCount(u"To"), 0) << "it is read before its target, which it cannot name";
    EXPECT_EQ(&Target(Record(u"B", 3), u"Next"), &Record(u"B"));
    EXPECT_EQ(&Target(Record(u"A"), u"To", 1), &Record(u"B"));
    EXPECT_EQ(&Target(Record(u"A"), u"To", 2), &Record(u"B", 2));
    EXPECT_EQ(Record(u"A").GetValueCount(u"Other"), 0) << text;
}

TEST_F(WriteTest, AReferenceToABaseElementNamesItsTargetWhereTheElementsBelowFindItFirst)
{
    ASSERT_TRUE(ReadsCleanly(
        Element("P", "AoAny") +
        "APPLELEM E, BASETYPE AoAny APPLATTR Key, BASEATTR id, DATATYPE DT_STRING; APPLATTR Name, BASEATTR name, "
        "DATATYPE DT_STRING; REFERENCE Owner, BASEREF parent; ENDAPPLELEM;" +
        Instance("P", R"(Id = 1; Name = "Taken";)") + Instance("E", R"(Key = "1"; Name = "a";)") +
        Instance("E", R"(Key = "2"; Name = "taken"; Owner = "a";)") + Instance("E", R"(Key = "3"; Name = "c";)")));
    ASSERT_EQ(&Target(Record(u"E", 2), u"parent"), &Record(u"E"));
    // A reader searches P before E, and finds P's instance by that name.
    ToInstKx* second = &Record(u"E", 2);
    ASSERT_EQ(
        Record(u"E", 3).SetValuesAt(Record(u"E", 3).FindAttribute(u"parent"), 1, 1, &second, DataTypeCode::Reference),
        cErrCodeKx::Ok);

    std::vector<std::u16string> notices;
    ASSERT_EQ(WriteAtfFile(*model, folder.WidePath("out.atf"), {}, nullptr, &notices), cErrCodeKx::Ok);
    ASSERT_EQ(notices.size(), 1);
    // The instance named "taken" cannot be reached by its name, because the comparison ignores
    // case and P's "Taken" comes first. Its reference is counted in a notice, while the save still
    // succeeds.
    EXPECT_THAT(NarrowStringBase(WideView(notices[0])).view(), HasSubstr("E.parent: references not saved: 1 "));
    const std::string text = Reload();
    EXPECT_THAT(text, HasSubstr(R"(Owner = REF_TYPE E "a";)"));
    EXPECT_THAT(log, Not(HasSubstr("not found")));
    EXPECT_EQ(&Target(Record(u"E", 2), u"parent"), &Record(u"E"));
    EXPECT_EQ(Record(u"E", 3).GetValueCount(u"parent"), 0) << text;
}

TEST_F(WriteTest, AReferenceThatNoNameFindsIsWrittenAsNoneAndNoted)
{
    ASSERT_TRUE(ReadsCleanly(
        Element("C", "AoAny", "APPLATTR To, REF_TO B;") +
        "APPLELEM B, BASETYPE AoAny APPLATTR Key, BASEATTR id, DATATYPE DT_STRING; APPLATTR Name, BASEATTR name, "
        "DATATYPE DT_STRING; ENDAPPLELEM;" +
        Element("A", "AoAny", "APPLATTR To, REF_TO B, CARDINALITY 0, MANY;") + Instance("B", R"(Name = "one";)") +
        Instance("B", R"(Key = "k2"; Name = "ONE";)") + Instance("A", "Id = 1;") + Instance("C", "Id = 1;")));
    // The second has the first one's name, and C is read before its target.
    ToInstKx* const list[] = {&Record(u"B", 2), &Record(u"B"), &Record(u"B", 2)};
    // The list names the second B at both ends and the first in the middle. The two entries for
    // the second cannot be written and are counted one by one, so the notice says 2 although one
    // target is concerned; the entry for the first stays.
    ASSERT_EQ(Record(u"A").SetValuesAt(Record(u"A").FindAttribute(u"To"), 1, 3, list, DataTypeCode::Reference),
              cErrCodeKx::Ok);
    ASSERT_EQ(Record(u"C").SetValuesAt(Record(u"C").FindAttribute(u"To"), 1, 1, list, DataTypeCode::Reference),
              cErrCodeKx::Ok);

    std::vector<std::u16string> notices;
    ASSERT_EQ(WriteAtfFile(*model, folder.WidePath("out.atf"), {}, nullptr, &notices), cErrCodeKx::Ok);
    std::vector<std::string> said;
    for (const std::u16string& notice : notices)
        said.emplace_back(NarrowStringBase(WideView(notice)).view());
    EXPECT_THAT(said, testing::UnorderedElementsAre(HasSubstr("A.To: references not saved: 2 "),
                                                    HasSubstr("C.To: references not saved: 1 ")));
    const std::string first = WithoutDates(Reload());
    // A load closes the gaps in a list, so those left out leave none.
    EXPECT_THAT(first, HasSubstr(R"(To = "one";)"));
    EXPECT_THAT(first, HasSubstr("To = UNDEFINED;"));
    EXPECT_THAT(log, Not(HasSubstr("not found")));
    EXPECT_EQ(&Target(Record(u"A"), u"To"), &Record(u"B"));
    EXPECT_EQ(WithoutDates(Write()), first);
}

TEST_F(WriteTest, ARelationIntoTheBaseModelOfWhichNoReferenceIsWrittenIsLeftOutAsItIsOnceReadAgain)
{
    // Its id is a list, so a reader finds it by no number, nor by its name, as it refers to itself before it is read.
    const std::string rows[] = {
        // Its own values.
        R"(Key = "1","2"; Name = "a"; Up = "a";)",
        // Values that reach an element, whose other side it would else be declared to keep out.
        R"(Key = "1","2"; Name = "a"; Kids = "a";)",
    };
    for (const std::string& row : rows) {
        SCOPED_TRACE(row);
        ASSERT_TRUE(ReadsCleanly("APPLELEM E, BASETYPE AoAny APPLATTR Key, BASEATTR id, DATATYPE DT_STRING, "
                                 "CARDINALITY 0, MANY; APPLATTR Name, BASEATTR name, DATATYPE DT_STRING; REFERENCE Up, "
                                 "BASEREF parent; REFERENCE Kids, BASEREF children; ENDAPPLELEM;" +
                                 Instance("E", row)));
        std::vector<std::u16string> notices;
        ASSERT_EQ(WriteAtfFile(*model, folder.WidePath("out.atf"), {}, nullptr, &notices), cErrCodeKx::Ok);
        ASSERT_EQ(notices.size(), 1);
        EXPECT_THAT(NarrowStringBase(WideView(notices[0])).view(), HasSubstr("references not saved: 1 "));
        const std::string first = WithoutDates(Reload());
        // A relation into the base model without values is left out of the declarations. After the
        // reload this one has none, so the first save has to leave it out too, and with it a line
        // UNDEFINED, or the second save would differ from the first.
        EXPECT_THAT(first, Not(HasSubstr("REF_TO aoany")));
        EXPECT_THAT(first, Not(HasSubstr("UNDEFINED")));
        EXPECT_EQ(WithoutDates(Write()), first);
    }
}

TEST_F(WriteTest, AnAttributeBelowARelationWithoutTargetIsWrittenAsOneOfItsOwn)
{
    // Top's base knows no pvalue, so Top holds a relation that leads nowhere, which a save leaves out: Low's attribute
    // of its name then has nothing above it to stand for.
    ASSERT_EQ(Read(Element("Top", "NoSuchBase", "APPLATTR pvalue, BASEATTR pvalue;") +
                   Element("Low", "Top", "APPLATTR Pvalue, BASEATTR pvalue, DATATYPE DT_STRING;") +
                   Instance("Low", R"(Id = 1; Pvalue = "p";)")),
              cErrCodeKx::Ok);
    const std::string first = WithoutDates(Reload());
    // With BASEATTR pvalue the attribute would ask for something that Top no longer has in the
    // file, and a reader would log that there is no such base attribute. Written as a plain
    // attribute it keeps its type and its value.
    EXPECT_THAT(first, HasSubstr("APPLATTR Pvalue,DATATYPE DT_STRING;"));
    EXPECT_THAT(log, Not(HasSubstr("no base attribute")));
    EXPECT_EQ(WithoutDates(Write()), first);
    EXPECT_THAT(first, HasSubstr(R"(Pvalue = "p";)"));
}

TEST_F(WriteTest, ChildrenThatNoNameFindsAreLeftToTheReaderWhereItListsThemInTheirPlaces)
{
    const struct {
        std::vector<int32_t> order;
        const char* written;
        bool isNoted;
    } cases[] = {
        {{1, 2, 3}, "Parts = UNDEFINED;", false},
        {{2, 1, 3}, R"(Parts = "b";)", false},
        {{2, 3, 1}, R"(Parts = "b","c";)", false},
        // A reader would list the first one last.
        {{1, 3, 2}, R"(Parts = "c","b";)", true},
    };
    // A load puts children that name their parent behind those its list names, in the order of
    // their places. The first P has neither name nor id, so it cannot be written. For 2, 1, 3 it
    // is enough to write "b", and the reader adds 1 and 3. For 1, 3, 2 the names give 3, 2 and the
    // reader adds 1 behind them, so the order is lost and noted.
    for (const auto& [order, written, isNoted] : cases) {
        ASSERT_TRUE(ReadsCleanly(
            "APPLELEM P, BASETYPE AoUnitUnderTestPart APPLATTR Key, BASEATTR id, DATATYPE DT_STRING;"
            " APPLATTR Name, BASEATTR name, DATATYPE DT_STRING; APPLATTR Up, BASEATTR parent_unit_under_test, REF_TO U;"
            " ENDAPPLELEM;" +
            Element("U", "AoUnitUnderTest", "APPLATTR Parts, BASEATTR children, REF_TO P, CARDINALITY 0, MANY;") +
            Instance("P", "Up = 1;") + Instance("P", R"(Name = "b"; Up = 1;)") +
            Instance("P", R"(Name = "c"; Up = 1;)") + Instance("U", "Id = 1;")));
        std::vector<ToInstKx*> children;
        for (int32_t place : order)
            children.push_back(&Record(u"P", place));
        const int32_t list = Record(u"U").FindAttribute(u"children");
        ASSERT_EQ(Record(u"U").SetValuesAt(list, 1, 3, children.data(), DataTypeCode::Reference), cErrCodeKx::Ok);

        std::vector<std::u16string> notices;
        ASSERT_EQ(WriteAtfFile(*model, folder.WidePath("out.atf"), {}, nullptr, &notices), cErrCodeKx::Ok);
        EXPECT_EQ(notices.size(), isNoted ? 1U : 0U) << written;
        const std::string first = WithoutDates(Reload());
        EXPECT_THAT(first, HasSubstr(written));
        if (!isNoted) {
            for (size_t position = 0; position < order.size(); ++position) {
                EXPECT_EQ(&Target(Record(u"U"), u"children", static_cast<int32_t>(position + 1)),
                          &Record(u"P", order[position]))
                    << written << " " << position;
            }
            EXPECT_EQ(WithoutDates(Write()), first) << written;
        }
    }
}

TEST_F(WriteTest, AnElementDeclaresTheBaseRelationThatOnlyAnElementBelowGivesValues)
{
    ASSERT_TRUE(ReadsCleanly(Element("Top", "AoAny", "APPLATTR Owner, BASEATTR parent;") +
                             Element("Low", "Top", "APPLATTR Up, BASEATTR parent, REF_TO Low;") +
                             Instance("Low", "Id = 1;") + Instance("Low", "Id = 2; Up = 1;")));
    // Top holds no value for the relation, but Low's Up declares it again and has one, so the line
    // has to stand above it. The check below relies on this: the copy in Low counts as redeclared
    // and not as an attribute of its own.
    EXPECT_THAT(Reload(), HasSubstr("APPLATTR Owner,BASEATTR parent,REF_TO aoany;"));
    EXPECT_TRUE(Attribute(u"Low", u"parent").Is(Inheritance::Redeclared));
    EXPECT_EQ(&Target(Record(u"Low", 2), u"parent"), &Record(u"Low"));
}

TEST_F(WriteTest, WhatAReaderAddsByItselfIsLeftToIt)
{
    const struct {
        const char* what;
        std::string body;
        std::u16string_view element;
        std::u16string_view added;
    } cases[] = {
        {"the other side of a relation",
         Element("A", "AoAny", "APPLATTR Up, BASEATTR parent, REF_TO A;") + Instance("A", "Id = 1;") +
             Instance("A", "Id = 2; Up = 1;"),
         u"A", u"children"},
        {"the values of a local column", Element("C", "AoLocalColumn") + Instance("C", "Id = 1;"), u"C", u"values"},
    };
    for (const auto& [what, body, element, added] : cases) {
        ASSERT_TRUE(ReadsCleanly(body)) << what;
        // As a model from elsewhere may hold it.
        Entity(element).EraseAttribute(added);
        // The model saved first lacks the attribute, and the one saved second has it, added by the
        // reader. Equal texts therefore mean that the writer leaves the attribute out where the
        // reader supplies it.
        const std::string first = WithoutDates(Reload());
        EXPECT_TRUE(Entity(element).HasAttribute(added)) << what;
        EXPECT_EQ(WithoutDates(Write()), first) << what;
    }
}

TEST_F(WriteTest, AnAttributeGivenToAnElementAboveLaterIsWrittenWhereAReaderPutsIt)
{
    ASSERT_TRUE(ReadsCleanly(Element("Top", "AoAny", "APPLATTR A, DATATYPE DT_LONG;") +
                             Element("Mid", "Top", "APPLATTR M, DATATYPE DT_LONG;") +
                             Element("Low", "Mid", "APPLATTR L, DATATYPE DT_LONG;") + Instance("Mid", "Id = 1;") +
                             Instance("Low", "Id = 2; M = 3; L = 4;")));
    // As a host may add it: the elements below get their copies after their own attributes.
    ASSERT_EQ(Entity(u"Top").AddAttributeOfType(u"Late", DataTypeCode::Long, {}), cErrCodeKx::Ok);
    for (WideView below : {u"Mid", u"Low"}) {
        ASSERT_EQ(Entity(below).AddAttribute(Attribute(u"Top", u"Late")), cErrCodeKx::Ok);
        // Marks the copies as inherited, so that they count as Top's attribute handed down and not
        // as further ones of Mid and Low.
        Attribute(below, u"Late").Set(Inheritance::Inherited);
    }
    ASSERT_EQ(Record(u"Low").SetLongValue(u"Late", 5), cErrCodeKx::Ok);

    const std::string first = WithoutDates(Reload());
    // Values follow the elements from the top down, Late of Top before M and L, although the store
    // had the copy behind them.
    EXPECT_THAT(first, HasSubstr("Late = 5;\n  M = 3;\n  L = 4;"));
    EXPECT_EQ(WithoutDates(Write()), first);
    EXPECT_THAT(Values<int32_t>(Record(u"Low"), u"Late"), ElementsAre(5));

    // A local column's values, wherever a model holds them, take the same place in a save of the reload.
    ASSERT_TRUE(ReadsCleanly(Element("C", "AoLocalColumn") + Element("Sub", "C") + Element("D", "AoLocalColumn") +
                             Instance("Sub", "Id = 1;")));
    // Takes the attribute from Sub first and then from C. The copy from D then comes in behind the
    // other attributes, which is not where a load of these elements puts it.
    for (WideView holder : {u"Sub", u"C"})
        ASSERT_EQ(Entity(holder).EraseAttribute(u"values"), cErrCodeKx::Ok);
    ASSERT_EQ(Entity(u"C").AddAttribute(Attribute(u"D", u"values")), cErrCodeKx::Ok);
    ASSERT_EQ(Entity(u"Sub").AddAttribute(Attribute(u"C", u"values")), cErrCodeKx::Ok);
    Attribute(u"Sub", u"values").Set(Inheritance::Inherited);
    const std::string column = WithoutDates(Reload());
    EXPECT_EQ(WithoutDates(Write()), column);
}

TEST_F(WriteTest, AnElementBelowAnotherListsWhatItInheritsInTheOrderOfItsParent)
{
    ASSERT_TRUE(ReadsCleanly(Element("A", "AoAny") + Element("B", "A", "APPLATTR M, DATATYPE DT_LONG;") +
                             Instance("B", "Id = 1; M = 2;")));
    // As a model from elsewhere may hold it, with attributes of the parent's after the element's own.
    Entity(u"B").EraseAttribute(u"Id");
    Entity(u"A").EraseAttribute(u"Id");
    const std::string first = WithoutDates(Reload());
    // The save gives both elements an id again. In B it belongs to what A hands down, so it has to
    // stand before M, as a reader would place it.
    EXPECT_THAT(first, HasSubstr("APPLATTR id,BASEATTR id,DATATYPE DT_LONG;\n  APPLATTR M,"));
    EXPECT_EQ(WithoutDates(Write()), first);
}

TEST_F(WriteTest, WhatAReaderAddsByItselfIsLeftToItBelowTheElementThatGetsIt)
{
    ASSERT_TRUE(ReadsCleanly(Element("A", "AoAny", "APPLATTR Up, BASEATTR parent, REF_TO A;") + Element("B", "A") +
                             Instance("A", "Id = 1;") + Instance("B", "Id = 2;")));
    // As a model from elsewhere may hold it, without the other side of the relation.
    Entity(u"B").EraseAttribute(u"children");
    Entity(u"A").EraseAttribute(u"children");
    const std::string first = WithoutDates(Reload());
    EXPECT_TRUE(Entity(u"B").HasAttribute(u"children"));
    EXPECT_EQ(WithoutDates(Write()), first);
}

TEST_F(WriteTest, AnIdOfItsOwnThatIsSpeltOtherwiseNamesItsBaseAttributeAsTheBaseModelDoes)
{
    // The instance of the element above goes without an id, as it came, which a reader logs.
    ASSERT_EQ(
        Read("APPLELEM A, BASETYPE AoSubTest APPLATTR N, BASEATTR name; APPLATTR Up, BASEATTR parent_test;"
             " ENDAPPLELEM;"
             "APPLELEM B, BASETYPE A APPLATTR Id, BASEATTR id, DATATYPE DT_LONG, CARDINALITY 1, MANY; ENDAPPLELEM;"
             "APPLELEM C, BASETYPE B APPLATTR Kids, BASEATTR children, REF_TO B, CARDINALITY 1, MANY; ENDAPPLELEM;"
             "APPLELEM M, BASETYPE AoMeasurement APPLATTR To, REF_TO A, CARDINALITY 1, MANY; ENDAPPLELEM;"
             "INSTELEM A N = \"a\"; ENDINSTELEM;"),
        cErrCodeKx::Ok);
    const std::string first = WithoutDates(Write());
    // A declares no id and B brings its own, spelled Id. The text has to name the base attribute
    // in the base model's letters, id, whatever the element calls it.
    EXPECT_THAT(first, HasSubstr("APPLATTR Id,BASEATTR id,"));
    // Reload would not do here, as it demands a load without faults, and the instance of A has no
    // id.
    ASSERT_EQ(ReadFile(first), cErrCodeKx::Ok);
    EXPECT_EQ(WithoutDates(Write()), first);
}

TEST_F(WriteTest, ASecondTopLevelOfTestsIsWrittenAsTheLevelBelow)
{
    ASSERT_TRUE(ReadsCleanly(Element("One", "AoTest") + Element("Two", "AoSubTest") + Instance("Two", "Id = 1;")));
    // As a model from elsewhere may hold it: a file reads only one element as the top level.
    ToEntityKx& two = Entity(u"Two");
    Entity(u"aosubtest").RemoveSubtype(two);
    two.RemoveSupertype(Entity(u"aosubtest"));
    two.AddSupertype(Entity(u"aotest"));
    Entity(u"aotest").AddSubtype(two);

    const std::string first = WithoutDates(Reload());
    EXPECT_THAT(first, HasSubstr("APPLELEM One,BASETYPE aotest\n"));
    // One keeps the top level and Two moves back below aosubtest, so that the reload holds what
    // the text says and saves to the same text.
    EXPECT_THAT(first, HasSubstr("APPLELEM Two,BASETYPE aosubtest\n"));
    EXPECT_EQ(WithoutDates(Write()), first);
}

TEST_F(WriteTest, AnIdOfSeveralRealsIsFoundAgain)
{
    ASSERT_TRUE(
        ReadsCleanly("APPLELEM B, BASETYPE AoAny APPLATTR Key, BASEATTR id, DATATYPE DT_DOUBLE, CARDINALITY 0, MANY;"
                     "APPLATTR To, REF_TO B; ENDAPPLELEM;" +
                     Instance("B", "Key = 4, 4;") + Instance("B", "Key = 2.5, -0.0; To = 4;")));

    // Whole reals in an id are written without the point that other reals carry, which is the form
    // in which a reference gives the number.
    EXPECT_THAT(Reload(), HasSubstr("Key = 4\n,4;"));
    EXPECT_EQ(&Target(Record(u"B", 2), u"To"), &Record(u"B"));
    EXPECT_THAT(Values<double>(Record(u"B", 2), u"id"), ElementsAre(2.5, 0.0));
    // -0.0 equals 0.0, so the comparison of the list cannot tell the sign; it is checked by
    // itself, at position 2.
    EXPECT_TRUE(std::signbit(Record(u"B", 2).Value<double>(u"id", 2).value()));
}

TEST_F(WriteTest, AnIdThatALaterListOfIdsHoldsIsNotTheOneAReferenceIsWrittenBy)
{
    // A reader knows an instance by every number of its id and finds the last instance known by one.
    const struct {
        const char* first;
        const char* second;
    } cases[] = {{"0, 1", "5, 0"}, {"3", "4, 3"}, {"2, 2, 6", "7, 2, 9"}};
    // The reference from b2 to b1 is set up by name and saved by number. In the first row b1 holds
    // 0 and 1, but 0 also stands in the later list and would find b2, so 1 has to be used. In the
    // third row 2 is lost in the same way and 6 is left.
    for (const auto& [first, second] : cases) {
        ASSERT_TRUE(
            ReadsCleanly("APPLELEM B, BASETYPE AoAny APPLATTR Key, BASEATTR id, DATATYPE DT_LONG, CARDINALITY 0, MANY;"
                         "APPLATTR N, BASEATTR name; APPLATTR To, REF_TO B; ENDAPPLELEM;" +
                         Instance("B", "Key = " + std::string(first) + "; N = \"b1\";") +
                         Instance("B", "Key = " + std::string(second) + "; N = \"b2\"; To = \"b1\";")));

        const std::string text = Reload();
        EXPECT_EQ(&Target(Record(u"B", 2), u"To"), &Record(u"B")) << first << " / " << second << "\n" << text;
    }
}

TEST_F(WriteTest, APositionOfAListOfIdsWithoutAValueIsNoNumberAReferenceIsWrittenBy)
{
    // Such a position is written as UNDEFINED, and a reader knows the instance by the numbers after it alone.
    const struct {
        const char* type;
        const char* ids;
    } cases[] = {{"DT_SHORT", "UNDEFINED, 1"},
                 {"DT_LONG", "UNDEFINED, 1"},
                 {"DT_LONGLONG", "UNDEFINED, UNDEFINED, 4"},
                 {"DT_BYTE", "UNDEFINED, 9, UNDEFINED"}};
    // For UNDEFINED, 1 the reference has to be written as 1: the first position has no number, and
    // whatever the store keeps there would lead nowhere after a reload. The rows put the gaps in
    // front or on both sides of the number, in four integer types.
    for (const auto& [type, ids] : cases) {
        ASSERT_TRUE(ReadsCleanly(
            "APPLELEM B, BASETYPE AoAny APPLATTR Key, BASEATTR id, DATATYPE " + std::string(type) +
            ", CARDINALITY 0, MANY; APPLATTR N, BASEATTR name; APPLATTR To, REF_TO B; ENDAPPLELEM;" +
            Instance("B", "Key = " + std::string(ids) + "; N = \"b1\";") + Instance("B", "Key = 3; To = \"b1\";")));

        const std::string text = Reload();
        ASSERT_EQ(Record(u"B", 2).GetValueCount(u"To"), 1) << type << " " << ids << "\n" << text;
        EXPECT_EQ(&Target(Record(u"B", 2), u"To"), &Record(u"B")) << type << " " << ids << "\n" << text;
    }
}

TEST_F(WriteTest, AReferenceToAnInstanceThatNoNumberOfItsListOfIdsFindsFailsTheSave)
{
    // Where each whole number of the first list also belongs to a later instance, a reader finds that one in its place.
    const struct {
        const char* type;
        const char* first;
        const char* later;
        bool fails;
    } cases[] = {{"DT_LONG", "1, 2", "2, 1", true},    {"DT_LONG", "1, 2", "1, 2, 2", true},
                 {"DT_LONG", "1, 2", "1", false},      {"DT_LONG", "1, 2", "2", false},
                 {"DT_DOUBLE", "1.5, 2", "2", true},   {"DT_DOUBLE", "1.5, 2.5", "1", true},
                 {"DT_DOUBLE", "1.5, 2", "1.5", false}};
    // 1, 2 loses both numbers to a later 2, 1, but keeps 2 against a later 1. 1.5, 2 loses 2 to
    // the later instance, and 1.5 is no whole number, so none is left; 1.5, 2.5 has none to begin
    // with. A later 1.5 takes nothing away, since the 2 still leads to b1.
    for (const auto& [type, first, later, fails] : cases) {
        ASSERT_TRUE(
            ReadsCleanly("APPLELEM B, BASETYPE AoAny APPLATTR Key, BASEATTR id, DATATYPE " + std::string(type) +
                         ", CARDINALITY 0, MANY; APPLATTR N, BASEATTR name; APPLATTR To, REF_TO B; ENDAPPLELEM;" +
                         Instance("B", "Key = " + std::string(first) + "; N = \"b1\";") +
                         Instance("B", "Key = " + std::string(later) + "; N = \"b2\"; To = \"b1\";")));

        if (fails) {
            // The code of the failure is left open; what counts is that the save does not report
            // success with a reference that a reader would lead elsewhere.
            EXPECT_NE(TryToWrite(), cErrCodeKx::Ok) << first << " / " << later;
            continue;
        }
        Reload();
        EXPECT_EQ(&Target(Record(u"B", 2), u"To"), &Record(u"B")) << first << " / " << later;
    }
}

TEST_F(WriteTest, AnIdOfRealsOfAnElementBelowAnotherIsFoundAgain)
{
    for (const std::string type : {"DT_FLOAT", "DT_DOUBLE"}) {
        ASSERT_TRUE(ReadsCleanly("APPLELEM Top, BASETYPE AoAny APPLATTR N, BASEATTR name; ENDAPPLELEM;"
                                 "APPLELEM Low, BASETYPE Top APPLATTR id, BASEATTR id, DATATYPE " +
                                 type + ", CARDINALITY 0, MANY; ENDAPPLELEM;" +
                                 Element("R", "AoAny", "APPLATTR To, REF_TO Low;") + Instance("Low", "id = 100, 1;") +
                                 Instance("R", "Id = 1; To = 100;")));

        const std::string text = Reload();
        EXPECT_THAT(text, HasSubstr("APPLATTR id,BASEATTR id,DATATYPE " + type + ",")) << text;
        // Low has its id from its own declaration, as Top declares none. The list has to come back
        // with the type it had, and 100 has to be found in it after the reload too.
        EXPECT_EQ(&Target(Record(u"R"), u"To"), &Record(u"Low")) << log;
        EXPECT_THAT(Values<double>(Record(u"Low"), u"id"), ElementsAre(100.0, 1.0));
    }
}

TEST_F(WriteTest, AnIdOfItsOwnBelowAnElementWithoutOneStaysWhatItWas)
{
    const std::string model = "APPLELEM Top, BASETYPE AoAny APPLATTR N, BASEATTR name; ENDAPPLELEM;"
                              "APPLELEM Sub, BASETYPE Top APPLATTR Id, BASEATTR id, DATATYPE DT_STRING; ENDAPPLELEM;"
                              "APPLELEM Lst, BASETYPE Top APPLATTR Id, BASEATTR id, DATATYPE DT_LONG, CARDINALITY 0, "
                              "MANY; ENDAPPLELEM;" +
                              Element("R", "AoAny", "APPLATTR To, REF_TO Top;");
    const std::string instances = Instance("Top", "N = \"t\";") + Instance("Sub", "N = \"s\"; Id = \"x7\";") +
                                  Instance("Lst", "N = \"l\"; Id = 22, 1;");
    // The instance of Top has no id, and the save gives Top one where a reference needs it.
    // Without the reference Top has to stay as it was, so that Sub and Lst keep the type, the list
    // and the spelling of their own ids.
    for (const bool referredTo : {false, true}) {
        ASSERT_EQ(Read(model + instances + (referredTo ? Instance("R", "To = \"t\";") : "")), cErrCodeKx::Ok) << log;
        const std::string text = Write();
        ASSERT_EQ(ReadFile(text), cErrCodeKx::Ok) << text;
        EXPECT_EQ(Entity(u"Top").FindAttributeIndex(u"id") != 0, referredTo) << text;
        if (referredTo) {
            EXPECT_EQ(&Target(Record(u"R"), u"To"), &Record(u"Top"));
            continue;
        }
        EXPECT_EQ(Text(Record(u"Sub"), u"id"), "x7");
        EXPECT_THAT(Values<int32_t>(Record(u"Lst"), u"id"), ElementsAre(22, 1));
        EXPECT_EQ(Attribute(u"Lst", u"id").GetMappedName(), u"Id");
    }
}

TEST_F(WriteTest, AnIdGivenAboveAnIdOfItsOwnIsSpeltAsThatOne)
{
    // The instance of the element above goes without an id, as it came, which a reader logs.
    ASSERT_EQ(Read("APPLELEM Top, BASETYPE AoAny APPLATTR N, BASEATTR name; ENDAPPLELEM;"
                   "APPLELEM Low, BASETYPE Top APPLATTR Id, BASEATTR id, DATATYPE DT_LONG; ENDAPPLELEM;" +
                   Element("R", "AoAny", "APPLATTR To, REF_TO Top;") + Instance("Top", "N = \"t\";") +
                   Instance("Low", "N = \"l\"; Id = 21;") + Instance("R", "Id = 1; To = \"t\";")),
              cErrCodeKx::Ok);

    const std::string first = WithoutDates(Reload());
    // The reference makes the save give Top an id. It is spelled Id, as in Low, and not id as for
    // other elements that get one; the checks below make sure that Low keeps this spelling and its
    // 21.
    EXPECT_THAT(first, HasSubstr("APPLELEM Top,BASETYPE aoany\n  APPLATTR N,BASEATTR name,DATATYPE DT_STRING;\n"
                                 "  APPLATTR Id,BASEATTR id,DATATYPE DT_LONG;\n"));
    EXPECT_EQ(&Target(Record(u"R"), u"To"), &Record(u"Top"));
    EXPECT_EQ(Attribute(u"Low", u"id").GetMappedName(), u"Id");
    EXPECT_THAT(Values<int32_t>(Record(u"Low"), u"id"), ElementsAre(21));
    EXPECT_EQ(WithoutDates(Write()), first);
}

TEST_F(WriteTest, ReferenceListsNameOtherEntitiesAndBreakTheirLines)
{
    std::string many = "1000000";
    for (int i = 0; i < 11; ++i)
        many += ",1000000";
    ASSERT_TRUE(ReadsCleanly(
        Element("A", "AoAny",
                "APPLATTR To, REF_TO B, CARDINALITY 0, MANY; APPLATTR Many, REF_TO B, CARDINALITY 0, MANY; APPLATTR "
                "Base, REF_TO AoAny;") +
        Element("B", "AoAny") + Element("Other", "B") + Instance("B", "Id = 1000000;") + Instance("Other", "Id = 7;") +
        Instance("A", "To = 1000000, UNDEFINED, REF_TYPE Other 7, REF_TYPE B 1000000; Many = " + many +
                          "; Base = REF_TYPE Other 7;")));

    const std::string text = Reload();
    EXPECT_THAT(text, HasSubstr("To = 1000000,UNDEFINED,REF_TYPE Other 7,REF_TYPE B 1000000;"));
    // Twelve numbers of seven digits with their commas make 95 characters. The break falls behind
    // the comma of the tenth, at 10 * 8 = 80 characters.
    EXPECT_THAT(text, HasSubstr("Many = " + many.insert(80, "\n") + ";"));
    EXPECT_EQ(&Target(Record(u"A"), u"Base"), &Record(u"Other"));

    CompactReferenceLists(*model);
    // The list in the text has four positions, one of them empty. After compacting, three targets
    // are left in their order, including the second entry for the same instance.
    EXPECT_THAT(Values<ToInstKx*>(Record(u"A"), u"To"), ElementsAre(&Record(u"B"), &Record(u"Other"), &Record(u"B")));
}

TEST_F(WriteTest, ASecondKindOfChildDoesNotTakeOverTheListOfTheFirst)
{
    ASSERT_TRUE(ReadsCleanly(Element("Test", "AoTest", "APPLATTR Steps, BASEATTR children, REF_TO Step;") +
                             Element("Step", "AoSubTest") +
                             Element("Run", "AoMeasurement", "APPLATTR Up, BASEATTR test, REF_TO Test;") +
                             Instance("Test", "Id = 1; Steps = 1;") + Instance("Test", "Id = 2;") +
                             Instance("Step", "Id = 1;") + Instance("Run", "Up = 2;")));
    Reload();
    // Test has one list for its children, declared for Step, while Run names a Test as its parent
    // too. Entering Run must not turn the list towards that element, or Steps = 1 would be looked
    // up in the wrong one after a reload.
    EXPECT_EQ(&Target(Record(u"Test"), u"children"), &Record(u"Step"));
    EXPECT_EQ(&Target(Record(u"Run"), u"test"), &Record(u"Test", 2));
}

TEST_F(WriteTest, AListThatALoadGaveTheElementOfItsChildNamesItForTheReaderOfTheElementAbove)
{
    // The element below inherits the list of the base element. A load gives it the element of the first child that
    // names its parent, but a reader of the file takes the list as the element above declares it, and searches the
    // elements derived from the base element, Other before Col.
    const struct {
        const char* idType;
        const char* otherId;
        const char* colId;
    } cases[] = {{"DT_LONG", "5", "5"}, {"DT_STRING", R"("o")", R"("c")"}};
    // With numbers, both columns have the id 5, and a plain 5 would find the one in Other. With
    // texts as ids, both bear the name "c", and Other is searched first again. So neither a number
    // nor a name by itself leads to Col.
    for (const auto& [idType, otherId, colId] : cases) {
        const auto column = [&](const std::string& name, const std::string& more) {
            return "APPLELEM " + name + ", BASETYPE AoLocalColumn APPLATTR Key, BASEATTR id, DATATYPE " + idType +
                   "; APPLATTR Name, BASEATTR name;" + more + " ENDAPPLELEM;";
        };
        ASSERT_TRUE(ReadsCleanly(
            Element("Sm", "AoSubmatrix",
                    "APPLATTR Columns, BASEATTR local_columns, REF_TO AoLocalColumn, CARDINALITY 0, MANY;") +
            Element("Sm2", "Sm", "APPLATTR x, DATATYPE DT_LONG;") + column("Other", "") +
            column("Col", "APPLATTR In, BASEATTR submatrix, REF_TO Sm2;") + Instance("Sm2", "Id = 1;") +
            Instance("Other", "Key = " + std::string(otherId) + R"(; Name = "c";)") +
            Instance("Col", "Key = " + std::string(colId) + R"(; Name = "c"; In = 1;)")));
        ASSERT_THAT(Values<ToInstKx*>(Record(u"Sm2"), u"local_columns"), ElementsAre(&Record(u"Col"))) << idType;

        const std::string text = Reload();
        EXPECT_THAT(Values<ToInstKx*>(Record(u"Sm2"), u"local_columns"), ElementsAre(&Record(u"Col"))) << idType << "\n"
                                                                                                       << text;
    }
}

// A load enters each child into the list of the parent it names, so a parent that does not list one, as a host may
// leave it, is written with it: the save then loads as it was written, and saves again to the same text.
TEST_F(WriteTest, AParentListsTheChildrenThatNameIt)
{
    ASSERT_TRUE(ReadsCleanly(Element("Test", "AoTest", "APPLATTR Runs, BASEATTR children, REF_TO Run;") +
                             Element("Run", "AoMeasurement", "APPLATTR Up, BASEATTR test, REF_TO Test;") +
                             Instance("Test", "Id = 1;") + Instance("Test", "Id = 2;") +
                             Instance("Run", "Id = 1; Up = 1;") + Instance("Run", "Id = 2; Up = 2;")));
    // Changes one side of the relation: the first Run now names the second Test, whose list still
    // lacks it.
    ASSERT_EQ(Record(u"Run").SetReferenceValue(u"test", &Record(u"Test", 2)), cErrCodeKx::Ok);

    const std::string first = Reload();
    const ToInstKx* runs[] = {&Record(u"Run"), &Record(u"Run", 2)};
    EXPECT_THAT(Values<ToInstKx*>(Record(u"Test"), u"children"), ElementsAre(runs[0]));
    // The added child goes behind the one already listed. The first Test keeps its entry for the
    // same Run: a child is added to a list here, but not taken out of the other.
    EXPECT_THAT(Values<ToInstKx*>(Record(u"Test", 2), u"children"), ElementsAre(runs[1], runs[0]));
    EXPECT_EQ(&Target(*runs[0], u"test"), &Record(u"Test", 2));
    EXPECT_EQ(WithoutDates(Write()), WithoutDates(first));
}

TEST_F(WriteTest, EveryApplicationElementIsDeclaredAfterItsBase)
{
    // First may refer to Third, which is declared last, but a base has to stand before the
    // elements built on it. AoMine starts like a base element yet belongs to the application, so
    // it has to be declared too, and Se\-cond carries its escape into the BASETYPE of Third.
    ASSERT_TRUE(ReadsCleanly(Element("First", "AoAny", "APPLATTR To, REF_TO Third;") + Element("AoMine", "AoAny") +
                             Element(R"(Se\-cond)", "AoMine") + Element("Third", R"(Se\-cond)") +
                             Instance("Third", "Name = \"deep\";") + Instance("AoMine", "Name = \"mine\";")));
    Reload();
    EXPECT_EQ(Entity(u"Third").GetLastSupertype(), &Entity(u"Se-cond"));
    EXPECT_EQ(Text(Record(u"Third"), u"name"), "deep");
    EXPECT_EQ(Text(Record(u"AoMine"), u"name"), "mine");
}

TEST_F(WriteTest, AnItemIsANumberOnlyWhereTheNumberLeadsBackToIt)
{
    ASSERT_TRUE(ReadsCleanly(Element("Q", "AoMeasurementQuantity", "APPLATTR Type, BASEATTR datatype;") +
                             Instance("Q", "Type = \"DT_ENUM\";")));
    const auto add = [&](WideView name, WideView second, int32_t value) {
        IEnumKx& enumeration = *model->CreateEnum(name);
        enumeration.AddItemWithValue(u"red", 0);
        enumeration.AddItemWithValue(second, value);
        Entity(u"Q").AddEnumAttribute(name, &enumeration, AttributeShape::Optional());
        Record(u"Q").SetStringValue(name, second);
    };
    const struct {
        const char16_t* name;
        const char* item;
        int32_t value;
    } cases[] = {{u"Plain", "green", 1},
                 {u"Sparse", "blue", 10},
                 {u"Blank", "dark red", 1},
                 {u"Twice", "r ed", 1},
                 {u"Bracket", "[m]", 1}};
    // The declaration lists items without their numbers, so a reader counts from 0. green is 1
    // both ways. blue has 10 but stands second; dark red holds a blank, r ed is red without its
    // blank, and [m] holds the marks that enclose a list. Whether the save picks number or text
    // for these, the reload has to give the same item.
    for (const auto& row : cases)
        add(row.name, StringBase(row.item), row.value);

    // The items of a base enumeration are listed where the option asks for it; without it the
    // declaration ends at DT_ENUM, as the next save shows.
    EXPECT_THAT(Write({.writeBaseModelEnums = true}), HasSubstr("DATATYPE DT_ENUM [DT_UNKNOWN,DT_STRING,"));
    const std::string text = Reload({.numericEnums = true});
    EXPECT_THAT(text, HasSubstr("datatype,DATATYPE DT_ENUM;\n  APPLATTR Plain,DATATYPE DT_ENUM [red,green];"));
    EXPECT_THAT(text, HasSubstr("Type = 30;\n  Plain = 1;"));
    EXPECT_EQ(Text(Record(u"Q"), u"datatype"), "DT_ENUM");
    for (const auto& row : cases)
        EXPECT_EQ(Text(Record(u"Q"), row.name), row.item);
}

TEST_F(WriteTest, ANumberThatNamesNoItemIsSavedAsWhatItIsHeldAs)
{
    // The reader holds such a number as a text that is no item; a save that writes items as numbers must still
    // write it, and as that text, which reads back as the same.
    const std::string source = Element("A", "AoMeasurementQuantity", "APPLATTR Kind, BASEATTR datatype;") +
                               Instance("A", "Id = 1; Kind = 99;") + Instance("A", "Id = 2; Kind = 3;");
    for (const bool numericEnums : {false, true}) {
        SCOPED_TRACE(numericEnums);
        ASSERT_EQ(Read(source), cErrCodeKx::Ok);
        ASSERT_EQ(Text(Record(u"A", 1), u"datatype"), "UNDEFINED");
        const std::string text = Write({.numericEnums = numericEnums});
        EXPECT_THAT(text, HasSubstr(R"(Kind = "UNDEFINED";)"));
        // 3 is the number of DT_FLOAT in the base enumeration, so the second instance can be
        // written either way. The text held for 99 names no item, so both settings give the same
        // line for it.
        EXPECT_THAT(text, HasSubstr(numericEnums ? "Kind = 3;" : R"(Kind = "DT_FLOAT";)"));
        ASSERT_EQ(ReadFile(folder.Read("out.atf")), cErrCodeKx::Ok) << text;
        EXPECT_EQ(Text(Record(u"A", 1), u"datatype"), "UNDEFINED");
        EXPECT_EQ(Text(Record(u"A", 2), u"datatype"), "DT_FLOAT");
    }
}

TEST_F(WriteTest, ImplicitValuesGoOnlyWhenTheParametersHoldThem)
{
    ASSERT_TRUE(ReadsCleanly(
        Columns() + Column("implicit_linear", "DT_DOUBLE, 0, 0.1") + Column("implicit_linear", "DT_LONG, 5, 6") +
        Instance("C", "Id = 3;") + Column("implicit_constant", "DT_SHORT, 9") +
        Column("implicit_constant", "DT_SHORT, 4", "P = 4;") + Column("implicit_linear", "DT_FLOAT, 1, 2, 3")));
    // Two columns now share one sequence. The parameters can replace it for the second column, but
    // the third still needs the values, so the sequence has to stay for that one.
    Record(u"C", 3).SetReferenceValue(u"values", &SequenceOf(2));

    Write();
    // The save itself has moved the values into the parameters: this looks at the store before the
    // reload.
    EXPECT_TRUE(Entity(u"double_sequence").instances().empty());
    Reload();
    // Of the linear columns, 0, 0.1 and 5, 6 are two values each and pass as the two parameters,
    // while the one with 1, 2, 3 keeps its sequence. Of the constant ones, 4 can go as P says 4
    // already, and 9 stays, having no P.
    EXPECT_THAT(Values<double>(Record(u"C", 1), u"generation_parameters"), ElementsAre(0, 0.1));
    EXPECT_THAT(Values<double>(Record(u"C", 2), u"generation_parameters"), ElementsAre(5, 6));
    for (const int32_t column : {1, 2, 5})
        EXPECT_EQ(Record(u"C", column).GetValueCount(u"values"), 0) << column;
    EXPECT_EQ(Text(Record(u"C", 3), u"sequence_representation"), "explicit");
    EXPECT_THAT(Values<int32_t>(SequenceOf(3), u"values"), ElementsAre(5, 6));
    EXPECT_THAT(Values<int16_t>(SequenceOf(4), u"values"), ElementsAre(9));
    EXPECT_THAT(Values<float>(SequenceOf(6), u"values"), ElementsAre(1, 2, 3));

    ASSERT_TRUE(ReadsCleanly(Columns(false) + Column("implicit_linear", "DT_DOUBLE, 0, 0.1")));
    Reload();
    EXPECT_THAT(Values<double>(SequenceOf(1), u"values"), ElementsAre(0, 0.1));
}

TEST_F(WriteTest, ASequenceWithoutValuesComesBack)
{
    for (const WriteOptions& options : {WriteOptions{}, kWithComponents}) {
        ASSERT_TRUE(ReadsCleanly(Columns() + Column("explicit", "DT_LONG") +
                                 Column("implicit_linear", "DT_DOUBLE", "P = 0, 0.5;")));
        EXPECT_THAT(Reload(options), HasSubstr("values = DATATYPE DT_LONG;"));
        EXPECT_EQ(SequenceOf(1).GetLength(u"values"), 0);
        EXPECT_EQ(SequenceOf(2).GetLength(u"values"), 0) << "its parameters do not say that it has no values";
    }
}

TEST_F(WriteTest, ComponentsTakeWhatTheyCanHold)
{
    ASSERT_TRUE(ReadsCleanly(Columns() + Column("explicit", "DT_DOUBLE, 1, 2, 3") + Column("explicit", "DT_DOUBLE, 4") +
                             Instance("C", "Id = 3;") + Column("explicit", "DT_LONG, 1, UNDEFINED, 3") +
                             Column("explicit", "DT_SHORT, 5")));
    // Shares a sequence between the first and the third column, so its three values must go into
    // the component file once and be found by both.
    Record(u"C", 3).SetReferenceValue(u"values", &SequenceOf(1));
    std::vector<double> thirds(70'000);
    // Many of these thirds have no finite form in binary or decimal: as bytes they survive a save
    // exactly, whereas a text of 14 digits would round them.
    std::ranges::generate(thirds, [count = 0]() mutable { return ++count / 3.0; });
    SequenceOf(2).SetDoubleValues(u"values", thirds.data(), 1, 70'000);
    // Makes out.I16 a folder, so the file for the shorts cannot be created; their values then have
    // to stay in the text.
    folder.Write("out.I16/in the way", "");

    // A component file is named after the text file, and Ω cannot be spelled in Windows-1252, so
    // the values stay in the text.
    EXPECT_THAT(Write(kWithComponents, "Ω.atf"), Not(HasSubstr("FILES")));
    const std::string text = Reload(kWithComponents);
    EXPECT_THAT(text, HasSubstr(" \n\nFILES\n COMPONENT CO_R64 = \"out.R64\";\nENDFILES;\n\nAPPLELEM"));
    EXPECT_THAT(
        text, HasSubstr("DATATYPE DT_DOUBLE\n,COMPONENT CO_R64\n  ,IEEEFLOAT8 70000\n  ,INIOFFSET 24\n  ,BLOCKSIZE 8\n"
                        "  ,VALPERBLOCK 1\n  ,VALOFFSETS 0\n ENDCOMPONENT;\n"));
    // The three shared values fill the bytes 0 to 23, hence the offset 24 above, and 3 + 70,000
    // values of 8 bytes make the size. The longs with an UNDEFINED among them get no file and stay
    // in the text.
    EXPECT_EQ(folder.Read("out.R64").size(), 70'003 * sizeof(double));
    EXPECT_TRUE(std::ranges::equal(Values<double>(SequenceOf(2), u"values"), thirds, std::equal_to<>()));
    for (const int32_t column : {1, 3})
        EXPECT_THAT(Values<double>(SequenceOf(column), u"values"), ElementsAre(1, 2, 3));
    EXPECT_THAT(Values<int32_t>(SequenceOf(4), u"values"), ElementsAre(1, kNone, 3));
    EXPECT_THAT(Values<int16_t>(SequenceOf(5), u"values"), ElementsAre(5));
}

TEST_F(WriteTest, AComponentFileLaysOutItsValuesInTheOrderTheTextNamesThem)
{
    ASSERT_TRUE(ReadsCleanly(Columns() + Column("explicit", "DT_DOUBLE, 1, 2") + Column("explicit", "DT_DOUBLE, 3")));
    ToInstKx& made = SequenceOf(1);
    Record(u"C", 1).SetReferenceValue(u"values", &SequenceOf(2));
    Record(u"C", 2).SetReferenceValue(u"values", &made);

    const std::string text = WithoutDates(Reload(kWithComponents));
    // The one value 3 lies at offset 0, since the first column names it, though its sequence was
    // made second. The reload makes the sequences in the order of the text, so a second save gives
    // the same bytes.
    EXPECT_THAT(text, HasSubstr("IEEEFLOAT8 1\n  ,INIOFFSET 0\n"));
    const std::string bytes = folder.Read("out.R64");
    EXPECT_EQ(WithoutDates(Write(kWithComponents)), text);
    EXPECT_EQ(folder.Read("out.R64"), bytes);
    EXPECT_THAT(Values<double>(SequenceOf(1), u"values"), ElementsAre(3));
    EXPECT_THAT(Values<double>(SequenceOf(2), u"values"), ElementsAre(1, 2));
}

TEST_F(WriteTest, ASaveOfASaveHasItsBytes)
{
    const struct {
        const char* what;
        std::string body;
    } cases[] = {
        {"an element that declares no id", "APPLELEM A, BASETYPE AoAny APPLATTR N, BASEATTR name; ENDAPPLELEM;"
                                           "INSTELEM A N = \"a\"; ENDINSTELEM;"},
        {"a reference into the base model without a value",
         Element("A", "AoUnit", "APPLATTR Dim, BASEATTR phys_dimension, REF_TO AoPhysicalDimension;") +
             Instance("A", "Id = 1;")},
        {"one that an element below inherits",
         Element("T", "AoTest") + Element("M", "AoMeasurement", "APPLATTR Up, BASEATTR test, REF_TO AoTest;") +
             Element("Below", "M") + Instance("Below", "Id = 1;")},
        {"one whose copy below keeps out the other side of a relation there",
         "APPLELEM Top, BASETYPE AoAny APPLATTR Id, BASEATTR id, DATATYPE DT_LONG; APPLATTR Up, BASEATTR parent;"
         " APPLATTR children, BASEATTR children, REF_TO AoAny, CARDINALITY 0, MANY; ENDAPPLELEM;"
         "APPLELEM Low, BASETYPE Top APPLATTR parent, BASEATTR parent, REF_TO Low; ENDAPPLELEM;"
         "INSTELEM Low Id = 1; ENDINSTELEM;"},
        {"a base relation without values that an element below declares again",
         Element("Top", "AoAny", "APPLATTR Owner, BASEATTR parent;") +
             Element("Low", "Top", "APPLATTR Up, BASEATTR parent, REF_TO Low;") + Instance("Low", "Id = 1;")},
        {"a reference without values that keeps the other side of a base relation out of the element above",
         Element("Top", "AoAny") + Element("Low", "Top", "APPLATTR Parent, REF_TO AoAny;") +
             Element("Other", "AoAny", "APPLATTR Kids, BASEATTR children, REF_TO AoAny, CARDINALITY 0, MANY;") +
             Instance("Top", "Id = 5;") + Instance("Other", "Id = 1; Kids = REF_TYPE Top 5;")},
        {"a base relation without values that is the other side of one with values",
         Element("A", "AoAny",
                 "APPLATTR Up, BASEATTR parent; APPLATTR Kids, BASEATTR children, REF_TO AoAny, CARDINALITY 0, MANY;") +
             Instance("A", "Id = 1; Kids = REF_TYPE A 2;") + Instance("A", "Id = 2;")},
        {"a base relation without values that takes the place of the parent's",
         Element("Top", "AoAny", "APPLATTR Up, BASEATTR parent, REF_TO Top;") +
             Element("Low", "Top", "APPLATTR Mine, BASEATTR parent, REF_TO AoAny;") + Instance("Top", "Id = 1;") +
             Instance("Low", "Id = 2;")},
        {"the other side of a base relation that a reader adds below another element",
         Element("Top", "AoAny", "APPLATTR Kids, BASEATTR children, REF_TO AoAny, CARDINALITY 0, MANY;") +
             Element("Low", "Top", "APPLATTR Kids, BASEATTR children, REF_TO AoAny, CARDINALITY 0, MANY;") +
             Instance("Low", "Id = 1; Kids = REF_TYPE Low 2;") + Instance("Low", "Id = 2;")},
        {"an attribute of its own named as one of the parent's that is left out",
         "APPLELEM Top, BASETYPE AoUnitUnderTest APPLATTR Children, BASEATTR children;"
         " APPLATTR Key, BASEATTR id, DATATYPE DT_LONG; ENDAPPLELEM;"
         "APPLELEM Low, BASETYPE Top APPLATTR Own, BASEATTR id, DATATYPE DT_LONG;"
         " APPLATTR Children, DATATYPE DT_STRING; ENDAPPLELEM;"
         "INSTELEM Low Own = 1; ENDINSTELEM;"},
        {"a single reference derived from a list",
         Element("Run", "AoAny", "APPLATTR Engine, BASEATTR children, REF_TO Run, CARDINALITY 0, 1;") +
             Instance("Run", "Id = 1; Engine = 1;")},
        {"an instance attribute of an element that is given its id",
         "APPLELEM A, BASETYPE AoAny APPLATTR N, BASEATTR name; ENDAPPLELEM;"
         "INSTELEM A N = \"a\"; x = DATATYPE DT_LONG, 1; ENDINSTELEM;"},
        {"an instance attribute without a value",
         Element("A", "AoAny") + Instance("A", "Id = 1; x = DATATYPE DT_LONG, UNDEFINED;")},
        {"lists that end in the marks of none",
         Element("A", "AoAny",
                 "APPLATTR L, DATATYPE DT_LONG, CARDINALITY 0, MANY; APPLATTR S, DATATYPE DT_STRING, CARDINALITY 0, "
                 "MANY; APPLATTR B, DATATYPE DT_BOOLEAN, CARDINALITY 0, MANY;") +
             Instance("A", R"(Id = 1; L = -1234567890, 2, -1234567890; S = "a", ";;;;;", UNDEFINED; B = TRUE, 5;)")},
    };
    for (const auto& [what, body] : cases) {
        // A text may log faults on the way in, but the reload of what was saved must be free of
        // them. The second save starts from what the reader made of the first, so an id, a
        // relation or an inherited copy that one side adds and the other does not expect shows as
        // a difference.
        ASSERT_EQ(Read(body), cErrCodeKx::Ok) << what;
        const std::string first = WithoutDates(Reload());
        EXPECT_EQ(WithoutDates(Write()), first) << what;
    }
}

TEST_F(WriteTest, Refusals)
{
    ASSERT_TRUE(ReadsCleanly(Element("A", "AoAny") + Instance("A", "x = DATATYPE DT_LONG, 1;")));
    EXPECT_EQ(TryToWrite({}, "missing/out.atf"), cErrCodeKx::FileOperationFailed);

    folder.Write("out.atf", "old");
    Record(u"long_attribute").SetStringValue(u"name", u"1st");
    // The name of the instance attribute starts with a digit, which the spelling refuses. This
    // comes out as a code, whereas the newly created structure below makes the save throw.
    EXPECT_EQ(TryToWrite(), cErrCodeKx::CannotOpenFile);

    model = CreateStructure();
    EXPECT_THROW(TryToWrite(), ToIntMsgKx);
    // No half-written file is left beside the old one: run.atf and run.log come from the load, and
    // out.atf keeps its content through the refused saves.
    EXPECT_THAT(folder.List(), ElementsAre("out.atf", "run.atf", "run.log"));
    EXPECT_EQ(folder.Read("out.atf"), "old");
}

} // namespace
} // namespace Kestrix::atf
