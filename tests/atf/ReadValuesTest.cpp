/*
 * Checks how a load turns the values written in an ATF text into values, references and sequences
 * of the store. A test joins element declarations and instance texts, reads them, and compares
 * what the store holds with what it should hold, and often the log as well. The tests that read
 * several texts in a row count on a fresh store and a fresh log for each read, since they ask for
 * the first instance again. The second fixture adds a binary file beside the text, whose bytes the
 * COMPONENT values address.
 */
#include "atf/ReadFixture.h"

#include <bit>
#include <numeric>

namespace Kestrix::atf {
namespace {

using std::nullopt;
using testing::ElementsAre;
using testing::HasSubstr;

class ReadValues : public ReadFixture {
protected:
    // Special has no attributes of its own: it is there to hold an instance that is a Thing by
    // inheritance but belongs to another element. The Data attribute of Column has no type, so the
    // type comes from the values, and these go into a separate sequence instance.
    const std::string elements =
        Element(
            "Thing", "AoAny",
            "APPLATTR s, DATATYPE DT_SHORT; APPLATTR f, DATATYPE DT_FLOAT; APPLATTR when, DATATYPE DT_DATE;"
            "APPLATTR n, DATATYPE DT_LONG, CARDINALITY 0, MANY; APPLATTR x, DATATYPE DT_DOUBLE, CARDINALITY 0, MANY;"
            "APPLATTR colour, DATATYPE DT_ENUM [red, green]; APPLATTR r, REF_TO Thing, CARDINALITY 0, MANY;"
            "APPLATTR t, DATATYPE DT_STRING, CARDINALITY 0, MANY;") +
        Element("Special", "Thing") +
        Element("Column", "AoLocalColumn",
                "APPLATTR Data, BASEATTR values, DATATYPE DT_UNKNOWN, CARDINALITY 0, MANY;"
                "APPLATTR Flags, BASEATTR flags; APPLATTR value_count, DATATYPE DT_LONG;"
                "APPLATTR Kind, BASEATTR sequence_representation, DATATYPE DT_ENUM;");

    // Positions count from 1 in the order in which the instances came into the store. This
    // includes those that a reference by name created, so Thing(2) need not be the second one
    // written in the text.
    ToInstKx& Thing(int32_t index = 1) const { return Record(u"Thing", index); }
    ToInstKx& Sequence() const { return Target(Record(u"Column"), u"values"); }
};

TEST_F(ReadValues, LiteralsTakeTheAttributesType)
{
    // The text gives n twice, first with six values, so that a second list written over the first
    // without shortening it would show three stray nines.
    ASSERT_TRUE(ReadsCleanly(elements + Instance("Thing", R"(s = 70000; f = 70000; when = "20240229101500"; colour = 1;
                                                  n = 9,9,9,9,9,9; n = 1, 2, TRUE; x = 1, UNDEFINED, "a", 4;
                                                  t = "7", 1, -9000000000;)") +
                             Instance("Thing", "n = 1, UNDEFINED, 2.5, 4; s = 1; s = ; f = UNDEFINED; r = ;") +
                             Instance("Thing", R"(n = 1, 2, 3; n = ; t = "a", "b"; t = UNDEFINED;)") +
                             Instance("Column", "Kind = \"Implicit_Linear\";")));
    // 70000 does not fit 16 bits and wraps: 70000 - 65536 = 4464. No fault is logged for it.
    EXPECT_EQ(Thing().Value<int16_t>(u"s"), 4464);
    EXPECT_EQ(Thing().Value<float>(u"f"), 70000.0F);
    EXPECT_EQ(Thing().Value<ToTimeKx>(u"when"), ToTimeKx("20240229101500"));
    EXPECT_EQ(Text(Thing(), u"colour"), "green");
    EXPECT_THAT(Values<int32_t>(Thing(), u"n"), ElementsAre(1, 2, 1));
    // In a list of doubles UNDEFINED is held as the store's own undefined number, so the position
    // has a value, whereas the text "a" leaves it without one. In a list of longs UNDEFINED leaves
    // an empty position.
    EXPECT_THAT(Values<double>(Thing(), u"x"), ElementsAre(1.0, model->UndefinedDouble(), nullopt, 4.0));
    EXPECT_THAT(Values<StringBase>(Thing(), u"t"), ElementsAre(u"7", u"1", u"-9000000000"));
    EXPECT_THAT(Values<int32_t>(Thing(2), u"n"), ElementsAre(1, nullopt, nullopt, 4));
    EXPECT_THAT(Values<int16_t>(Thing(2), u"s"), ElementsAre(nullopt));
    EXPECT_THAT(Values<float>(Thing(2), u"f"), ElementsAre(nullopt));
    // An assignment without values also takes the place of a whole list given before.
    EXPECT_THAT(Values<int32_t>(Thing(3), u"n"), ElementsAre(nullopt));
    EXPECT_THAT(Values<StringBase>(Thing(3), u"t"), ElementsAre(nullopt));
    EXPECT_EQ(Text(Record(u"Column"), u"sequence_representation"), "implicit_linear") << "as the enumeration has it";
}

TEST_F(ReadValues, ALaterAssignmentLeavesNothingOfAnEarlierOne)
{
    // A list does also where its values do not suit the type, or name a reference, which takes its place only later;
    // a single value that does not suit the type leaves the one before.
    ASSERT_TRUE(
        ReadsCleanly(elements + Instance("Thing", R"(Name = "a"; n = 1, 2, 3; n = UNDEFINED, 7;
                                                  x = 1, 2, 3; x = 4, "no"; t = "a", "b", "c"; t = UNDEFINED, "d";
                                                  r = "a", "a"; r = 1, UNDEFINED;)") +
                     Instance("Thing", R"(Id = 1; Name = "b"; r = 1, 1; r = ; n = 5, 6; n = 2.5; s = 5; s = "no";)")));
    EXPECT_THAT(Values<int32_t>(Thing(), u"n"), ElementsAre(nullopt, 7));
    EXPECT_THAT(Values<double>(Thing(), u"x"), ElementsAre(4.0, nullopt));
    EXPECT_THAT(Values<StringBase>(Thing(), u"t"), ElementsAre(nullopt, u"d"));
    EXPECT_THAT(Values<ToInstKx*>(Thing(), u"r"), ElementsAre(&Thing(2), nullopt));
    // An empty assignment leaves a reference list with no positions, unlike a value list, where
    // one empty position stays.
    EXPECT_THAT(Values<ToInstKx*>(Thing(2), u"r"), ElementsAre());
    EXPECT_THAT(Values<int32_t>(Thing(2), u"n"), ElementsAre(nullopt));
    // The difference here is between a list and a single value: 2.5 has cleared 5, 6 from n, while
    // "no" leaves the 5 in s.
    EXPECT_THAT(Values<int16_t>(Thing(2), u"s"), ElementsAre(5));
}

TEST_F(ReadValues, ANamedTypeIsConvertedAndForgesNoReference)
{
    ASSERT_EQ(Read(elements + Instance("Thing", "Id = 1; x = DATATYPE DT_FLOAT, 0.1; r = DATATYPE DT_LONGLONG, 4096;"
                                                "n = REF_TYPE Thing 1;")),
              cErrCodeKx::Ok);
    // The literal is first taken as the named float and then widened, so the list holds about
    // 0.100000001 and not the double nearest to 0.1.
    EXPECT_THAT(Values<double>(Thing(), u"x"), ElementsAre(double{0.1F}));
    // A number must not pass for a reference: the attribute holds pointers to instances, and 4096
    // would lead to none. Nor does a reference become a long.
    EXPECT_EQ(Thing().GetValueCount(u"r"), 0);
    EXPECT_EQ(Thing().GetValueCount(u"n"), 0);
    EXPECT_THAT(log, HasSubstr("Reference attribute could not be set."));
}

TEST_F(ReadValues, FaultsAreLoggedAndReadingGoesOn)
{
    // Each row pairs instance texts with a piece of the log they must cause. In the row with r = 5
    // the one instance with that Id belongs to Special: a plain number is looked up in the element
    // the relation names, and not in one below it.
    const std::pair<std::string, std::string> cases[] = {
        {Instance("Thing", "extra = 7;"), "extra*** Wrong Attribute ***\n"},
        {Instance("Thing", "extra = DATATYPE DT_ENUM, 7;"), "extra*** Wrong Attribute ***\n"},
        {Instance("Thing", "f = 1.5, -2.5;"), "Attribute f keeps only its first value."},
        {Instance("Thing", "colour = 2;"), " *** Illegal enumeration ***\n"},
        {Instance("Column", "Kind = \"odd\";"), " *** Illegal enumeration: odd ***\n"},
        {Instance("Special", "Id = 5;") + Instance("Thing", "r = 5;"), "instance not found. ***\nThing.r = "},
        {Instance("long_sequence", "values = 1;"), "\nInstance of entity without ID attribute."},
    };
    for (const auto& [instances, message] : cases) {
        EXPECT_EQ(Read(elements + instances), cErrCodeKx::Ok) << instances;
        EXPECT_THAT(log, testing::AllOf(HasSubstr(message), HasSubstr("Non-fatal errors found")));
    }
}

TEST_F(ReadValues, AnItemNumberThatNamesNoItemReadsBackAsItIsHeld)
{
    for (const char* kind : {"99", "\"UNDEFINED\""}) {
        EXPECT_EQ(Read(elements + Instance("Column", std::string("Kind = ") + kind + ";")), cErrCodeKx::Ok) << kind;
        EXPECT_EQ(Text(Record(u"Column"), u"sequence_representation"), "UNDEFINED") << kind;
        EXPECT_THAT(log, HasSubstr(" *** Illegal enumeration ***\n")) << kind;
    }
}

TEST_F(ReadValues, ReferencesById)
{
    ASSERT_TRUE(ReadsCleanly(
        elements +
        Instance("Thing", "Id = 1; r = 7,7,7,7,7,7,7; r = 0, -3, 4294967297, 1, UNDEFINED, REF_TYPE Special 0;") +
        Instance("Thing", "Id = 0;") + Instance("Thing", "Id = 0;") + Instance("Thing", "Id = -3;") +
        Instance("Thing", "Id = 4294967297;") + Instance("Special", "Id = 0;")));
    // 0 belongs to the second and the third Thing, and the last one wins. 4294967297 is 2^32 + 1:
    // cut to 32 bits it would be 1 and lead to the first Thing instead of the fifth. The Id 0 of
    // Special is reached by the REF_TYPE that names this element.
    EXPECT_THAT(Values<ToInstKx*>(Thing(), u"r"),
                ElementsAre(&Thing(3), &Thing(4), &Thing(5), &Thing(1), nullopt, &Record(u"Special")));
}

TEST_F(ReadValues, AnIdOfRealsIsFoundByTheWholeNumbersItHolds)
{
    ASSERT_TRUE(ReadsCleanly(
        "APPLELEM F, BASETYPE AoAny APPLATTR Key, BASEATTR id, DATATYPE DT_FLOAT, CARDINALITY 0, MANY;"
        " APPLATTR To, REF_TO F, CARDINALITY 0, MANY; APPLATTR Far, REF_TO D, CARDINALITY 0, MANY; ENDAPPLELEM;"
        "APPLELEM D, BASETYPE AoAny APPLATTR Key, BASEATTR id, DATATYPE DT_DOUBLE; ENDAPPLELEM;" +
        Instance("F", "Key = -5., 7.5; To = -5, 3; Far = 2;") + Instance("F", "Key = 3.0E0;") +
        Instance("D", "Key = 2.;")));
    EXPECT_THAT(Values<ToInstKx*>(Record(u"F"), u"To"), ElementsAre(&Record(u"F"), &Record(u"F", 2)));
    EXPECT_THAT(Values<ToInstKx*>(Record(u"F"), u"Far"), ElementsAre(&Record(u"D")));
}

TEST_F(ReadValues, AReferenceByNameFindsTheFirstInstanceOrCreatesOne)
{
    ASSERT_TRUE(ReadsCleanly(elements + Instance("Thing", R"(Name = "a"; r = "A", "b", "B", "c"; Name = "c";)") +
                             Instance("Thing", R"(Name = "b"; r = "b", "c", "a";)")));
    // Names are looked up while the text is read, without regard to case. "A" finds the first
    // Thing, still called "a"; "b" finds none and creates the second, which "B" then finds; "c"
    // creates the third. After that the first one is renamed to "c".
    EXPECT_THAT(Values<ToInstKx*>(Thing(1), u"r"), ElementsAre(&Thing(1), &Thing(2), &Thing(2), &Thing(3)));
    // The instance written second is the fourth in the store. Its name "b" is found first in the
    // second Thing, "c" in the renamed first one before the third, and "a" is borne by none now,
    // so a fifth is created.
    EXPECT_THAT(Values<ToInstKx*>(Thing(4), u"r"), ElementsAre(&Thing(2), &Thing(1), &Thing(5)));
    EXPECT_EQ(Text(Thing(5), u"name"), "a");
}

TEST_F(ReadValues, TypedValuesOfAnUnknownNameBecomeInstanceAttributes)
{
    ASSERT_TRUE(
        ReadsCleanly(elements + Instance("Thing", R"(Gear = DATATYPE DT_LONG, 7, 8; Note = DATATYPE DT_STRING "x";
                                                             Big = DATATYPE DT_LONGLONG 5000000000;)")));
    EXPECT_THAT(Values<ToInstKx*>(Thing(), u"instance_attributes"),
                ElementsAre(&Record(u"long_attribute"), &Record(u"string_attribute"), &Record(u"double_attribute")));
    EXPECT_EQ(Text(Record(u"long_attribute"), u"name"), "Gear");
    EXPECT_THAT(Values<int32_t>(Record(u"long_attribute"), u"values"), ElementsAre(7, 8));
    EXPECT_THAT(Values<double>(Record(u"double_attribute"), u"values"), ElementsAre(5e9));
}

/// Long lists of reals: each separator, each literal that is no real and each change of type must leave every value
/// in its place, and the log must echo the list as written.
TEST_F(ReadValues, LongListsOfRealsKeepEachValueInPlace)
{
    constexpr int kCount = 9000;
    const std::string separators[] = {", ", "\n,", " ", ",/* one */", " // two\n", "\t,\n"};
    std::string list;
    std::vector<double> written;
    for (int i = 0; i < kCount; ++i) {
        if (i > 0)
            list += separators[i % std::size(separators)];
        // True at 4096 and 8193: a whole number without a point then interrupts the run of reals
        // and must still land in its place.
        if (i % 4097 == 4096) {
            list += std::to_string(i);
            written.push_back(i);
        } else if (i == 7000) {
            // One step writes three literals, so written ends up with 9002 values and not kCount.
            // D marks an exponent as E does, which makes 2.5D1 equal to 25.
            list += "NaN, 2.5D1, -1e-1";
            written.insert(written.end(), {std::numeric_limits<double>::quiet_NaN(), 25.0, -0.1});
        } else {
            list += std::to_string(i) + ".25";
            written.push_back(i + 0.25);
        }
    }
    using Stored = double (*)(double);
    const auto expected = [&](Stored stored) {
        std::vector<std::optional<double>> values;
        for (const double value : written)
            values.emplace_back(stored(value));
        return values;
    };
    const Stored asDouble = [](double value) { return value; };
    const Stored asFloat = [](double value) { return double{static_cast<float>(value)}; };
    const Stored asLong = [](double value) { return static_cast<double>(ConvertNumber<int32_t>(value)); };
    // Exact, but where a NaN was written only whether a value is there: the store has its own NaN, and its own
    // conversion of it into a long.
    const auto bits = [&](const std::vector<std::optional<double>>& values) {
        // Reads written at the same index, so a list passed in must match it in length. That is
        // why the loop below compares sizes and drops the leading value first.
        std::vector<std::optional<uint64_t>> out;
        for (size_t at = 0; at < values.size(); ++at) {
            if (values[at])
                out.emplace_back(std::isnan(written[at]) ? 1 : std::bit_cast<uint64_t>(*values[at]));
            else
                out.emplace_back();
        }
        return out;
    };

    // A real that is no long only takes its place; after the type changes, the reals go into the longs.
    const std::tuple<std::string, std::string, WideView, Stored, size_t> cases[] = {
        {"V1.4", "DATATYPE DT_DOUBLE, ", u"double_sequence", asDouble, 0},
        {"V1.4", "DATATYPE DT_FLOAT, ", u"float_sequence", asFloat, 0},
        {"V1.3", "", u"double_sequence", asDouble, 0},
        {"V1.4", "DATATYPE DT_LONG, 1.5, DATATYPE DT_DOUBLE, ", u"long_sequence", asLong, 1},
    };
    // In the last row the list opens as DT_LONG with 1.5, which leaves an empty position, and then
    // turns to DT_DOUBLE. The first type has settled the sequence, so the reals are converted to
    // longs and the list has 9003 positions.
    for (const auto& [version, prefix, sequence, stored, skipped] : cases) {
        ASSERT_TRUE(ReadsCleanly(elements + Instance("Column", "Data = " + prefix + list + ";"), version)) << prefix;
        ASSERT_EQ(&Sequence(), &Record(sequence)) << prefix;
        std::vector<std::optional<double>> values = Values<double>(Sequence(), u"values");
        ASSERT_EQ(values.size(), written.size() + skipped) << prefix;
        // Where no value is skipped the front is compared with itself, so the line tells something
        // in the row with the leading 1.5 alone.
        EXPECT_EQ(values.front(), skipped ? std::nullopt : values.front()) << prefix;
        values.erase(values.begin(), values.begin() + static_cast<ptrdiff_t>(skipped));
        EXPECT_EQ(bits(values), bits(expected(stored))) << prefix;
        EXPECT_THAT(log, HasSubstr(list)) << prefix;
    }
    ASSERT_TRUE(ReadsCleanly(elements + Instance("Thing", "x = " + list + ";")));
    EXPECT_EQ(bits(Values<double>(Thing(), u"x")), bits(expected(asDouble)));
}

TEST_F(ReadValues, ColumnValuesGoIntoASequence)
{
    const std::tuple<std::string, std::string, WideView> cases[] = {
        {"V1.4", "DATATYPE DT_FLOAT, 1., 2", u"float_sequence"},
        {"V1.4", "DATATYPE DT_LONGLONG, 1, 2", u"double_sequence"},
        {"V1.4", "DATATYPE DT_LONG, 1, DATATYPE DT_SHORT, 2", u"long_sequence"},
        {"V1.3", "DATATYPE DT_SHORT, 1, 2", u"short_sequence"},
        {"V1.3", "1, 2.0", u"double_sequence"},
    };
    // The first type named picks the sequence: DT_LONG followed by DT_SHORT stays in
    // long_sequence. A DT_LONGLONG goes into double_sequence. In V1.3 the type may be left out,
    // and 1, 2.0 then gives doubles although it starts with a whole number.
    for (const auto& [version, values, sequence] : cases) {
        ASSERT_TRUE(ReadsCleanly(elements + Instance("Column", "Data = " + values + ";"), version));
        EXPECT_EQ(&Sequence(), &Record(sequence)) << values;
        EXPECT_THAT(Values<double>(Sequence(), u"values"), ElementsAre(1.0, 2.0)) << values;
    }
    // Without the V1.3 of the rows above, a list that names no type fails the load, unlike the
    // faults that are logged and passed over.
    EXPECT_EQ(Read(elements + Instance("Column", "Data = 1.0;")), cErrCodeKx::Failed);
    EXPECT_THAT(log, HasSubstr("\nValues error on ATF-File.\n"));
    EXPECT_EQ(Read(elements + Instance("Column", "Data = DATATYPE DT_ENUM, 1;")), cErrCodeKx::Failed);
    EXPECT_THAT(log, HasSubstr("\nWrong sequence entity!!!\n"));
}

// An ATFX load folds a calibrated column into a linear one, and says so where it cannot for want of a parameter; so
// does this load, which keeps the column as it is, so that a save as ATFX loads again without a word more.
TEST_F(ReadValues, ACalibratedColumnWithoutItsThreeParametersIsLogged)
{
    const std::string calibrated =
        Element("Calibrated", "AoLocalColumn",
                "APPLATTR Kind, BASEATTR sequence_representation, DATATYPE DT_ENUM;"
                "APPLATTR P, BASEATTR generation_parameters, DATATYPE DT_DOUBLE, CARDINALITY 0, MANY;");
    const struct {
        std::string instance;
        bool logged;
    } cases[] = {
        {Instance("Calibrated", "Kind = \"raw_linear_calibrated\"; P = 1, 2;"), true},
        {Instance("Calibrated", "Kind = \"raw_linear_calibrated_external\";"), true},
        {Instance("Column", "Kind = \"raw_linear_calibrated\";"), true},
        {Instance("Calibrated", "Kind = \"raw_linear_calibrated\"; P = 1, 2, 10;"), false},
        {Instance("Calibrated", "Kind = \"raw_linear\"; P = 1, 2;"), false},
    };
    const std::string message =
        "\n*** ERROR: Attribute 'generation_parameters' is not set. Three values required!! ***\n";
    for (const auto& [instance, logged] : cases) {
        ASSERT_EQ(Read(elements + calibrated + instance), cErrCodeKx::Ok) << instance;
        EXPECT_EQ(log.find(message) != std::string::npos, logged) << instance << log;
    }
}

// An ATFX load names a column without a sequence representation, and an ATFX save cannot give it one; so this load
// names it too, whether its element has no such attribute or the column no value of it.
TEST_F(ReadValues, AColumnWithoutASequenceRepresentationIsLogged)
{
    const std::string bare = Element("Bare", "AoLocalColumn", "APPLATTR Name, BASEATTR name;");
    const struct {
        std::string instance;
        bool logged;
    } cases[] = {
        {Instance("Bare", "Name = \"rpm\";"), true},
        {Instance("Column", "Data = DATATYPE DT_DOUBLE, 1.5, 2.5;"), true},
        {Instance("Column", "Kind = UNDEFINED;"), true},
        {Instance("Column", "Kind = \"explicit\"; Data = DATATYPE DT_DOUBLE, 1.5;"), false},
        {Instance("Thing", "s = 1;"), false},
    };
    const std::string message = "\n*** ERROR: Attribute 'sequence_representation' contains no values!! ***\n";
    for (const auto& [instance, logged] : cases) {
        ASSERT_EQ(Read(elements + bare + instance), cErrCodeKx::Ok) << instance;
        EXPECT_EQ(log.find(message) != std::string::npos, logged) << instance << log;
    }
}

class ReadComponents : public ReadValues {
protected:
    /// The file holds the 32-bit integers from 0 up.
    void WriteComponent(size_t count)
    {
        std::vector<int32_t> values(count);
        std::iota(values.begin(), values.end(), 0);
        // The bytes go out as they lie in memory, so the long at byte offset n is n / 4. The
        // 16-bit reads below expect its low half first.
        folder.Write("run.I32", {reinterpret_cast<const char*>(values.data()), count * sizeof(int32_t)});
    }

    static std::string Component(const std::string& typeAndCount, int64_t start, int64_t block, int64_t perBlock = 1,
                                 const std::string& offsets = "0", const std::string& name = "c")
    {
        return "COMPONENT " + name + ", " + typeAndCount + ", INIOFFSET " + std::to_string(start) + ", BLOCKSIZE " +
               std::to_string(block) + ", VALPERBLOCK " + std::to_string(perBlock) + ", VALOFFSETS " + offsets +
               "\n ENDCOMPONENT";
    }

    // C is listed twice and the later path counts, as the first leads to no file. The values ask
    // for it as c, so the case of letters does not matter. The entry folder names a directory,
    // which cannot be read as a file.
    const std::string head =
        R"(FILES COMPONENT C = "gone"; COMPONENT C = "run.I32"; COMPONENT folder = "."; ENDFILES;)" + elements;
};

TEST_F(ReadComponents, Layouts)
{
    // Six longs make 24 bytes. DT_LONG 0 asks for as many as there are, so from byte 8 it gives 2
    // to 5. In the second row a block has 12 bytes and two values at offsets 4 and 0: bytes 4, 0
    // and 16 hold 1, 0 and 4, and the surplus offset 8 is passed over. Shorts from byte 4 in steps
    // of 2 see both halves of 1 and then 2, hence 1, 0, 2.
    WriteComponent(6);
    const std::tuple<std::string, std::vector<std::optional<int32_t>>, std::string> cases[] = {
        {Component("DT_LONG 0", 8, 4), {2, 3, 4, 5}, ""},
        {Component("DT_LONG 3", 0, 12, 2, "4, 0, 8"), {1, 0, 4}, ""},
        {Component("DT_LONG 3", 4, 8), {1, 3, 5}, ""},
        {Component("DT_SHORT 3", 4, 2), {1, 0, 2}, ""},
        {"9, " + Component("DT_LONG 2", 0, 4) + ", " + Component("DT_LONG 1", 20, 4) + ", 9", {9, 0, 1, 5, 9}, ""},
        {Component("DT_LONG 9000000000000000000", 16, 4), {4, 5}, "is incomplete"},
        {Component("DT_LONG 2", 4, INT64_MAX, 2, "0, 9223372036854775807"), {1}, "is incomplete"},
        {Component("DT_LONG 1", 4294967296, 4), {}, "is incomplete"},
        {Component("DT_LONG 0", 16, 1, 3, "0, 0, 0"), {4, 4}, "is incomplete"},
        {Component("DT_BYTE 1", 0, 1), {}, "is not supported"},
        {Component("DT_LONG 1", 0, 0), {}, "is not supported"},
        {Component("DT_LONG -1", 0, 4), {}, "is not supported"},
        {Component("DT_LONG 1", 0, 4, 2000000000), {}, "is not supported"},
        {Component("DT_LONG 1", 0, 4, 1, "0", "folder"), {}, "not found"},
    };
    for (const auto& [list, values, fault] : cases) {
        // A component that cannot be read in full does not fail the load: the values that lie
        // within the file are kept and the fault is logged. The rows with huge counts and offsets
        // check that addresses do not wrap back into the file.
        ASSERT_EQ(Read(head + Instance("Column", "Data = DATATYPE DT_LONG, " + list + ";")), cErrCodeKx::Ok) << list;
        EXPECT_EQ(Values<int32_t>(Sequence(), u"values"), values) << list;
        EXPECT_THAT(log, HasSubstr(fault.empty() ? "read successfully" : fault + ". ***\n")) << list;
    }
}

TEST_F(ReadComponents, ALongComponentOfAnOldFileGetsASequenceOfItsOwnType)
{
    constexpr int32_t kCount = 50'000;
    // One value more than the column announces: the component asks for as many as there are, so
    // value_count has to set the end at 50000.
    WriteComponent(kCount + 1);
    ASSERT_TRUE(ReadsCleanly(
        head + Instance("Column", "value_count = 50000; Data = " + Component("DT_LONG 0", 0, 4) + ";"), "V1.3"));
    ASSERT_EQ(&Sequence(), &Record(u"long_sequence"));
    std::vector<std::optional<int32_t>> expected(kCount);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(Values<int32_t>(Sequence(), u"values"), expected);
}

TEST_F(ReadComponents, FlagsLeaveTheValuesAlone)
{
    WriteComponent(2);
    ASSERT_TRUE(ReadsCleanly(
        head + Instance("Column", "Data = DATATYPE DT_DOUBLE, 0.5; Flags = " + Component("DT_SHORT 2", 0, 4) + ";")));
    EXPECT_THAT(Values<double>(Sequence(), u"values"), ElementsAre(0.5));
    EXPECT_THAT(Values<int16_t>(Record(u"Column"), u"flags"), ElementsAre(0, 1));
}

} // namespace
} // namespace Kestrix::atf
