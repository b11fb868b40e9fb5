/*
 * Checks how the model section of an ATFX document becomes entities, attributes, relations and
 * enumerations, and what is logged when a declaration is refused. The tests build XML text from
 * small string helpers, pass it to Read and then look at the resulting store, the instances and
 * the log. Cases in a table share one fixture, so the expectations count on Read starting with a
 * fresh store and an empty log. The later tests on subtypes also supply instance data, because
 * there the values in the file decide which declared form of an attribute stands.
 */
#include "ReadFixture.h"

namespace ATFX {
namespace {

using Kestrix::kMany;

class ModelRead : public ReadTest {
protected:
    // Returns minimum and maximum as a pair so that one comparison covers both and a failure
    // prints both. The pair starts as 0 and 0, and GetCardinality overwrites it through the two
    // pointers.
    std::pair<int64_t, int64_t> Bounds(WideView entity, WideView name) const
    {
        std::pair<int64_t, int64_t> bounds;
        AttributeOf(entity, name).GetCardinality(&bounds.first, &bounds.second);
        return bounds;
    }
};

// Takes the limits as text, not numbers, so that a case can also pass "many", a negative value or
// one beyond 32 bits.
std::string Occurs(const std::string& min, const std::string& max)
{
    return Tag("min_occurs", min) + Tag("max_occurs", max);
}

std::string Item(const std::string& name, const std::string& value)
{
    return Tag("item", Tag("name", name) + Tag("value", value));
}

// The items are passed as finished XML and follow the name directly. An empty string gives an
// enumeration without items, which is enough where only the name is under test.
std::string Enumeration(const std::string& name, const std::string& items)
{
    return Tag("application_enumeration", Tag("name", name) + items);
}

// An obligatory single value has the minimum 1, but max_occurs "4" does not make a DT type
// many-valued; only "many" does. For complex types the limits count real numbers, two for each
// value: 1 to 2 values become 2 to 4. The huge maximum is cut to INT32_MAX - 1, the largest even
// number that fits 32 bits, so that no pair is split.
TEST_F(ModelRead, Bounds)
{
    const struct {
        std::string declaration;
        int64_t min, max;
        // Empty means that the read must log nothing. HasSubstr alone cannot show that, since an
        // empty string is found in any text; the comparison of the two empty() results in the loop
        // does it.
        std::string logged = {};
    } cases[] = {
        {Attribute("A", "DT_LONG"), 0, 1},
        {Attribute("A", "DT_LONG", Tag("obligatory", "TRUE")), 1, 1},
        {Attribute("A", "DT_LONG", Tag("obligatory", "False") + Tag("max_occurs", "4")), 0, 1},
        {Attribute("A", "DT_LONG", Tag("obligatory", "true") + Occurs("0", "many")), 0, kMany},
        {Attribute("A", "DS_LONG", Tag("obligatory", "true")), 0, kMany},
        {Attribute("A", "DT_BLOB", Occurs("1", "1")), 0, kMany},
        {Attribute("A", "DT_DCOMPLEX", Occurs("1", "2")), 2, 4},
        {Attribute("A", "DS_COMPLEX", Occurs("0", "9223372036854775807")), 0, INT32_MAX - 1},
        {Attribute("A", "DS_LONG", Occurs("-2", "3")), 0, 3, "<minoccures> value -2 thats smaller than 0"},
        {Attribute("A", "DS_LONG", Occurs("0", "0")), 0, kMany, "Many is assumed"},
        {Attribute("A", "DS_LONG", Occurs("3", "2")), 3, 3, "3 which is greater than <maxoccures> 2!"},
        {Relation("A", "E"), 0, 1},
        {Relation("A", "E", Tag("max_occurs", "Many")), 0, kMany},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.declaration);
        Read(Document(Element("E", "AoAny", each.declaration)));
        EXPECT_EQ(Bounds(u"E", u"A"), std::pair(each.min, each.max));
        EXPECT_THAT(Log(), HasSubstr(each.logged));
        EXPECT_EQ(Log().empty(), each.logged.empty());
    }
}

// The names of types and base elements are written in lower case here ("aounit", "dt_enum"), and
// the empty log shows that the case of these names does not matter.
TEST_F(ModelRead, AttributesOfEveryKind)
{
    // Four entries are offered but two are counted. "high" is found although its tag is "y" and
    // not "item", and the blanks around its 7 are ignored. The entries left out are dropped
    // without a message, as the empty log shows.
    Read(Document(Enumeration("gear", Tag("x", Tag("name", "skipped") + Tag("value", "9")) + Item("low", "-1") +
                                          Item("blank", "") + Tag("y", Tag("name", "high") + Tag("value", " 7 "))) +
                  Element("E", "aounit",
                          Derived("Scale", "factor", Tag("obligatory", "no")) + Attribute("Z", "DT_COMPLEX") +
                              Attribute("On", "DS_BOOLEAN") +
                              Attribute("Gear", "dt_enum", Tag("enumeration_type", "gear")))));

    EXPECT_EQ(Log(), "");
    EXPECT_EQ(Utf8(AttributeOf(u"E", u"Scale").GetInternalName()), "factor");
    // "no" was given in the file; the property holds the normalised word "false".
    EXPECT_EQ(Utf8(AttributeOf(u"E", u"Scale").GetProperty(u"atfx_obligatory")), "false");
    // A complex value has no type of its own in the store. It is held as Float, and the property
    // "complex" is what tells it from plain real numbers.
    EXPECT_EQ(AttributeOf(u"E", u"Z").GetDataType(), DataTypeCode::Float);
    EXPECT_EQ(Utf8(AttributeOf(u"E", u"Z").GetProperty(u"complex")), "complex");
    // A boolean attribute is backed by an enumeration, in which "true" has the value 1.
    EXPECT_EQ(AttributeOf(u"E", u"On").GetEnumeration()->GetItemValue(u"true"), 1);
    IEnumKx& gear = *AttributeOf(u"E", u"Gear").GetEnumeration();
    EXPECT_EQ(gear.GetItemCount(), 2);
    EXPECT_EQ(gear.GetItemValue(u"high"), 7);
}

// Run.Test names no inverse, yet it is tied to Test.Runs, because Runs names it from the other
// side. The two relations in "Any" both derive from "children", which only one attribute can own.
TEST_F(ModelRead, RelationsAndTheirInverses)
{
    const std::string children = Tag("base_relation", "children");
    Read(Document(Element("Test", "AoTest", Relation("Runs", "Run", children + Tag("inverse_name", "Test"))) +
                  Element("Run", "AoMeasurement", Relation("Test", "Test", Tag("base_relation", "test"))) +
                  Element("Any", "AoAny", Relation("Left", "Any", children) + Relation("Right", "Any", children))));

    EXPECT_EQ(Log(), "");
    EXPECT_EQ(AttributeOf(u"Run", u"Test").GetInverseAttribute(), &AttributeOf(u"Test", u"Runs"));
    // The first declaration gets the base relation as its internal name. The second, Right, keeps
    // it only in the property "baseName", but still takes over its limits: no max_occurs is given
    // and the maximum is kMany, where a plain relation would get 1.
    EXPECT_EQ(Utf8(AttributeOf(u"Any", u"Left").GetInternalName()), "children");
    EXPECT_EQ(Utf8(AttributeOf(u"Any", u"Right").GetProperty(u"baseName")), "children");
    EXPECT_EQ(Bounds(u"Any", u"Right").second, kMany);
}

// Child is declared before Root and still finds it, as Root is no heir itself. Early asks for
// Child, an heir that comes after it, so it falls back to its base element and the log says so.
// Late asks for the same Child after its declaration and gets it.
TEST_F(ModelRead, AnHeirFindsAnyParentButALaterHeir)
{
    Read(Document(Heir("Early", "Child") + Heir("Child", "Root") + Heir("Late", "Child") + Element("Root", "AoAny")));

    EXPECT_EQ(Entity(u"Late").GetSupertype(), &Entity(u"Child"));
    // Late declares no Id; it has the one passed down through Child from Root.
    EXPECT_EQ(Utf8(AttributeOf(u"Late", u"Id").GetInternalName()), "id");
    EXPECT_EQ(Entity(u"Early").GetSupertype(), &Entity(u"aoany"));
    EXPECT_THAT(Log(), HasSubstr("inherited from \"Child\" but this entity does not exist in the file!"));
}

// Each case holds one faulty declaration and a piece of the message it must cause. A fault may
// cost the declaration concerned, but not the rest of the document.
TEST_F(ModelRead, AFaultyDeclarationIsLoggedAndTheRestIsRead)
{
    const auto in = [](const std::string& declarations) { return Element("E", "AoUnit", declarations); };
    const auto inverse = [](const std::string& name) { return Tag("inverse_name", name); };
    const std::string dimension = Tag("base_relation", "phys_dimension");
    // Messages about an attribute begin with the entity and the attribute. The severity stands
    // before this, so a case that has to pin it puts "ERROR: " or "Warning: " in front.
    const std::string prefix = "[Ent:\"E\" Att:\"A\"] : ";
    // Declares what the parent "E" derives from a base relation, whichever comes first.
    const std::string kid = Tag("application_element", Tag("name", "K") + Tag("basetype", "AoAny") +
                                                           Tag("inherits_from", "E") + Attribute("parent", "DT_SHORT"));
    // Some neighbouring cases differ in one point only. DT_FLOAT for "factor", which is a double,
    // is a warning; DT_FLOAT for "name", which is a string, is an error. The unknown target "Odd"
    // gives two lines, since the attribute "A" that was not created is then missed as well. The
    // last two cases swap parent and subtype and expect the same message.
    const std::pair<std::string, std::string> cases[] = {
        {Enumeration("", ""), "ERROR: Model contains enumeration declaration that has an empty name!\n"},
        {Enumeration("Bool_Enum", ""),
         "ERROR: Enumeration of name 'Bool_Enum' does already exist and is not created twice!\n"},
        {Enumeration("DataType", ""), "Warning: The enumeration datatype is already contained in the base model! In"},
        {Enumeration("e", Item("a", "one")), "ERROR: Could not create item \"a\"\n"},
        {Enumeration("e", Item("a", "1") + Item("b", "1")), "ERROR: Could not create item \"b\"\n"},
        {Element("", "AoAny"), "ERROR: application element found that has no name!\n"},
        {Element("AoTest", "AoAny"), "ERROR: Entity name 'AoTest' is used twice! The second one is ignored!\n"},
        {Tag("application_element", Tag("name", "E")),
         "with name 'E' has no basetype given! All entities must at least derive from AoAny!\n"},
        {Element("E", ""), "with name 'E' has an basetype with an empty name!\n"},
        {Element("E", "AoOdd"), "with name 'E' refers to basetype 'AoOdd' that does not exist!\n"},
        {in(Attribute("", "DT_LONG")), "ERROR: [Ent:\"E\"] : does contain an attribute section that does not"},
        {in(Attribute("ID", "DT_LONG")), "exists an attribute \"Id\" which is inherited from \"id\". The second"},
        {in(Attribute("A", "DT_BITS")), prefix + "No valid datatype given!\n"},
        {in(Attribute("A", "DT_ID")), "Warning: " + prefix + "is of type DT_ID which is currently not supported"},
        {in(Attribute("A", "DT_ENUM")), prefix + "is marked as enumeration but does not point to an \"enumtype\"!\n"},
        {in(Attribute("A", "DT_ENUM", Tag("enumtype", "datatype"))), prefix + "This attribute is marked as"},
        {in(Derived("A", "odd")), prefix + "Base entity \"aounit\" does not own attribute odd!\n"},
        {in(Derived("A", "id")), prefix + "there already exists an attribute derived from 'aounit.id' so 'A' is"},
        {in(Derived("A", "name", Tag("datatype", "DS_STRING"))), prefix + "DataTypes differentiate!"},
        {in(Derived("A", "factor", Tag("datatype", "DT_FLOAT"))),
         "Warning: " + prefix + "Obsolete data type (DT_FLOAT) used for base attribute data type (DT_DOUBLE)!\n"},
        {in(Derived("A", "name", Tag("datatype", "DT_FLOAT"))),
         "ERROR: " + prefix + "Given data type (DT_FLOAT) does not fit to base attribute data type (DT_STRING)!\n"},
        {in(Relation("A", "Odd", inverse("B"))),
         "Reference \"Odd\" does not exist!\nWarning: Entity \"E\" does not have an attribute called \"A\"!\n"},
        {in(Relation("Id", "E", inverse("B"))), "created again!\nERROR: The attribute 'E.Id' is no relation"},
        {in(Relation("A", "E", Tag("base_relation", "odd"))), "\"odd\" does not exist in entity \"aounit\"!\n"},
        {in(Relation("A", "E", dimension)), prefix + "E is not derived from aophysicaldimension\n"},
        {in(Relation("B", "E", dimension) + Relation("A", "E", dimension)), "declared by the attribute \"B\"!\n"},
        {in(Relation("A", "E", inverse("B"))), "'B' for the attribute 'E.A' does not exist on target entity 'E'!\n"},
        {in(Relation("A", "E", inverse("Id"))), "'E.Id' for the attribute 'E.A' is no relation attribute!"},
        {in(Relation("A", "E", inverse("B")) + Relation("B", "Last")), "relates to entity 'Last' and not to 'E' so"},
        {Element("E", "AoAny", Relation("Up", "E", Tag("base_relation", "parent"))) + kid,
         "[Ent:\"K\" Att:\"parent\"] : there already exists an attribute \"Up\" which is inherited from \"parent\"."},
        {kid + Element("E", "AoAny", Relation("Up", "E", Tag("base_relation", "parent"))),
         "[Ent:\"K\" Att:\"parent\"] : there already exists an attribute \"Up\" which is inherited from \"parent\"."},
    };
    for (const auto& [declaration, line] : cases) {
        SCOPED_TRACE(declaration);
        // "Last" comes after the fault in the model and has an instance in the data, so finding
        // that instance proves that both sections were read to the end. It also serves as the
        // wrong target in the case where "B" relates to 'Last' and not to 'E'.
        Read(Document(declaration + Element("Last", "AoAny"), "<Last/>"));
        EXPECT_THAT(Log(), HasSubstr(line));
        EXPECT_EQ(Entity(u"Last").instances().size(), 1u);
    }
}

// These documents have no instances, so no value speaks against a redeclaration. One that changes
// type, target or number of values replaces the inherited attribute; one that changes nothing is
// ignored and logged.
TEST_F(ModelRead, ASubtypeRedeclaresWhatItInheritsOnlyForValuesOfAnotherForm)
{
    // The relation stands between two attributes so that the index check below means something: a
    // redeclared "R" that was appended at the end would come after "B".
    const std::string parent =
        Element("P", "AoAny", Attribute("A", "DT_LONG") + Relation("R", "P") + Attribute("B", "DT_LONG"));
    const auto heir = [](const std::string& declaration) {
        return Tag("application_element",
                   Tag("name", "H") + Tag("basetype", "AoAny") + Tag("inherits_from", "P") + declaration);
    };
    const struct {
        std::string declaration;
        const char16_t* name;
        DataTypeCode type;
        bool single;
        std::string logged = {};
    } cases[] = {
        {Attribute("A", "DT_STRING"), u"A", DataTypeCode::String, true},
        {Attribute("A", "DS_LONG"), u"A", DataTypeCode::Long, false},
        {Relation("R", "Other"), u"R", DataTypeCode::Reference, true},
        {Relation("R", "P", Tag("max_occurs", "Many")), u"R", DataTypeCode::Reference, false},
        {Attribute("A", "DT_LONG"), u"A", DataTypeCode::Long, true, "The second occurrence will be ignored!\n"},
        {Relation("R", "P"), u"R", DataTypeCode::Reference, true, "R exists already and cannot be created again!\n"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.declaration);
        Read(Document(parent + Element("Other", "AoAny") + heir(each.declaration)));
        IAttributeKx& attribute = AttributeOf(u"H", each.name);
        EXPECT_EQ(attribute.GetDataType(), each.type);
        EXPECT_EQ(attribute.IsSingleValued(), each.single);
        // A redeclared attribute must keep the position that the attribute has in the parent.
        EXPECT_EQ(Entity(u"H").IndexOfAttribute(&attribute),
                  Entity(u"P").IndexOfAttribute(&AttributeOf(u"P", each.name)));
        // The subtype gets an attribute of its own; changing the parent's in place would show
        // here.
        EXPECT_EQ(AttributeOf(u"P", u"A").GetDataType(), DataTypeCode::Long);
        EXPECT_THAT(Log(), HasSubstr(each.logged));
        EXPECT_EQ(Log().empty(), each.logged.empty());
    }
    // "R" is a single reference in both parent and subtype, so type and number of values in the
    // table cannot show which entity it points to. This read checks the target itself.
    Read(Document(parent + Element("Other", "AoAny") + heir(Relation("R", "Other"))));
    EXPECT_EQ(AttributeOf(u"H", u"R").GetReferenceTarget(nullptr), &Entity(u"Other"));
}

// The parent is the first argument here, while Heir takes the name of the new element first.
// Swapping them still compiles, as both are strings.
std::string HeirOf(const std::string& parent, const std::string& name, const std::string& declarations = "")
{
    return Tag("application_element",
               Tag("name", name) + Tag("basetype", "AoAny") + Tag("inherits_from", parent) + declarations);
}

std::string InstanceOf(const std::string& element, const std::string& id, const std::string& values)
{
    return Tag(element, Tag("Id", id) + values);
}

// The same parent relation is met by two values. "word" is a plain string, so the DT_STRING
// declaration stands. For DS_STRING a bare "1" is not in list form, so the inherited relation
// stays and 1 is resolved to the instance of Top with that Id.
TEST_F(ModelRead, ASubtypeHoldsAsAValueWhatItsParentRelatesWhereTheValuesSaySo)
{
    // The parent's relation is made after the subtype's attribute.
    const std::string model = Element("Top", "AoAny", Relation("Link", "Top"));
    // The instance refers to itself, so the parent's relation can be checked without a second
    // instance.
    const std::string top = InstanceOf("Top", "1", Tag("Link", "1"));

    Read(Document(model + HeirOf("Top", "Low", Attribute("Link", "DT_STRING")),
                  top + InstanceOf("Low", "2", Tag("Link", "word"))));
    EXPECT_THAT(Strings(Instance(u"Low"), u"Link"), ElementsAre("word"));
    EXPECT_THAT(Values<ToInstKx*>(Instance(u"Top"), u"Link"), ElementsAre(&Instance(u"Top")));
    EXPECT_EQ(Log(), "");

    Read(Document(model + HeirOf("Top", "Low", Attribute("Link", "DS_STRING")),
                  top + InstanceOf("Low", "2", Tag("Link", "1"))));
    EXPECT_THAT(Values<ToInstKx*>(Instance(u"Low"), u"Link"), ElementsAre(&Instance(u"Top")));
    EXPECT_THAT(Log(), HasSubstr("[Ent:\"Low\" Att:\"Link\"] : there already exists an attribute \"Link\" which is "
                                 "inherited from \"Link\". The second occurrence will be ignored! The values of the "
                                 "file are in the inherited form.\n"));

    // A subtype before its parent.
    Read(Document(HeirOf("Top", "Low", Attribute("Link", "DT_STRING")) + model,
                  top + InstanceOf("Low", "2", Tag("Link", "word"))));
    EXPECT_THAT(Strings(Instance(u"Low"), u"Link"), ElementsAre("word"));
    EXPECT_EQ(AttributeOf(u"Top", u"Link").GetDataType(), DataTypeCode::Reference);
}

// The attribute "v" changes its form at each of the first three levels: number, reference, string.
// C must be read by its own declaration and not by that of A or B, and D, which declares nothing,
// by that of C.
TEST_F(ModelRead, AGrandchildKeepsItsOwnRedeclarationAndPassesItOn)
{
    Read(Document(Element("A", "AoAny", Attribute("v", "DT_FLOAT")) + HeirOf("A", "B", Relation("v", "A")) +
                      HeirOf("B", "C", Attribute("v", "DT_STRING")) + HeirOf("C", "D"),
                  InstanceOf("A", "1", Tag("v", "1.5")) + InstanceOf("B", "2", Tag("v", "1")) +
                      InstanceOf("C", "3", Tag("v", "text")) + InstanceOf("D", "4", Tag("v", "more"))));

    EXPECT_THAT(Values<float>(Instance(u"A"), u"v"), ElementsAre(1.5F));
    EXPECT_THAT(Values<ToInstKx*>(Instance(u"B"), u"v"), ElementsAre(&Instance(u"A")));
    // The build before read 0 for C, from the parent's real number.
    EXPECT_THAT(Strings(Instance(u"C"), u"v"), ElementsAre("text"));
    EXPECT_THAT(Strings(Instance(u"D"), u"v"), ElementsAre("more"));
    EXPECT_EQ(Log(), "");
}

// In both chains the grandchild declares DS_STRING but has a bare value, so its declaration is
// dropped and it inherits from the level above. "five six" is no number, so H cannot stay DT_LONG
// either, and both fall back to the string of P. In the second chain "6" is a number, so R keeps
// DT_LONG and S is read as one too.
TEST_F(ModelRead, AGrandchildWhoseOwnRedeclarationIsLeftOutHoldsItsValuesInTheFormAboveIt)
{
    Read(Document(Element("P", "AoAny", Attribute("v", "DT_STRING")) + HeirOf("P", "H", Attribute("v", "DT_LONG")) +
                      HeirOf("H", "K", Attribute("v", "DS_STRING")) +
                      // The grandchild's number fits the parent's redeclaration.
                      Element("Q", "AoAny", Attribute("w", "DT_STRING")) + HeirOf("Q", "R", Attribute("w", "DT_LONG")) +
                      HeirOf("R", "S", Attribute("w", "DS_STRING")),
                  InstanceOf("H", "2", Tag("v", "5")) + InstanceOf("K", "3", Tag("v", "five six")) +
                      InstanceOf("R", "4", Tag("w", "5")) + InstanceOf("S", "5", Tag("w", "6"))));

    // H's own "5" would fit DT_LONG; it is a string only because K, which inherits from H, holds
    // text.
    EXPECT_THAT(Strings(Instance(u"H"), u"v"), ElementsAre("5"));
    EXPECT_THAT(Strings(Instance(u"K"), u"v"), ElementsAre("five six"));
    EXPECT_THAT(Values<int32_t>(Instance(u"R"), u"w"), ElementsAre(5));
    EXPECT_THAT(Values<int32_t>(Instance(u"S"), u"w"), ElementsAre(6));
    EXPECT_EQ(AttributeOf(u"S", u"w").GetDataType(), DataTypeCode::Long);
}

// A redeclaration is judged by the instances of its own element and of the subtypes that inherit
// it unchanged. Siblings such as S1 and S2 do not affect each other, and a subtype with a standing
// declaration of its own, such as L4 below L2, has no say in the one above.
TEST_F(ModelRead, EachRedeclarationAnswersToTheValuesOfItsElementAndOfThoseThatInheritItFromThere)
{
    Read(Document(Element("P", "AoAny", Attribute("v", "DT_LONG")) + HeirOf("P", "S1", Attribute("v", "DT_STRING")) +
                      HeirOf("P", "S2", Attribute("v", "DS_DOUBLE")) + HeirOf("P", "S3") +
                      // A subtype that only inherits the name keeps its parent's redeclaration from standing.
                      Element("A", "AoAny", Attribute("w", "DT_STRING")) + HeirOf("A", "B", Attribute("w", "DT_LONG")) +
                      HeirOf("B", "C") +
                      // Five levels, one of them without a declaration of its own.
                      Element("L0", "AoAny", Attribute("v", "DT_LONG")) +
                      HeirOf("L0", "L1", Attribute("v", "DT_STRING")) +
                      HeirOf("L1", "L2", Attribute("v", "DS_DOUBLE")) + HeirOf("L2", "L3") +
                      HeirOf("L3", "L4", Attribute("v", "DT_DATE")),
                  InstanceOf("P", "1", Tag("v", "1")) + InstanceOf("S1", "2", Tag("v", "s")) +
                      InstanceOf("S2", "3", Tag("v", "1.5 2")) + InstanceOf("S3", "4", Tag("v", "4")) +
                      InstanceOf("B", "5", Tag("w", "5")) + InstanceOf("C", "6", Tag("w", "five")) +
                      InstanceOf("L1", "7", Tag("v", "one")) + InstanceOf("L2", "8", Tag("v", "2.5 3.5")) +
                      InstanceOf("L3", "9", Tag("v", "4.5")) + InstanceOf("L4", "10", Tag("v", "20260102"))));

    const struct {
        const char16_t* entity;
        const char16_t* name;
        DataTypeCode type;
        bool single;
    } held[] = {
        {u"P", u"v", DataTypeCode::Long, true},     {u"S1", u"v", DataTypeCode::String, true},
        {u"S2", u"v", DataTypeCode::Double, false}, {u"S3", u"v", DataTypeCode::Long, true},
        {u"B", u"w", DataTypeCode::String, true},   {u"C", u"w", DataTypeCode::String, true},
        {u"L1", u"v", DataTypeCode::String, true},  {u"L2", u"v", DataTypeCode::Double, false},
        {u"L3", u"v", DataTypeCode::Double, false}, {u"L4", u"v", DataTypeCode::Time, true},
    };
    for (const auto& each : held) {
        // The array is plain, so the difference of the two addresses is the index of the row,
        // which is enough to find it when a check fails.
        SCOPED_TRACE(&each - held);
        EXPECT_EQ(AttributeOf(each.entity, each.name).GetDataType(), each.type);
        EXPECT_EQ(AttributeOf(each.entity, each.name).IsSingleValued(), each.single);
    }
    EXPECT_THAT(Values<double>(Instance(u"S2"), u"v"), ElementsAre(1.5, 2));
    // B's 5 would suit its DT_LONG, but C inherits from B and holds "five", so both are read in
    // the string form of A.
    EXPECT_THAT(Strings(Instance(u"B"), u"w"), ElementsAre("5"));
    EXPECT_THAT(Strings(Instance(u"C"), u"w"), ElementsAre("five"));
    EXPECT_THAT(Values<double>(Instance(u"L3"), u"v"), ElementsAre(4.5));
    // The whole log is compared, not a part of it: B's dropped declaration is reported once,
    // nothing is said about C, and the redeclarations that stand are silent.
    EXPECT_EQ(Log(),
              "ERROR: [Ent:\"B\" Att:\"w\"] : there already exists an attribute \"w\" which is inherited from "
              "\"w\". The second occurrence will be ignored! The values of the file are in the inherited form.\n");
}

// The text of the value decides. "1 2 3" is not one DT_LONG, so the inherited DS_LONG stays, while
// " 7 " is one and the redeclaration stands. The range counts as well: a byte takes 0 to 255, so
// 300 and -1 remain DT_SHORT, and 1e39 is too large for the float parts of DS_COMPLEX.
TEST_F(ModelRead, ARedeclarationInAnotherFormStandsOnlyWhereTheValuesAreInThatForm)
{
    const struct {
        std::string parent, heir, values;
        DataTypeCode type;
        bool single;
        // The expected values are texts whatever the type, so that one table can hold strings and
        // numbers.
        std::vector<std::string> read;
    } cases[] = {
        // Others' files, read as the build before read them.
        {"DT_STRING", "DS_STRING", "a b", DataTypeCode::String, true, {"a b"}},
        {"DS_LONG", "DT_LONG", "1 2 3", DataTypeCode::Long, false, {"1", "2", "3"}},
        {"DT_BOOLEAN", "DT_SHORT", "true", DataTypeCode::String, true, {"true"}},
        {"DT_STRING", "DT_LONG", "x", DataTypeCode::String, true, {"x"}},
        {"DS_STRING", "DT_BLOB", "<s>a</s>", DataTypeCode::String, false, {"a"}},
        {"DS_LONG", "DS_DATE", "153 138", DataTypeCode::Long, false, {"153", "138"}},
        // Numbers that the declared type cannot hold.
        {"DT_SHORT", "DT_BYTE", "300", DataTypeCode::Short, true, {"300"}},
        {"DT_SHORT", "DT_BYTE", "-1", DataTypeCode::Short, true, {"-1"}},
        {"DS_SHORT", "DS_BYTE", "1 256", DataTypeCode::Short, false, {"1", "256"}},
        {"DT_STRING", "DT_SHORT", "40000", DataTypeCode::String, true, {"40000"}},
        {"DT_STRING", "DT_LONG", "99999999999", DataTypeCode::String, true, {"99999999999"}},
        {"DT_STRING", "DT_LONGLONG", "9223372036854775808", DataTypeCode::String, true, {"9223372036854775808"}},
        {"DT_STRING", "DT_DOUBLE", "1e400", DataTypeCode::String, true, {"1e400"}},
        {"DT_STRING", "DT_FLOAT", "1e300", DataTypeCode::String, true, {"1e300"}},
        {"DT_STRING", "DS_COMPLEX", "1 1e39", DataTypeCode::String, true, {"1 1e39"}},
        // Values in the form that the subtype declares, as our saves write them.
        {"DT_STRING", "DS_STRING", "<s>a b</s><s>c</s>", DataTypeCode::String, false, {"a b", "c"}},
        {"DS_LONG", "DT_LONG", " 7 ", DataTypeCode::Long, true, {"7"}},
        {"DT_BOOLEAN", "DT_SHORT", "1", DataTypeCode::Short, true, {"1"}},
        {"DT_LONG", "DT_STRING", "5", DataTypeCode::String, true, {"5"}},
        {"DT_LONG", "DS_BOOLEAN", "true false", DataTypeCode::String, false, {"true", "false"}},
        {"DT_SHORT", "DS_BYTE", "0 255", DataTypeCode::Byte, false, {"0", "255"}},
        {"DT_STRING", "DT_SHORT", "-32768", DataTypeCode::Short, true, {"-32768"}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.parent + " " + each.heir + " " + each.values);
        Read(Document(Element("P", "AoAny", Attribute("v", each.parent)) + HeirOf("P", "H", Attribute("v", each.heir)),
                      InstanceOf("H", "1", Tag("v", each.values))));
        IAttributeKx& attribute = AttributeOf(u"H", u"v");
        EXPECT_EQ(attribute.GetDataType(), each.type);
        EXPECT_EQ(attribute.IsSingleValued(), each.single);
        std::vector<std::string> read;
        // The branch goes by the type held in the store and not by the declared one. Booleans
        // therefore come through here as "true" and "false". The other types in the table are
        // whole numbers that fit 32 bits, so one read as int32_t covers them.
        if (each.type == DataTypeCode::String)
            read = Strings(Instance(u"H"), u"v");
        else
            for (const int32_t value : Values<int32_t>(Instance(u"H"), u"v"))
                read.push_back(std::to_string(value));
        EXPECT_EQ(read, each.read);
    }
}

// DT_STRING replaces the inherited attribute and DT_LONG is ignored as a repetition. Either way
// the name stays "Tone" as in the parent, and the value under the tag "TONE" is found.
TEST_F(ModelRead, ARedeclarationKeepsTheSpellingOfWhatItRedeclares)
{
    const std::pair<std::string, DataTypeCode> cases[] = {{"DT_STRING", DataTypeCode::String},
                                                          {"DT_LONG", DataTypeCode::Long}};
    for (const auto& [type, held] : cases) {
        Read(Document(Element("P", "AoAny", Attribute("Tone", "DT_LONG")) + HeirOf("P", "H", Attribute("TONE", type)),
                      InstanceOf("H", "1", Tag("TONE", "4"))));
        EXPECT_EQ(Utf8(AttributeOf(u"H", u"tone").GetName()), "Tone") << type;
        EXPECT_EQ(AttributeOf(u"H", u"tone").GetDataType(), held) << type;
        EXPECT_EQ(Instance(u"H").GetValueCount(u"Tone"), 1) << type;
    }
}

TEST_F(ModelRead, ARedeclarationMayHaveTheNameOfABaseAttributeButNotTakeThePlaceOfOne)
{
    // The parent's own "id" is no base attribute; the build before read 2 for the subtype, and lost "seven".
    const std::string top = Tag("application_element", Tag("name", "Top") + Tag("basetype", "AoAny") +
                                                           Attribute("id", "DT_LONG") + Derived("Label", "name"));
    // "Id" and "id" name the same attribute of Low, so its two tags meet in one place and "seven"
    // is the value that is left. "Label" derives from the base attribute "name" and therefore
    // keeps the string type; its 5 is read as text.
    Read(Document(top + HeirOf("Top", "Low", Attribute("Id", "DT_STRING") + Attribute("Label", "DT_LONG")),
                  Tag("Top", Tag("id", "1")) + Tag("Low", Tag("id", "2") + Tag("Id", "seven") + Tag("Label", "5"))));

    EXPECT_EQ(AttributeOf(u"Low", u"Id").GetDataType(), DataTypeCode::String);
    EXPECT_THAT(Strings(Instance(u"Low"), u"id"), ElementsAre("seven"));
    EXPECT_THAT(Strings(Instance(u"Low"), u"name"), ElementsAre("5"));
    EXPECT_THAT(Log(), HasSubstr("[Ent:\"Low\" Att:\"Label\"] : there already exists an attribute \"Label\""));
}

// An attribute that refers to an unknown enumeration is not logged and skipped like the faults
// above: the exception leaves Read.
TEST_F(ModelRead, WhatTheStoreRefusesEndsTheRead)
{
    try {
        Read(Document(Element("E", "AoAny", Attribute("A", "DT_ENUM", Tag("enumeration_type", "odd")))));
        // Reached only if Read returns normally, which would otherwise let the test pass without
        // any check.
        ADD_FAILURE();
    } catch (const ToIntMsgKx& failure) {
        EXPECT_EQ(failure.GetCode(), cErrCodeKx::EnumerationError);
        // MatchesRegex has to match the whole message. The dots around 27 stand for any one
        // character, and ".*" covers whatever differs between runs.
        EXPECT_THAT(Utf8(failure.GetMessage()), testing::MatchesRegex("Xatf.*: Error.27. in data section!"));
    }
}

// An unusable base model version does not stop the read; 'asam 29' is taken in its place. The type
// of Id shows which model was really loaded: Long for 20, LongLong for 29. The spelling counts
// here, as "ASAM20" is refused.
TEST_F(ModelRead, TheHeadChoosesTheBaseModel)
{
    const struct {
        std::string version;
        DataTypeCode idType;
        std::string logged;
    } cases[] = {
        {"asam20", DataTypeCode::Long, "base_model_version = 20\n"},
        {"ASAM20", DataTypeCode::LongLong, "has wrong format: ASAM20!\n Assume 'asam 29' instead!\n"},
        {"", DataTypeCode::LongLong, "<base_model_version> missing!\n Assume 'asam 29' instead!\n"},
    };
    // Must come before the reads, because the first case expects a line that merely reports the
    // version found.
    log.SetLevel(Kestrix::Logging::kAllLevels);
    for (const auto& each : cases) {
        // The document is put together by hand, since both the version attribute and the base
        // model version in the head are under test. 'V1.1.0' is reported as wrong in each case and
        // the entity is still read.
        Read("<atfx_file version='V1.1.0'>" + Tag("base_model_version", each.version) +
             Tag("application_model", Element("E", "AoAny")) + "</atfx_file>");
        EXPECT_EQ(AttributeOf(u"E", u"Id").GetDataType(), each.idType);
        EXPECT_THAT(Log(), testing::AllOf(HasSubstr(each.logged), HasSubstr("Wrong version tag: 'V1.1.0'.")));
    }
}

// An underscore and two hex digits stand for one character: "_20" is a blank and "_5F" an
// underscore. "To_5F10" becomes "To_10", which looks like an escape again and must not be decoded
// a second time.
TEST_F(ModelRead, NamesAreUnescapedWhereTheDocumentSaysSo)
{
    const std::string model = Element("Mea_20Result", "AoAny", Relation("To_5F10", "Mea_20Result"));
    const std::string data = Tag("Mea_20Result", Tag("Id", "1") + Tag("To_5F10", "1"));

    Read(Document(model, data, Tag("documentation", Tag("escape_special_chars", "TRUE"))));
    EXPECT_THAT(Values<ToInstKx*>(Instance(u"Mea Result"), u"To_10"), ElementsAre(&Instance(u"Mea Result")));
    // The same model and data without the switch: the names stay as they are written.
    Read(Document(model, data));
    EXPECT_EQ(Instance(u"Mea_20Result").GetValueCount(u"To_5F10"), 1);
}

} // namespace
} // namespace ATFX
