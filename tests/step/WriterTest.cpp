/*
 * Checks that what a store writes as a STEP file or an EXPRESS schema is exact in its text and
 * means the same when read back. Most tests build a model through the store's own calls, save it,
 * compare the text and then read the file again. Where the store is not reset in between, the
 * instances read join those already there, and Last finds the one from the file. A test that reads
 * a schema back resets first, so that nothing can come from the old model.
 */
#include "StepTest.h"

#include "support/FileFault.h"

#include <cmath>

namespace test {
namespace {

using enum DataTypeCode;
constexpr auto kOne = AttributeShape::Optional();
constexpr auto kMany = AttributeShape::Sequence(0);

class Writer : public StepTest {
protected:
    /// The values as they are written, and as they are read back.
    template <class T>
    std::pair<std::string, std::vector<std::optional<T>>> RoundTrip(const std::vector<T>& values)
    {
        Reset();
        ToEntityKx& entity = *store->CreateEntity(u"e", 1);
        entity.AddAttributeOfType(u"x", kStoredTypeOf<T>, kMany);
        entity.CreateInstance()->SetValuesAt(1, 1, std::ssize(values), values.data(), kStoredTypeOf<T>);
        const std::string records = Records();
        // The store is not reset, because the data file does not declare the entity e that its
        // record needs.
        EXPECT_EQ(Read(folder.Read("out.stp")), cErrCodeKx::Ok);
        std::vector<std::optional<T>> read;
        for (int32_t position = 1; position <= std::ssize(values); ++position)
            read.push_back(Last(u"e").template ValueAt<T>(1, position));
        // Cuts "#1=E((" with 6 characters from the front and "));\n" with 4 from the end, hence
        // the 10. An empty list leaves an empty text.
        return {records.substr(6, records.size() - 10), read};
    }

    template <class T>
    void ExpectExact(const std::vector<T>& values, const std::string& text)
    {
        // A value that was not read back is an empty optional and matches no number, so a lost
        // value fails here too.
        EXPECT_THAT(RoundTrip(values), testing::Pair(text, testing::ElementsAreArray(values)));
    }

    std::string WrittenSchema()
    {
        EXPECT_EQ(store->WriteExpressFile(folder.WidePath("out.exp"), 0), cErrCodeKx::Ok);
        return Lines("out.exp");
    }
};

TEST_F(Writer, AnEmptyStoreGetsADefaultHeaderOnce)
{
    // The first save creates the header instances in the store. The second must find and reuse
    // them, or file_name would have two.
    for (int time = 0; time < 2; ++time) {
        Records();
        EXPECT_EQ(Lines("out.stp"), "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION(('STEP Export'),'2;1');\n"
                                    "FILE_NAME('STEP Physical File','NOW',\n"
                                    "(' '),('Orvane','Measurement Data'),'2.5','Kestrix',' ');\n"
                                    "FILE_SCHEMA(('vorak_hel1'));\nENDSEC;\nDATA;\nENDSEC;\nEND-ISO-10303-21;");
    }
    EXPECT_EQ(Entity(u"file_name").instances().size(), 1u);
    EXPECT_EQ(WrittenSchema(), "SCHEMA vorak_hel1;\n  (* NOW *)\n\n\nEND_SCHEMA;\n");
    EXPECT_EQ(Read(folder.Read("out.exp")), cErrCodeKx::Ok);

    Last(u"file_name").SetStringValue(u"name", u"Jörg's\nΩ");
    Records();
    // Each character takes a different path: ö is written as one raw byte, the quote is doubled,
    // the line feed becomes /X/0A, and Ω, which does not fit in a byte, becomes /X2/03A9/X0/.
    EXPECT_THAT(Lines("out.stp"), HasSubstr("FILE_NAME('J\xF6rg''s/X/0A/X2/03A9/X0/',"));
}

TEST_F(Writer, NumbersReadBack)
{
    // The extremes would lose digits if they passed through a double, which holds only 53 bits of
    // an integer.
    ExpectExact<int64_t>({INT64_MIN, INT64_MAX}, "-9223372036854775808,9223372036854775807");
    ExpectExact<uint64_t>({UINT64_MAX}, "18446744073709551615");
    // A float gets six decimals when these read back as the same value, as 0.1f does. 0.12345678f
    // would come back changed from 0.123457, so it is written with more digits.
    ExpectExact<float>({0.1f, 1e-7f, 0.12345678f}, "0.100000,1.0000000116861E-7,0.1234567835927");
    ExpectExact<double>({0.5, 100, 1e20, 1.5e-7, -1, 0, 1e100}, "0.5,100.,1.E20,1.5E-7,-1.,0.,1.E100");
    ExpectExact<ToTimeKx>({ToTimeKx("20260312094230"), ToTimeKx("20260312094230000001")},
                          "'20260312094230','20260312094230000001'");
    // NaN and, below, the text ";;;;;" count as no value and are written as "$".
    EXPECT_EQ(RoundTrip<float>({NAN, 1}).first, "$,1.000000");
    EXPECT_EQ(RoundTrip<StringBase>({u";;;;;", u"a/b"}).first, "$,'a/b'");
    // A list ends at its last value that is not written as "$", as a reader ends it there.
    EXPECT_EQ(RoundTrip<double>({NAN, 1.0 / 3, -INFINITY}).first, "$,0.33333333333333");
    EXPECT_EQ(RoundTrip<double>({INFINITY}).first, "");
    EXPECT_EQ(RoundTrip<float>({1, NAN, NAN}).first, "1.000000");
    EXPECT_EQ(RoundTrip<StringBase>({u"a", u";;;;;"}).first, "'a'");
    // The nineteenth value starts a new line, and the read in RoundTrip must accept the line feed
    // inside the list.
    EXPECT_EQ(RoundTrip(std::vector<int32_t>(19, 7)).first, "7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,\n7");
}

TEST_F(Writer, ALogicalNumberOtherThanFalseTrueOrUnknownIsWrittenAsTheNumber)
{
    ReadSchema("ENTITY e; x : LIST [0:?] OF LOGICAL; END_ENTITY;");
    ReadData("#1=E((.F.,.T.,.U.,12,-3));");
    // 0, 1 and 2 have the spellings .F., .T. and .U., while 12 and -3 have none. Writing them as
    // numbers keeps them from turning into one of the three.
    EXPECT_EQ(Records(), "#1=E((.F.,.T.,.U.,12,-3));\n");
    ASSERT_EQ(Read(folder.Read("out.stp")), cErrCodeKx::Ok) << Log();
    std::vector<std::optional<int16_t>> read;
    for (int32_t position = 1; position <= 5; ++position)
        read.push_back(Last(u"e").ValueAt<int16_t>(1, position));
    EXPECT_THAT(read, testing::ElementsAre(0, 1, 2, 12, -3));
}

TEST_F(Writer, EveryAttributeKeepsItsPlace)
{
    store->SetSchemaName(u"base");
    ToEntityKx& foreign = *store->CreateEntity(u"foreign", 1);
    // The name changes between the two entities, so foreign belongs to another schema than select.
    store->SetSchemaName(u"own");
    ToEntityKx& entity = *store->CreateEntity(u"select", 2);
    entity.AddReferenceAttribute(u"instance_attributes", &foreign, kMany);
    entity.AddAttributeOfType(u"blob", Blob, kMany);
    entity.AddReferenceAttribute(u"link", &foreign, kOne);
    entity.AddEnumAttribute(u"items", store->CreateEnum(u"kind"), kMany);
    entity.AddAttributeOfType(u"removed", Long, kOne);
    // The erased attribute still takes up a place in the record, the last "$" below.
    entity.EraseAttribute(u"removed");
    ToInstKx& instance = *entity.CreateInstance();
    instance.SetReferenceValue(u"link", foreign.CreateInstance());
    const StringBase items[] = {u"t", u"Two words", u""};
    instance.GetChannel(u"items")->SetValues(1, 3, items, String);

    // Five places for five attributes: a record has no names, so a value left out without a "$"
    // would shift those after it. The link is set, but its target belongs to the other schema and
    // is not written. Of the items, "t" can stand between points, while "Two words" and the empty
    // text must be quoted.
    EXPECT_EQ(Records(), "#1=selecT($,$,$,(.T.,'Two words',''),$);\n");
    ASSERT_EQ(Read(folder.Read("out.stp")), cErrCodeKx::Ok);
    EXPECT_EQ(Last(u"select").Value<StringBase>(u"items", 1), u"t");
    EXPECT_EQ(Last(u"select").Value<StringBase>(u"items", 2), u"Two words");
}

TEST_F(Writer, OneOfTwoSidesThatAreBothInverseIsWritten)
{
    ToEntityKx& whole = *store->CreateEntity(u"whole", 1);
    ToEntityKx& part = *store->CreateEntity(u"part", 2);
    whole.AddReferenceAttribute(u"parts", &part, kMany);
    part.AddReferenceAttribute(u"whole", &whole, kOne);
    whole.SetInverseAttribute(u"parts", u"whole");
    part.SetInverseAttribute(u"whole", u"parts");
    part.CreateInstance()->SetReferenceValue(u"whole", whole.CreateInstance());
    // The link is stored once, in the record of the part. If both sides were left out as inverse,
    // it would be lost, and if both were written, it would be there twice.
    EXPECT_EQ(Records(), "#1=WHOLE();\n#2=PART(#1);\n");

    // Puts out.exp beside the out.stp that Records saved, because the read below takes both by
    // their common name.
    WrittenSchema();
    Reset();
    ASSERT_EQ(store->ReadExpressAndStep(folder.WidePath("out"), false, u""), cErrCodeKx::Ok);
    // The file holds nothing for parts, so this value must have been restored from the reference
    // in the other direction.
    EXPECT_EQ(Last(u"whole").Value<ToInstKx*>(u"parts"), &Last(u"part"));
}

TEST_F(Writer, AFailedSaveKeepsTheOldFile)
{
    for (const auto write : {&ToStructureKx::WriteStepFile, &ToStructureKx::WriteExpressFile}) {
        // Written anew for each of the two functions, because the first one ends with a successful
        // save over this file.
        const std::u16string path = folder.Write("file", "old");
        cErrCodeKx code{};
        const auto save = [&] { code = ((*store).*write)(path, 0); };
        // The result must be above 0, or no fault was tried and the checks inside never ran.
        EXPECT_GT(ForEachFileFault(FileCall::Any, save,
                                   [&] {
                                       EXPECT_THAT(
                                           code, testing::AnyOf(cErrCodeKx::ResourceMissing, cErrCodeKx::WriteFailed));
                                       EXPECT_EQ(folder.Read("file"), "old");
                                       // No half-written file may stay beside the old one. The
                                       // test reads nothing through the fixture before this, since
                                       // that would add "input" and "log" to the folder.
                                       EXPECT_THAT(folder.List(), testing::ElementsAre("file"));
                                   }),
                  0);
        // The last run meets no fault, so the save must succeed.
        EXPECT_EQ(code, cErrCodeKx::Ok);
        EXPECT_EQ(((*store).*write)(folder.WidePath("no/file"), 0), cErrCodeKx::ResourceMissing);
    }
    Reset();
    // The default header needs an instance of file_name, and an abstract entity cannot have one.
    store->CreateEntity(u"file_name", 1)->SetAbstract(true);
    EXPECT_EQ(store->WriteStepFile(folder.WidePath("file"), 0), cErrCodeKx::CannotCreateInstance);
}

TEST_F(Writer, ASchemaIsWrittenAsItWasRead)
{
    // The comparison is exact, blank lines included, so the order matters as well: either is
    // declared after a, the first entity that uses it, though a refers to it earlier. "(* NOW *)"
    // fits both ways, as a comment that the reader skips and as the stamp that Lines puts in. The
    // attribute typE has a capital at its end because "type" would read as a keyword.
    const std::string schema = R"(SCHEMA s;
  (* NOW *)

TYPE Colour = ENUMERATION OF (
    Red, (* 0 *)
    green); (* 1 *)
END_TYPE;

TYPE empty = ENUMERATION OF (
);
END_TYPE;


ENTITY a
 ABSTRACT SUPERTYPE OF (ONEOF(
   b,
   c) );
  tint : Colour;
  owner : OPTIONAL either;
  born : t_date;
  anything : t_unknown;
END_ENTITY;

TYPE either = SELECT (
  b,
  c );
END_TYPE;

TYPE t_date = STRING;
END_TYPE;

TYPE t_unknown = SELECT (
  t_short,
  t_long,
  t_float,
  t_double,
  t_string,
  t_boolean );
END_TYPE;

ENTITY b
 SUBTYPE OF (a);
  typE : LIST [1:?] OF either;
  days : ARRAY [0:3] OF t_date;
 INVERSE
  users : SET [0:?] OF c FOR uses;
END_ENTITY;

ENTITY c
 SUBTYPE OF (a,
    d);
  uses : b;
END_ENTITY;

ENTITY d
 SUPERTYPE OF (
   c);
  ok : BOOLEAN;
END_ENTITY;

END_SCHEMA;
)";
    ASSERT_EQ(Read(schema), cErrCodeKx::Ok) << Log();
    EXPECT_EQ(WrittenSchema(), schema);
}

TEST_F(Writer, NoNameReadsBackAsAKeywordWhateverFollowsIt)
{
    constexpr WideView kNames[] = {u"abstract", u"supertype",  u"subtype",  u"of",     u"oneof",      u"andor",
                                   u"entity",   u"end_entity", u"type",     u"schema", u"end_schema", u"select",
                                   u"STRING",   u"optional",   u"inverse",  u"for",    u"self",       u"list",
                                   u"unique",   u"where",      u"function", u"DATA",   u"ENDSEC"};
    ToEntityKx& root = *store->CreateEntity(u"root", 1);
    ToEntityKx& leaf = *store->CreateEntity(u"leaf", 2);
    // Puts each name in all places where a schema can mention it: as an entity, in a SUBTYPE OF
    // and a SUPERTYPE OF clause, as an attribute, and as the type of an attribute of root.
    for (const WideView name : kNames) {
        ToEntityKx& entity = *store->CreateSubEntity(name, root, store->EntityCount() + 1);
        leaf.AddSupertype(entity);
        entity.AddSubtype(leaf);
        entity.AddAttributeOfType(name, Long, kOne);
        root.AddReferenceAttribute(name, &entity, kOne);
    }
    const std::string schema = WrittenSchema();
    // Only the last letter changes case. The scanner does not take that spelling for the keyword,
    // and lookups by name still find the entity.
    EXPECT_THAT(schema, HasSubstr("\nENTITY abstracT\n SUPERTYPE OF (\n   leaf)\n SUBTYPE OF (root);\n"));

    Reset();
    ASSERT_EQ(Read(schema), cErrCodeKx::Ok) << Log();
    // The 2 are root and leaf. A name misread as a keyword would lose an entity or leave an extra
    // one.
    EXPECT_EQ(store->EntityCount(), std::ssize(kNames) + 2);
    EXPECT_EQ(Entity(u"leaf").supertypes().size(), std::size(kNames));
    for (const WideView name : kNames) {
        EXPECT_EQ(EntityNames(Entity(name).supertypes()), "root") << Utf8(name);
        EXPECT_EQ(Attribute(name, name).type(), Long) << Utf8(name);
        EXPECT_EQ(Attribute(u"root", name).targets().front(), &Entity(name)) << Utf8(name);
    }
}

TEST_F(Writer, ADefinedTypeIsDeclaredOnlyWhereItHasAForm)
{
    ToEntityKx& entity = *store->CreateEntity(u"picture", 1);
    entity.AddAttributeOfType(u"image", Blob, kOne);
    entity.SetAttributeDefinedType(u"image", u"my_blob");
    entity.AddAttributeOfType(u"width", Long, kOne);
    entity.SetAttributeDefinedType(u"width", u"pixels");
    const std::string schema = WrittenSchema();
    // A Long can be spelled as INTEGER, so pixels gets a declaration. A Blob has no such form, so
    // my_blob appears only as the type of image.
    EXPECT_THAT(schema, HasSubstr("  image : my_blob;\n  width : pixels;\nEND_ENTITY;\n\nTYPE pixels = INTEGER;\n"));
    EXPECT_THAT(schema, testing::Not(HasSubstr("my_blob =")));

    Reset();
    ASSERT_EQ(Read(schema), cErrCodeKx::Ok) << Log();
    EXPECT_EQ(Attribute(u"picture", u"width").type(), Long);
}

TEST_F(Writer, AModelFromElsewhereReadsBack)
{
    store->SetBaseModel(u"ASAM", u"29");
    ToEntityKx& entity = *store->CreateEntity(u"2 Stroke", 1);
    ToEntityKx* const targets[] = {&entity, &Entity(u"aounit")};
    entity.CreateMultiTargetReferenceAttribute(u"Of", targets, kOne);
    entity.AddAttributeOfType(u"length", Double, kOne);
    entity.SetAttributeDefinedType(u"length", u"metres");
    entity.CreateInstance()->SetDoubleValue(u"length", 2.5);
    // Counted before the save, because writing the data adds header entities such as file_name to
    // the store.
    const int32_t entities = store->EntityCount();
    const int32_t enumerations = store->GetEnumCount();
    ASSERT_EQ(store->WriteExpressAndStep(folder.WidePath("out"), 0), cErrCodeKx::Ok);

    Reset();
    ASSERT_EQ(store->ReadExpressAndStep(folder.WidePath("out"), true, folder.WidePath("log")), cErrCodeKx::Ok) << Log();
    EXPECT_EQ(store->EntityCount(), entities + 3);
    EXPECT_EQ(store->GetEnumCount(), enumerations);
    // The name "2 Stroke" cannot stand in a schema. The leading digit gets an underscore before
    // it, the blank becomes "_20" after its character code, and capitals become small, so the
    // entity is found under the new name only.
    EXPECT_EQ(EntityNames(Attribute(u"_2_20stroke", u"of").targets()), "_2_20stroke aounit");
    EXPECT_EQ(Last(u"_2_20stroke").Value<double>(u"length"), 2.5);
}

} // namespace
} // namespace test
