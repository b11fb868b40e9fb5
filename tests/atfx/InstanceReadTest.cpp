/*
 * Reads instance data against small models and checks the stored values, the links between
 * instances and the exact log text. The tests go from plain attributes over relations and instance
 * attributes to columns, whose values become separate sequence instances, and then to faulty input
 * and failing allocations. Many tables run one read per row, and the checks after it refer to that
 * read's store.
 */
#include "ReadFixture.h"
#include "host/Allocator.h"

namespace ATFX {
namespace {

// E has a scalar and a list form of several types, and relations to itself with one and with many
// targets. Child and Sibling derive from E and Grandchild from Child, so a reference to E may end
// in any of the four.
const std::string kModel =
    Element("E", "AoAny",
            Attribute("Text", "DT_STRING") + Attribute("Texts", "DS_STRING") + Attribute("Real", "DT_DOUBLE") +
                Attribute("Dates", "DS_DATE") + Attribute("On", "DT_BOOLEAN") + Attribute("Flags", "DS_BOOLEAN") +
                Attribute("Types", "DS_ENUM", Tag("enumeration_type", "datatype")) +
                Derived("Links", "external_references") + Relation("One", "E") +
                Relation("Many", "E", Tag("max_occurs", "Many"))) +
    Heir("Child", "E") + Heir("Grandchild", "Child") + Heir("Sibling", "E") + kColumnElement;

class InstanceRead : public ReadTest {
protected:
    void ReadData(const std::string& instances) { Read(Document(kModel, instances)); }
};

TEST_F(InstanceRead, ValuesOfEveryForm)
{
    // Tag names match without regard to case, as `e` and `ID` show. Text keeps its leading blank
    // and joins the CDATA part. The external reference is stored as three strings in a fixed
    // order, whatever the order in the document; the one left out becomes an empty string.
    ReadData(Tag("e", Tag("ID", "7") + Tag("Text", " a <![CDATA[<b>]]>") + Tag("Texts", "<s>x y</s><s/>") +
                          Tag("Real", "<!-- bar -->2.5") + Tag("Dates", "20240305 20240306") + Tag("On", "1") +
                          Tag("Flags", "true 0\n1") + Tag("Types", "<s>ds_long</s><s>DT_DATE</s>") +
                          Tag("Links", Tag("external_reference", Tag("location", "c") + Tag("description", "a")))));

    EXPECT_EQ(Log(), "");
    const ToInstKx& instance = Instance(u"E");
    EXPECT_THAT(Values<int64_t>(instance, u"id"), ElementsAre(7));
    EXPECT_THAT(Strings(instance, u"Text"), ElementsAre(" a <b>"));
    EXPECT_THAT(Strings(instance, u"Texts"), ElementsAre("x y", ""));
    EXPECT_THAT(Values<double>(instance, u"Real"), ElementsAre(2.5));
    EXPECT_THAT(Values<ToTimeKx>(instance, u"Dates"), ElementsAre(ToTimeKx("20240305"), ToTimeKx("20240306")));
    EXPECT_THAT(Strings(instance, u"On"), ElementsAre("true"));
    EXPECT_THAT(Strings(instance, u"Flags"), ElementsAre("true", "false", "true"));
    EXPECT_THAT(Strings(instance, u"Types"), ElementsAre("DT_LONG", "DT_DATE"));
    EXPECT_THAT(Strings(instance, u"external_references"), ElementsAre("a", "", "c"));
}

TEST_F(InstanceRead, RelationsMatchOnTheNumberInAnySubtype)
{
    const auto instance = [](const std::string& entity, const std::string& id) { return Tag(entity, Tag("Id", id)); };
    // Ids are compared as numbers, so " 001 " equals 1 and "+2" equals 2. For 1 the third E wins:
    // it comes after the other E with that number, and E itself goes before its subtype Child.
    // Both a Grandchild and the Sibling have 4, and the Sibling is taken. The Id "none" must not
    // pass for 0, so the reference to 0 stays unresolved like the one to 5.
    ReadData(Tag("E", Tag("Many", "1 2 -3 4 5 0")) + instance("E", "1") + instance("E", " 001 ") +
             instance("Child", "1") + instance("Child", "+2") + instance("Grandchild", "-3") +
             instance("Grandchild", "4") + instance("Sibling", "4") + instance("E", "none"));

    EXPECT_THAT(
        Values<ToInstKx*>(Instance(u"E"), u"Many"),
        ElementsAre(&Instance(u"E", 3), &Instance(u"Child", 2), &Instance(u"Grandchild"), &Instance(u"Sibling")));
    EXPECT_EQ(Log(), "ERROR: [E:Many]:Reference with ID \"5\" in entity \"E\" not found!\n"
                     "ERROR: [E:Many]:Reference with ID \"0\" in entity \"E\" not found!\n");
}

TEST_F(InstanceRead, ARelationToAnEntityWithoutSubtypesFindsTheLastOfEachId)
{
    const std::string model =
        Element("P", "AoAny", Relation("To", "Q", Tag("max_occurs", "Many"))) + Element("Q", "AoAny", "");
    const auto q = [](const std::string& id) { return Tag("Q", Tag("Id", id)); };
    // Two instances have Id 7 and the later one, the third Q, is linked. The targets follow the
    // order of the references, 7 8 9, and not that of the instances.
    Read(Document(model, Tag("P", Tag("To", "7 8 9")) + q("7") + q("9") + q("7") + q("8")));

    EXPECT_THAT(Values<ToInstKx*>(Instance(u"P"), u"To"),
                ElementsAre(&Instance(u"Q", 3), &Instance(u"Q", 4), &Instance(u"Q", 2)));
    EXPECT_EQ(Log(), "");
}

TEST_F(InstanceRead, InstanceAttributesBecomeRecords)
{
    // Six elements yield four records: `x` is passed over without a message, and the 64-bit
    // integer is refused with one. The sign matters for int8: 200 goes into a byte_attribute,
    // while -5, which an unsigned byte cannot hold, is still read back as -5.
    ReadData(Tag("E", Tag("instance_attributes", "<inst_attr_asciistring name='who'>a b</inst_attr_asciistring><x/>"
                                                 "<inst_attr_int64 name='big'>1</inst_attr_int64>"
                                                 "<inst_attr_float64 name='p'>1.5 2</inst_attr_float64>"
                                                 "<inst_attr_int8 name='u'>200</inst_attr_int8>"
                                                 "<inst_attr_int8 name='s'>-5</inst_attr_int8>")));

    const auto records = Values<ToInstKx*>(Instance(u"E"), u"instance_attributes");
    ASSERT_EQ(records.size(), 4u);
    EXPECT_THAT(Strings(*records[0], u"name"), ElementsAre("who"));
    EXPECT_THAT(Strings(*records[0], u"values"), ElementsAre("a b"));
    EXPECT_THAT(Values<double>(*records[1], u"values"), ElementsAre(1.5, 2));
    EXPECT_EQ(records[2], &Instance(u"byte_attribute"));
    EXPECT_THAT(Values<int32_t>(*records[3], u"values"), ElementsAre(-5));
    EXPECT_EQ(Log(), "ERROR: Instance attribute \"big\" on attribute \"instance_attributes\" could not be created "
                     "while reading!\n");
}

TEST_F(InstanceRead, AColumnGetsTheSequenceOfItsType)
{
    // The stored sequence can differ from the type in the document. A_INT64 becomes a
    // double_sequence, which holds 4294967297 = 2^32 + 1 exactly where 32 bits would not. Booleans
    // become shorts of 1 and 0, and a complex number lies as two floats in a row. An element
    // without content still gives a sequence, with no values in it.
    const struct {
        std::string values;
        WideView sequence;
        std::vector<double> numbers;
    } cases[] = {
        {Tag("Values", Tag("A_FLOAT64", "1 2.5")), u"double_sequence", {1, 2.5}},
        {Tag("Values", Tag("A_COMPLEX32", "1 -1")), u"float_sequence", {1, -1}},
        {Tag("Values", Tag("A_INT64", "4294967297")), u"double_sequence", {4294967297}},
        {Tag("Values", Tag("A_INT8", "200")), u"byte_sequence", {200}},
        {Tag("Values", Tag("A_BOOLEAN", "true false 1")), u"short_sequence", {1, 0, 1}},
        {"<Values datatype='A_INT32'>3 4</Values>", u"long_sequence", {3, 4}},
        {Tag("Values", Tag("A_FLOAT64", "")), u"double_sequence", {}},
        {"<Values datatype='A_INT16'/>", u"short_sequence", {}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.values);
        ReadData(Column(each.values));
        // Comparing addresses proves that the column's sequence is the instance of the expected
        // entity, not merely one with equal numbers.
        EXPECT_EQ(&Sequence(), &Instance(each.sequence));
        EXPECT_EQ(Values<double>(Sequence(), u"values"), each.numbers);
        EXPECT_EQ(Log(), "");
    }
    ReadData(Column(Tag("Values", Tag("A_UTF8STRING", "<s>a</s><s>b c</s>"))));
    EXPECT_THAT(Strings(Sequence(), u"values"), ElementsAre("a", "b c"));
}

TEST_F(InstanceRead, ACalibrationIsFoldedIntoTheParameters)
{
    // The third parameter is the calibration factor. Folding multiplies the first two by it and
    // drops `_calibrated` from the representation: 1 2 10 becomes 10 20 10, and a fourth parameter
    // stays as it is. With fewer than three parameters nothing is folded, and the representation
    // keeps its name, so the two still agree.
    const struct {
        std::string representation, parameters, result;
        std::vector<double> folded;
    } cases[] = {
        {"raw_linear_calibrated", "1 2 10", "raw_linear", {10, 20, 10}},
        {"RAW_LINEAR_CALIBRATED_EXTERNAL", "1 2 10 4", "raw_linear_external", {10, 20, 10, 4}},
        {"raw_linear", "1 2 10", "raw_linear", {1, 2, 10}},
        {"raw_linear_calibrated", "1 2", "raw_linear_calibrated", {1, 2}},
    };
    for (const auto& each : cases) {
        ReadData(Column(Tag("Rep", each.representation) + Tag("Parameters", each.parameters)));
        EXPECT_THAT(Strings(Instance(u"Column"), u"sequence_representation"), ElementsAre(each.result));
        EXPECT_EQ(Values<double>(Instance(u"Column"), u"generation_parameters"), each.folded);
    }
    EXPECT_EQ(Log(), "ERROR: Attribute 'generation_parameters' is not set. Three values required!!\n");

    // With the check skipped, the parameters stay as they are in the document.
    options.skipLocalColumnCheck = true;
    ReadData(Column(Tag("Rep", "raw_linear_calibrated") + Tag("Parameters", "1 2 10")));
    EXPECT_THAT(Values<double>(Instance(u"Column"), u"generation_parameters"), ElementsAre(1, 2, 10));
}

TEST_F(InstanceRead, FaultyDataIsLoggedAndTheRestIsRead)
{
    const auto in = [](const std::string& content) { return Tag("E", Tag("Id", "1") + content); };
    const std::string none = "contains no values! In this case the xml tag should be omitted!\n";
    const std::string several = "is scalar but contains a multiple values in the data section! \n";
    const auto refused = [](const std::string& name) {
        return "Warning: Attribute '" + name + "' could not be set because of some data conflict!\n";
    };
    // The log must match exactly, so a row also shows which messages do not follow. Two numbers
    // for the scalar Real give a message and a refusal, while two references for One give just the
    // first. One bad item refuses the entire list, as in "true maybe". A string list needs its
    // items in `<s>` elements, so the loose text "a b" counts as no values.
    const std::pair<std::string, std::string> cases[] = {
        {"<Odd/>", "ERROR: Entity \"Odd\" does not exist in model so we are not able to instanciate it!\n"},
        {"<AoTest/>", "ERROR: Unable to create instance of entity type 'AoTest'!\n"},
        {in("<Odd/>"), "ERROR: Attribute \"Odd\" does not exist in DataModel on Entity \"E\"!\n"},
        {in("<Real/>"), "ERROR: Attribute 'E.Real' " + none},
        {in(Tag("Texts", "a b")), "ERROR: Attribute 'E.Texts' " + none},
        {in("<Links/>"), "ERROR: Attribute 'E.Links' " + none},
        {in("<One/>"), "ERROR: Relation 'E.One' " + none},
        {in(Tag("Real", "1 2")), "ERROR: Attribute 'E.Real' " + several + refused("Real")},
        {in(Tag("One", "1 1")), "ERROR: Relation 'E.One' " + several},
        {in(Tag("Flags", "true maybe")), refused("Flags")},
        {in(Tag("Links", "<s>a</s><s>b</s>")),
         "ERROR: ExternalReferences 'E.Links' should be grouped by external_reference element! \n"
         "ERROR: Attribute 'E.Links' external_references isn't a multiple of 3! \n"},
        {"<Column/>", "ERROR: Attribute 'sequence_representation' contains no values!!\n"},
        {Column(Tag("Values", "1 2")), "ERROR: Values: There is no datatype given\n"},
        {Column(Tag("Values", "<A_BYTEFIELD> <sequence>1 2</sequence> </A_BYTEFIELD>")),
         "Warning: BulkData could not be added to the instance\n"},
        // A sequence without values, as a save writes one.
        {Column(Tag("Values", "<A_FLOAT64/>")), ""},
    };
    for (const auto& [data, lines] : cases) {
        // A sound instance follows the faulty one, and its value shows that the read went on.
        ReadData(data + Tag("Child", Tag("Real", "3")));
        EXPECT_EQ(Log(), lines);
        EXPECT_THAT(Values<double>(Instance(u"Child"), u"Real"), ElementsAre(3));
    }
}

/// The store holds UNDEFINED for an item number that names no item, and a document saved from it holds that text.
TEST_F(InstanceRead, TheTextForAnItemThatNamesNoneIsKeptAndNamed)
{
    // UNDEFINED alone does not spoil a list: E keeps both items and a warning is logged. In Child
    // the unknown text beside it does, so that list is dropped as a whole, UNDEFINED included, and
    // the conflict is the one message logged for it.
    ReadData(Tag("E", Tag("Types", "<s>ds_long</s><s>UNDEFINED</s>")) +
             Tag("Child", Tag("Types", "<s>UNDEFINED</s><s>nonsense</s>")));

    EXPECT_EQ(Log(), "Warning: Attribute 'Types' holds UNDEFINED, which names no item of its enumeration.\n"
                     "Warning: Attribute 'Types' could not be set because of some data conflict!\n");
    EXPECT_THAT(Strings(Instance(u"E"), u"Types"), ElementsAre("DT_LONG", "UNDEFINED"));
    EXPECT_THAT(Strings(Instance(u"Child"), u"Types"), IsEmpty());
}

TEST_F(InstanceRead, ALackOfValueBuffersEndsTheRead)
{
    const std::string data =
        Tag("E", Tag("Flags", "1 0") + Tag("Texts", "<s/>")) + Column(Tag("Values", "<A_INT8>1</A_INT8>"));
    // Starting with OutOfMemory lets the loop run at least once. Each pass makes a later
    // allocation fail, until the number exceeds what the read needs and it succeeds. A failure
    // that was swallowed would end the loop too early, with a result that the checks below compare
    // with a complete read.
    cErrCodeKx result = cErrCodeKx::OutOfMemory;
    for (int32_t failing = 1; result == cErrCodeKx::OutOfMemory; ++failing) {
        tavhost::FailAllocation(failing);
        result = ThrownCode([&] { ReadData(data); });
    }
    // The setting outlives the loop, so it is reset before anything else allocates.
    tavhost::FailAllocation(0);
    EXPECT_EQ(result, cErrCodeKx::Ok);
    EXPECT_EQ(Log(), "");
    EXPECT_THAT(Values<double>(Sequence(), u"values"), ElementsAre(1));
}

TEST_F(InstanceRead, AnAliasMayBeTheBaseNameOfAnEarlierAttribute)
{
    // The tag `Description` is at once the name of one attribute and the base name of another, and
    // `Name` repeats the pattern with a relation. The model's own names must win: "t" goes to
    // description, "d" to name, and the 1 in `Name` links the instance to itself as parent.
    Read(Document(Element("E", "AoAny",
                          Derived("Text", "description") + Derived("Description", "name") +
                              Relation("Name", "E", Tag("base_relation", "parent"))),
                  Tag("E", Tag("Id", "1") + Tag("Text", "t") + Tag("Description", "d") + Tag("Name", "1"))));

    EXPECT_EQ(Log(), "");
    EXPECT_THAT(Strings(Instance(u"E"), u"description"), ElementsAre("t"));
    EXPECT_THAT(Strings(Instance(u"E"), u"name"), ElementsAre("d"));
    EXPECT_THAT(Values<ToInstKx*>(Instance(u"E"), u"parent"), ElementsAre(&Instance(u"E")));
}

} // namespace
} // namespace ATFX
