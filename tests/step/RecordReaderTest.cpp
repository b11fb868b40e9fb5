/*
 * Reads STEP files into a store whose entities come from an EXPRESS schema, and checks the result
 * mainly by the records that a save writes. The schema has to be read before the data, since
 * records of an entity that it does not declare make the read fail. A save numbers the records
 * anew, so expected numbers often differ from those in the input. Other tests cover broken or
 * cut-off files and several texts in one stream.
 */
#include "StepTest.h"

#include "step/Reader.h"

namespace test {
namespace {

using RecordReader = StepTest;

TEST_F(RecordReader, ConvertsWhatAnAttributeCanTakeAndDropsTheRest)
{
    // Each case gives the type of attribute x, the parameter in the file and what a save writes
    // back, where $ stands for no value. In INTEGER(1) one byte is kept, so 258, which is 256 + 2,
    // becomes 2. 2147483648 exceeds a 32-bit integer and is dropped, not cut. Nested lists are
    // flattened.
    const struct {
        std::string typing, parameter, stored;
    } cases[] = {
        {"INTEGER(1)", "258", "2"},
        {"INTEGER(2)", "-3", "-3"},
        {"INTEGER", "-2147483648", "-2147483648"},
        {"INTEGER", "2147483648", "$"},
        {"INTEGER", "1.5", "$"},
        {"INTEGER", ".UNKNOWN.", "2"},
        {"INTEGER", "#1", "$"},
        {"REAL", "10000000000", "10000000000."},
        {"REAL", ".T.", "$"},
        {"REAL(4)", "+.25e1", "2.500000"},
        {"LOGICAL", ".TRUE.", ".T."},
        {"STRING", ".item.", "'item'"},
        {"STRING", ".T.", "$"},
        {"STRING", "'\xE4'", "'/X/E4'"},
        {"STRING", "('a','b')", "'a'"},
        {"STRING", "'" + std::string(40'000, 'a') + "'", "\n'" + std::string(40'000, 'a') + "'"},
        {"answer", ".TRUE.", ".TRUE."},
        {"t_date", "'20260312094230005'", "'20260312094230005'"},
        {"LIST [0:?] OF INTEGER", "((1,2),($,4))", "(1,2,$,4)"},
        {"LIST [0:?] OF INTEGER", "()", "()"},
        {"e", "#1", "#1"},
        {"e", "#7", "$"},
    };
    for (const auto& [typing, parameter, stored] : cases) {
        // Each case declares e with another type, so the store must be emptied first.
        Reset();
        ReadSchema("TYPE answer = ENUMERATION OF (true); END_TYPE; TYPE t_date = STRING; END_TYPE;"
                   "ENTITY e; x : " +
                   typing + "; END_ENTITY;");
        // The entity has one attribute, so the string and the nested list after it must be skipped
        // without failing the read.
        ReadData("#1=E(" + parameter + ",'surplus',(#1,2));");
        EXPECT_EQ(Records(), "#1=E(" + stored + ");\n") << typing;
    }
}

TEST_F(RecordReader, SetsBothSidesOfRelationsThatPointEitherWay)
{
    ReadSchema(R"(ENTITY whole; INVERSE parts : SET [0:?] OF part FOR owner; END_ENTITY;
        ENTITY part; owner : whole; size : INTEGER; END_ENTITY;
        ENTITY crate SUBTYPE OF (whole); label : STRING; END_ENTITY;)");
    // Part #5 refers ahead to a record not yet read. Of the two records numbered #9 the first, the
    // crate, receives the references. The number 0 does not resolve, so the last part is saved
    // with $ as its owner.
    ReadData("#5=PART(#9,1); #9=CRATE('c'); #9=WHOLE(); #2=PART(#9,2); #0=PART(#0,3);");
    EXPECT_EQ(Last(u"crate").GetValueCount(u"parts"), 2);
    // Positions count from 1 and follow the file here, so the second entry is the part of size 2.
    EXPECT_EQ(Last(u"crate").Value<ToInstKx*>(u"parts", 2), Entity(u"part").GetInstance(2));
    EXPECT_EQ(Records(), "#1=WHOLE();\n#2=PART(#5,1);\n#3=PART(#5,2);\n#4=PART($,3);\n#5=CRATE('c');\n");
}

TEST_F(RecordReader, AnInverseListReadsAlikeFromTheFileThatASaveWrites)
{
    constexpr std::string_view kSchema = R"(ENTITY holder; owner : whole; END_ENTITY;
        ENTITY whole; INVERSE held : SET [0:?] OF holder FOR owner; END_ENTITY;
        ENTITY piece SUBTYPE OF (holder); END_ENTITY;)";
    ReadSchema(kSchema);
    // Lists the holders in the order of the inverse attribute, by entity name and id. The id
    // cannot be the number in the file: a save turns piece #2 into #3, yet both lists must be
    // equal.
    const auto held = [&] {
        std::string names;
        const ToInstKx& whole = Last(u"whole");
        for (int32_t position = 1; position <= whole.GetValueCount(u"held"); ++position) {
            const ToInstKx* holder = *whole.Value<ToInstKx*>(u"held", position);
            names += Utf8(holder->GetEntity().GetInternalName()) + std::to_string(holder->GetId()) + " ";
        }
        return names;
    };
    // The save writes the records of each entity together, in the order of the entities.
    ReadData("#1=WHOLE(); #2=PIECE(#1); #3=HOLDER(#1); #4=PIECE(#1);");
    const std::string read = held();
    EXPECT_EQ(Records(), "#1=HOLDER(#2);\n#2=WHOLE();\n#3=PIECE(#2);\n#4=PIECE(#2);\n");
    const std::string saved = folder.Read("out.stp");
    Reset();
    ReadSchema(kSchema);
    ASSERT_EQ(Read(saved), cErrCodeKx::Ok) << Log();
    // In the first file a piece comes before the holder, in the saved one after it, so the order
    // of the list must not depend on the order of the records.
    EXPECT_EQ(held(), read);
}

TEST_F(RecordReader, AStarTakesItsValueFromBeforeTheOwnAttributes)
{
    ReadSchema(R"(ENTITY top; a : INTEGER; b : INTEGER; END_ENTITY;
        ENTITY e SUBTYPE OF (top); c : INTEGER; d : INTEGER; END_ENTITY;)");
    // A star before the own attributes c and d fills no attribute here. In #1 the 3 therefore
    // moves up into b and the 4 into c, which leaves d without a value. In #2 both stars drop out
    // and the four numbers fill the four attributes.
    ReadData("#1=E(1,*,3,4); #2=E(*,*,1,2,3,4); #3=E(1,2,3,4);");
    EXPECT_EQ(Records(), "#1=E(1,3,4,$);\n#2=E(1,2,3,4);\n#3=E(1,2,3,4);\n");
}

TEST_F(RecordReader, AFailedReadLeavesNothingThatBreaksTheNext)
{
    ReadSchema("ENTITY e; x : e; END_ENTITY; ENTITY idea ABSTRACT SUPERTYPE; END_ENTITY;");
    // The texts break off at different stages: an unknown or abstract entity, a bad parameter, an
    // incomplete header, no text at all. The 20,000 open parentheses must end in an error instead
    // of exhausting the stack.
    const std::pair<std::string, std::string> cases[] = {
        {PhysicalFile("#1=E(#1); #5=NO_SUCH(1);"), "\nEntity not found:NO_SUCH\nStatus=1\n"},
        {PhysicalFile("#1=IDEA();"), "abstract:IDEA"},
        {PhysicalFile("#1=E(LENGTH(1.));"), "Error found"},
        {PhysicalFile("#1=E" + std::string(20'000, '(')), "Status=2"},
        {"ISO-10303-21;HEADER;ENDSEC;DATA;ENDSEC;END-ISO-10303-21;", "Error found"},
        {"ISO-10303-21;HEADER;E(#1);ODD(1,('a',#1));", "Error found"},
        {"", "Error found"},
    };
    for (const auto& [text, message] : cases) {
        EXPECT_EQ(Read(text), cErrCodeKx::Failed) << message;
        EXPECT_THAT(Log(), HasSubstr(message));
    }
    // The same store is used on purpose, without a reset, to show that a good file still reads
    // after the failures.
    ReadData("#1=E(#1);");
    EXPECT_EQ(Last(u"e").Value<ToInstKx*>(u"x"), &Last(u"e"));
    // The unknown ODD from a header became an entity and stays after the failed read, whereas
    // NO_SUCH from the data section did not.
    EXPECT_EQ(EntityNames(store->entities()), "e idea FILE_SCHEMA ODD");
    // Header records of failed reads stay as well: five fits the four texts built with
    // PhysicalFile above and the good read after them.
    EXPECT_EQ(Entity(u"file_schema").instances().size(), 5u);
}

TEST_F(RecordReader, NoPrefixOfAFileIsTakenForAWholeOne)
{
    ReadSchema("ENTITY e; x : LIST [0:?] OF e; s : STRING; END_ENTITY;");
    // The text holds a doubled quote, a comment, an enumeration and an exponent, so that cuts also
    // fall inside tokens.
    const std::string text = PhysicalFile("#1=E((#1,$),'/X/41''') ; -- c\n#2=E(*,.A.,-1.5E3);");
    // Only the complete text and the one lacking just its last character may succeed.
    for (size_t length = 0; length <= text.size(); ++length)
        EXPECT_EQ(Read(text.substr(0, length)) == cErrCodeKx::Ok, length + 1 >= text.size()) << length;
}

TEST_F(RecordReader, ReadsAStreamUpToEachEndLine)
{
    // One stream holds a schema, a data file and a remainder. Each read must stop right after its
    // own end line, or the next one would miss its start.
    folder.Write("both", "SCHEMA s;\r\nENTITY e; x : INTEGER; END_ENTITY;\r\nEND_SCHEMA;\r\n" +
                             PhysicalFile("#1=E(7);") + "rest");
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> stream(std::fopen(folder.Path("both").c_str(), "r"),
                                                                 std::fclose);
    EXPECT_EQ(store->ReadStepStream(stream.get(), false, u""), cErrCodeKx::Ok);
    EXPECT_EQ(store->ReadStepStream(stream.get(), true, folder.WidePath("log")), cErrCodeKx::Ok);
    EXPECT_THAT(Log(), testing::EndsWith("\nSTEP-File read successfully.\n"));
    EXPECT_EQ(Last(u"e").Value<int32_t>(u"x"), 7);
    // Just "rest" is left by now, which is no complete file.
    EXPECT_EQ(store->ReadStepStream(stream.get(), false, u""), cErrCodeKx::Failed);
    EXPECT_EQ(store->ReadStepStream(nullptr, false, u""), cErrCodeKx::FileOperationFailed);
    EXPECT_EQ(step::ReadStepFile(nullptr, stream.get(), false), cErrCodeKx::NoStore);
}

} // namespace
} // namespace test
