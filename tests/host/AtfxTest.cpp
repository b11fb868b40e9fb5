#include "host/HostTest.h"

#include <filesystem>
#include <regex>

namespace test {
namespace {

using namespace testing;

class AtfxTest : public HostTest {
protected:
    void SetUp() override { CopyExamples(); }

    /// Saving numbers the instances anew.
    static std::string Content(DataFile& file)
    {
        return std::regex_replace(DumpText(file), std::regex(R"("Id":\[\d+\])"), "");
    }

    /// Loads with validation, and answers what that logged.
    std::string Validate(const std::string& name)
    {
        Load(name, {u"validate=yes", u"validatexsdfolder=" + StringBase(folder.WidePath())});
        return LogText(folder, name + ".log");
    }

    void Edit(const std::string& name, const std::string& from, const std::string& to)
    {
        std::string text = folder.Read(name);
        folder.Write(name, text.replace(text.find(from), from.size(), to));
    }

    /// A driver whose model has one element.
    std::unique_ptr<DataFile> NewFile(const StringBase& element, const std::function<void(IEntityKx&)>& declare)
    {
        auto file = Open("new.atfx");
        file->model().SetBaseModel(u"ASAM", u"29");
        declare(*file->model().CreateEntity(element, u"aoany", DeriveMode::FromBaseModel));
        file->HandOverModel();
        return file;
    }

    struct Saved {
        std::string document;
        std::string log;
        /// Of the document loaded again.
        std::string content;
    };

    /// Saves the file as "saved.atfx", and expects the store then to hold what the document holds: the same values
    /// when it is loaded, with nothing logged, and the same document, but for the time, when that is saved again.
    Saved ExpectSavedAsHeld(DataFile& file, const StringBase& components)
    {
        SaveAs(file, "saved.atfx", {components});
        Saved saved{folder.Read("saved.atfx"), LogText(folder, "saved.atfx.log"), ""};
        // The host's model lacks the ids that the save gives to elements without one.
        const std::regex id(R"((,"[Ii][Dd]":\[\d+\])|("[Ii][Dd]":\[\d+\],?))");
        const std::string held = std::regex_replace(DumpText(file), id, "");
        const auto reloaded = Load("saved.atfx");
        EXPECT_EQ(LogText(folder, "saved.atfx.log"), "");
        saved.content = DumpText(*reloaded);
        EXPECT_EQ(std::regex_replace(saved.content, id, ""), held);
        SaveAs(*reloaded, "again.atfx", {components});
        const std::regex time("<export_date_time>\\d+<");
        EXPECT_EQ(std::regex_replace(folder.Read("again.atfx"), time, ""),
                  std::regex_replace(saved.document, time, ""));
        return saved;
    }
};

TEST_F(AtfxTest, ExamplesAndTheirCopiesAgreeAndAreValid)
{
    for (const char* example : {"engine.atfx", "vibration.atfx"}) {
        for (const char16_t* components : {u"components=no", u"components=yes"}) {
            const auto original = Load(example);
            const std::string content = Content(*original);
            SaveAs(*original, "run 10:20.atfx", {components});
            EXPECT_EQ(Content(*Load("run 10:20.atfx")), content) << example;
            EXPECT_EQ(Validate("run 10:20.atfx"), "");
        }
        EXPECT_EQ(Validate(example), "");
    }
    EXPECT_EQ(folder.Read("run 10:20.atfx.bin").size(), folder.Read("vibration.bin").size());
}

TEST_F(AtfxTest, ColumnsWhoseSequencesHoldNoValuesKeepThem)
{
    Edit("engine.atfx", "<A_INT32>1500 2500 3500 4500 5500</A_INT32>", "<A_INT32/>");
    Edit("engine.atfx",
         "<A_UTF8STRING><s>warm</s><s>boost reached</s><s>peak torque</s><s>steady</s><s>peak power</s>"
         "</A_UTF8STRING>",
         "<A_UTF8STRING/>");
    const auto file = Load("engine.atfx");
    EXPECT_EQ(LogText(folder, "engine.atfx.log"), "");
    const std::string content = Content(*file);
    EXPECT_THAT(content, AllOf(HasSubstr(R"({"entity":"long_sequence","id":2,"values":{}})"),
                               HasSubstr(R"({"entity":"string_sequence","id":2,"values":{}})")));
    EXPECT_THAT(ExpectSavedAsHeld(*file, u"components=no").document,
                AllOf(HasSubstr("<A_INT32/>"), HasSubstr("<A_UTF8STRING/>")));
    SaveAs(*file, "parted.atfx", {u"components=yes"});
    EXPECT_EQ(Content(*Load("parted.atfx")), content);
    EXPECT_EQ(LogText(folder, "parted.atfx.log"), "");
}

TEST_F(AtfxTest, ValidationWarnsOfAWrongModelAndOfWrongValues)
{
    Edit("engine.atfx", "<Rows>5<", "<Rows>five<");
    EXPECT_THAT(Validate("engine.atfx"),
                AllOf(HasSubstr("engine.atfx.xsd' failed!"), Not(HasSubstr("Schema12.xsd' failed!"))));
    Edit("vibration.atfx", "<basetype>", "<colour/><basetype>");
    EXPECT_THAT(Validate("vibration.atfx"), HasSubstr("Schema12.xsd' failed!"));
}

/// A document escapes names only where one that it spells needs it, so that its copy says the same.
TEST_F(AtfxTest, ANameThatIsLeftOutDoesNotMakeTheDocumentEscapeNames)
{
    folder.Write("old.atf", "ATF_FILE V1.4;\nAPPLELEM Thing, BASETYPE AoAny APPLATTR Id, BASEATTR id;"
                            "APPLATTR Two\\ words, DATATYPE DT_STRING [blue, green]; ENDAPPLELEM;"
                            "INSTELEM Thing Id = 1; ENDINSTELEM;\nATF_END;\n");
    SaveAs(*Load("old.atf"), "new.atfx");
    EXPECT_THAT(LogText(folder, "new.atfx.log"), HasSubstr("'Thing.Two words' has no type and is not saved"));
    EXPECT_THAT(folder.Read("new.atfx"), Not(HasSubstr("escape_special_chars")));
}

/// A relation is declared without a type, and its name is as much a tag of every instance as an attribute's.
TEST_F(AtfxTest, ARelationWhoseNameIsNoTagMakesTheDocumentEscapeNames)
{
    folder.Write("old.atf", "ATF_FILE V1.4;\nAPPLELEM Thing, BASETYPE AoAny APPLATTR Id, BASEATTR id;"
                            "APPLATTR Name, BASEATTR name; APPLATTR next\\ one, REF_TO Thing, CARDINALITY 0,MANY;"
                            "ENDAPPLELEM;\nINSTELEM Thing Id = 1; Name = \"a\"; next\\ one = 2; ENDINSTELEM;"
                            "INSTELEM Thing Id = 2; Name = \"b\"; ENDINSTELEM;\nATF_END;\n");
    const auto old = Load("old.atf");
    const std::string content = DumpText(*old);
    SaveAs(*old, "new.atfx");
    EXPECT_EQ(LogText(folder, "new.atfx.log"), "");
    EXPECT_THAT(folder.Read("new.atfx"), AllOf(HasSubstr("escape_special_chars"), HasSubstr("<next_20one>")));
    EXPECT_EQ(DumpText(*Load("new.atfx")), content);
}

/// An element of ATF classic that declares again what it inherits keeps the values that a host sees there.
TEST_F(AtfxTest, ValuesOfAnAttributeDeclaredAgainBelowSurvive)
{
    const struct {
        const char* shape;
        const char* model;
        const char* instances;
        const char* held;
    } cases[] = {
        // `SCALE` of Mid is left out, as a reader would ignore it beside the inherited `Scale`; Low inherits it too,
        // and the factor that Low declares again must not be taken for it.
        {"a relation left out as a namesake above",
         "APPLELEM Top BASETYPE AoUnit APPLATTR Key BASEATTR id; APPLATTR Name BASEATTR name;"
         "APPLATTR Scale BASEATTR factor; ENDAPPLELEM;\n"
         "APPLELEM Mid BASETYPE Top APPLATTR SCALE REF_TO Mid; APPLATTR factor BASEATTR factor; ENDAPPLELEM;\n"
         "APPLELEM Low BASETYPE Mid APPLATTR Factor BASEATTR factor; ENDAPPLELEM;\n"
         "APPLELEM Lower BASETYPE Low APPLATTR Offset BASEATTR offset; ENDAPPLELEM;\n",
         "INSTELEM Mid Key = 1; Name = \"m\"; factor = 7; ENDINSTELEM;"
         "INSTELEM Low Key = 2; Name = \"l\"; Factor = 3.5; ENDINSTELEM;"
         "INSTELEM Lower Key = 3; Name = \"k\"; Factor = 1.5; ENDINSTELEM;",
         R"("Name":["l"],"Scale":[3.5])"},
        // Low's `name` holds a list in the place of the name that a host knows as `Title`.
        {"a list in the place of an inherited name",
         "APPLELEM Top, BASETYPE AoLog APPLATTR Id BASEATTR id; APPLATTR Title BASEATTR name; ENDAPPLELEM;\n"
         "APPLELEM Mid, BASETYPE Top APPLATTR Name BASEATTR name; ENDAPPLELEM;\n"
         "APPLELEM Low, BASETYPE Mid APPLATTR name DATATYPE DT_STRING, CARDINALITY 1,MANY;"
         "APPLATTR Title BASEATTR name; ENDAPPLELEM;\n",
         "INSTELEM Top Id = 1; Title = \"t\"; ENDINSTELEM; INSTELEM Low Id = 2; name = \"a\", \"b\"; ENDINSTELEM;",
         R"("Title":["a","b"])"},
    };
    for (const auto& each : cases) {
        folder.Write("old.atf", std::string("ATF_FILE V1.4;\n") + each.model + each.instances + "\nATF_END;\n");
        const auto old = Load("old.atf");
        const std::string content = DumpText(*old);
        ASSERT_THAT(content, HasSubstr(each.held)) << each.shape;
        SaveAs(*old, "new.atfx");
        EXPECT_EQ(DumpText(*Load("new.atfx")), content) << each.shape;
        EXPECT_EQ(LogText(folder, "new.atfx.log"), "") << each.shape;
    }
}

TEST_F(AtfxTest, AwkwardNamesAndTextsSurviveAndAreValid)
{
    const auto file = NewFile(u"2 Motors", [](IEntityKx& motor) {
        motor.DeriveAttribute(u"Id", u"id");
        IEnumKx* gear = motor.GetModel()->CreateEnum(u"Gear box");
        gear->AddItem(u"very low");
        motor.CreateEnumAttribute(u"Gears", gear, 0, kMany);
        motor.CreateAttribute(u"Speed_10", DataTypeCode::Byte, 0, kMany);
        motor.CreateAttribute(u"a/b", DataTypeCode::String, 0, kMany);
        motor.CreateAttribute(u"Cost€", DataTypeCode::Long, 0, 1);
    });
    IEntityKx& motor = *file->model().GetEntity(u"2 Motors");
    const Instance instance = file->Create(motor);
    file->SetValues(instance, *motor.GetAttributeByName(u"Gears"), Sequence<StringBase>({u"very low", u"very low"}));
    file->SetValues(instance, *motor.GetAttributeByName(u"Speed_10"), Sequence<uint8_t>({200, 0}));
    file->SetValues(instance, *motor.GetAttributeByName(u"a/b"),
                    Sequence<StringBase>({u" ", u"", u"a\r\nb\n", u"<&]]>", u"\U0001F600", u"\x01\xD800\xFFFF"}));
    file->SetValues(instance, *motor.GetAttributeByName(u"Cost€"), Sequence<int32_t>({5}));
    file->Save();

    EXPECT_THAT(folder.Read("new.atfx"), HasSubstr("\r\n    <_32_20Motors>\r\n      <Id>1</Id>\r\n"));
    EXPECT_THAT(folder.Read("new.atfx"), HasSubstr("<Cost€>5</Cost€>"));
    EXPECT_EQ(DumpText(*Load("new.atfx")),
              R"({"entity":"2 Motors","id":2,"values":{"Id":[1],"Gears":["very low","very low"],"Speed_10":[200,0],)"
              R"("a/b":[" ","","a\r\nb\n","<&]]>","😀","___"],"Cost€":[5]}})"
              "\n");
    EXPECT_EQ(Validate("new.atfx"), "");
}

TEST_F(AtfxTest, ComplexAttributesAndMissingIdsAreDeclared)
{
    Edit("engine.atfx", "AmbientTemperature</name><datatype>DT_DOUBLE",
         "AmbientTemperature</name><datatype>DT_DCOMPLEX");
    Edit("engine.atfx", ">21.4<", ">21.4 -1<");
    Edit("engine.atfx", "<application_element>",
         "<application_element><name>Log</name><basetype>AoLog</basetype></application_element><application_element>");
    Load("engine.atfx")->Save();
    EXPECT_THAT(folder.Read("engine.atfx"),
                AllOf(HasSubstr("<datatype>DT_DCOMPLEX<"), HasSubstr(">21.4 -1<"),
                      ContainsRegex("AoLog</basetype>\\s*<application_attribute>\\s*<name>Id<")));
}

TEST_F(AtfxTest, EnumerationsThatDifferOnlyByCaseLoadAgain)
{
    NewFile(u"Motor", [](IEntityKx& motor) {
        for (const char16_t* name : {u"Bool_Enum", u"Datatype"}) {
            IEnumKx* enumeration = motor.GetModel()->CreateEnum(name);
            enumeration->AddItem(u"perhaps");
            motor.CreateEnumAttribute(name, enumeration, 0, 1);
        }
    })->Save();
    const auto saved = Load("new.atfx");
    for (const char16_t* name : {u"Bool_Enum", u"Datatype"})
        EXPECT_TRUE(
            saved->model().GetEntity(u"Motor")->GetAttributeByName(name)->GetEnumeration()->HasItemName(u"perhaps"));
}

TEST_F(AtfxTest, WhatAtfClassicDeclaresDifferentlyKeepsItsValues)
{
    const std::string id = " APPLATTR Id, BASEATTR id, DATATYPE DT_LONG; ";
    const std::string many = ", CARDINALITY 0, MANY; ";
    const struct {
        std::string statements;
        std::vector<std::string> saved;
    } cases[] = {
        // Types and bounds that are not those of the base model.
        {"APPLELEM U, BASETYPE AoUnit" + id +
             "APPLATTR external_references, DATATYPE DT_STRING; ENDAPPLELEM;"
             "APPLELEM Q, BASETYPE AoMeasurementQuantity" +
             id +
             "APPLATTR Type, BASEATTR datatype, DATATYPE DT_LONG;"
             "APPLATTR Run, BASEATTR measurement, DATATYPE DT_LONG;"
             "APPLATTR Name, BASEATTR name, DATATYPE DT_STRING" +
             many + "APPLATTR Notes, BASEATTR description, DATATYPE DT_STRING" + many +
             "APPLATTR Units, BASEATTR unit, REF_TO U" + many +
             "ENDAPPLELEM;"
             R"(INSTELEM U Id = 1; external_references = "x"; ENDINSTELEM; INSTELEM U Id = 2; ENDINSTELEM;)"
             R"(INSTELEM Q Id = 1; Type = 7; Run = 4; Name = "n"; Notes = "a", "b"; Units = 1, 2; ENDINSTELEM;)",
         {R"("external_references":["x"])",
          R"("Type":["DT_DOUBLE"],"Run":[4],"Name":["n"],"Notes":["a","b"],"Units":[{"entity":"U","id":2},{"entity":"U","id":3}])"}},
        // A subtype that is known before its parent and lacks an id, and one that renames what it inherits.
        {"APPLELEM R, BASETYPE AoAny" + id +
             "APPLATTR To, REF_TO C; ENDAPPLELEM;"
             "APPLELEM A, BASETYPE AoAny" +
             id +
             "APPLATTR Name, BASEATTR name, DATATYPE DT_STRING; ENDAPPLELEM;"
             "APPLELEM B, BASETYPE A APPLATTR Title, BASEATTR name, DATATYPE DT_STRING; ENDAPPLELEM;"
             "APPLELEM C, BASETYPE B APPLATTR Nr, BASEATTR id, DATATYPE DT_LONG; ENDAPPLELEM;"
             R"(INSTELEM B Title = "t"; ENDINSTELEM; INSTELEM C Nr = 9; ENDINSTELEM; INSTELEM R Id = 1; To = 9; ENDINSTELEM;)",
         {R"("Name":["t"])", R"("To":[{"entity":"C")", R"("Nr":[9])"}},
        // A column that holds its values itself.
        {"APPLELEM A, BASETYPE AoLocalColumn" + id +
             "APPLATTR Rep, BASEATTR sequence_representation, DATATYPE DT_ENUM; ENDAPPLELEM;"
             "APPLELEM B, BASETYPE A APPLATTR Rep, BASEATTR sequence_representation, DATATYPE DT_ENUM;"
             "APPLATTR V, BASEATTR values, DATATYPE DT_DOUBLE" +
             many +
             "ENDAPPLELEM;"
             R"(INSTELEM B Rep = "explicit"; V = 1.5, 2.5; ENDINSTELEM;)",
         {R"("values":[1.5,2.5])"}},
    };
    for (const auto& [statements, saved] : cases) {
        folder.Write("old.atf", "ATF_FILE V1.4;\n" + statements + "\nATF_END;\n");
        SaveAs(*Load("old.atf"), "new.atfx");
        const std::string content = DumpText(*Load("new.atfx"));
        for (const std::string& values : saved)
            EXPECT_THAT(content, HasSubstr(values));
        EXPECT_EQ(LogText(folder, "new.atfx.log"), "");
    }
}

TEST_F(AtfxTest, AnIdThatIsAListKeepsItsFormAndAllButItsFirstValue)
{
    const struct {
        std::string type, first, second, key;
        std::string numbered;
    } cases[] = {
        {"DS_STRING", "<s>7</s><s>seven</s>", "<s>x</s>", "7", R"("id":["1","seven"])"},
        {"DS_LONG", "22 1", "5", "22", R"("id":[1,1])"},
        {"DS_SHORT", "3 -4", "5", "3", R"("id":[1,-4])"},
        {"DS_LONGLONG", "9000000000 2", "5", "9000000000", R"("id":[1,2])"},
        {"DS_DOUBLE", "7.5 1e300", "5", "7", R"("id":[1,1e+300])"},
    };
    for (const auto& [type, first, second, key, numbered] : cases) {
        for (const char16_t* components : {u"components=no", u"components=yes"}) {
            SCOPED_TRACE(type);
            folder.Write("ids.atfx",
                         "<atfx_file version='atfx_file: V1.1.0' xmlns='http://www.asam.net/ODS/5.1/Schema'>"
                         "<base_model_version>asam29</base_model_version><application_model>"
                         "<application_element><name>Thing</name><basetype>AoAny</basetype>"
                         "<application_attribute><name>id</name><datatype>" +
                             type +
                             "</datatype></application_attribute>"
                             "<relation_attribute><name>Next</name><ref_to>Thing</ref_to></relation_attribute>"
                             "</application_element></application_model><instance_data>"
                             "<Thing><id>" +
                             first + "</id></Thing><Thing><id>" + second + "</id><Next>" + key +
                             "</Next></Thing></instance_data></atfx_file>");
            const auto file = Load("ids.atfx");
            EXPECT_THAT(DumpText(*file), HasSubstr(R"("Next":[{"entity":"Thing","id":2}])"));
            EXPECT_EQ(LogText(folder, "ids.atfx.log"), "");
            EXPECT_THAT(ExpectSavedAsHeld(*file, components).content,
                        AllOf(HasSubstr(numbered), HasSubstr(R"("Next":[{"entity":"Thing","id":2}])")));
        }
    }

    // The same from a host.
    const auto file = NewFile(u"Thing", [](IEntityKx& thing) {
        thing.CreateAttribute(u"id", DataTypeCode::String, 0, kMany);
        thing.CreateReferenceAttributeTo(u"Next", &thing, 0, 1, RelationKind::Info);
    });
    IEntityKx& thing = *file->model().GetEntity(u"Thing");
    const Instance first = file->Create(thing);
    file->SetValues(first, *thing.GetAttributeByName(u"id"), Sequence<StringBase>({u"a", u"b"}));
    file->SetValues(file->Create(thing), *thing.GetAttributeByName(u"Next"), Sequence({first.get()}));
    EXPECT_THAT(ExpectSavedAsHeld(*file, u"components=no").document, HasSubstr("<s>1</s>\r\n        <s>b</s>"));

    // No time reads as the number it was made from, so a list of times is saved as that number alone.
    folder.Write("dates.atfx", "<atfx_file version='atfx_file: V1.1.0' xmlns='http://www.asam.net/ODS/5.1/Schema'>"
                               "<base_model_version>asam29</base_model_version><application_model>"
                               "<application_element><name>Thing</name><basetype>AoAny</basetype>"
                               "<application_attribute><name>id</name><datatype>DS_DATE</datatype>"
                               "</application_attribute><relation_attribute><name>Next</name><ref_to>Thing</ref_to>"
                               "</relation_attribute></application_element></application_model><instance_data>"
                               "<Thing><id>20200101</id></Thing><Thing><id>20210101</id><Next>20200101</Next></Thing>"
                               "</instance_data></atfx_file>");
    SaveAs(*Load("dates.atfx"), "dates-saved.atfx");
    EXPECT_THAT(folder.Read("dates-saved.atfx"), AllOf(HasSubstr("<id>1</id>"), HasSubstr("<Next>1</Next>")));
    EXPECT_THAT(DumpText(*Load("dates-saved.atfx")), HasSubstr(R"("Next":[{"entity":"Thing","id":2}])"));

    // Below an element without an id or instances.
    folder.Write("below.atfx",
                 "<atfx_file version='atfx_file: V1.1.0' xmlns='http://www.asam.net/ODS/5.1/Schema'>"
                 "<base_model_version>asam29</base_model_version><application_model>"
                 "<application_element><name>Top</name><basetype>AoAny</basetype>"
                 "<application_attribute><name>Note</name><datatype>DT_STRING</datatype>"
                 "</application_attribute></application_element>"
                 "<application_element><name>Low</name><basetype>AoAny</basetype>"
                 "<inherits_from>Top</inherits_from><application_attribute><name>id</name>"
                 "<datatype>DS_LONG</datatype></application_attribute></application_element>"
                 "</application_model><instance_data><Low><id>3 30</id></Low></instance_data></atfx_file>");
    EXPECT_THAT(ExpectSavedAsHeld(*Load("below.atfx"), u"components=no").content, HasSubstr(R"("id":[1,30])"));

    // A list of one value each, which the document declares with the base attribute, and so as one number, also in
    // an element below.
    folder.Write("base.atf", "ATF_FILE V1.4;\nAPPLELEM Top, BASETYPE AoAny APPLATTR ID, BASEATTR id, DATATYPE "
                             "DT_STRING, CARDINALITY 0, MANY; ENDAPPLELEM;"
                             "APPLELEM Low, BASETYPE Top APPLATTR ID, BASEATTR id; ENDAPPLELEM;"
                             R"(INSTELEM Top ID = "1"; ENDINSTELEM; INSTELEM Low ID = "2"; ENDINSTELEM;)"
                             "\nATF_END;\n");
    SaveAs(*Load("base.atf"), "base.atfx");
    EXPECT_THAT(folder.Read("base.atfx"), AllOf(HasSubstr("<ID>1</ID>"), HasSubstr("<ID>2</ID>")));
    EXPECT_THAT(DumpText(*Load("base.atfx")), AllOf(HasSubstr(R"("entity":"Top","id":2,"values":{"ID":[1]})"),
                                                    HasSubstr(R"("entity":"Low","id":2,"values":{"ID":[2]})")));
    EXPECT_EQ(LogText(folder, "base.atfx.log"), "");
}

TEST_F(AtfxTest, WhatAtfClassicDeclaresWithoutTargetOrIdAboveIsSaved)
{
    const struct {
        std::string statements;
        std::vector<std::string> saved;
        std::string log;
    } cases[] = {
        // An id in an element below, which ATF classic reads as a relation without a target.
        {"APPLELEM Top, BASETYPE AoAny APPLATTR ID, DATATYPE DT_LONG; ENDAPPLELEM;"
         "APPLELEM Mid, BASETYPE Top APPLATTR V, DATATYPE DT_LONG; ENDAPPLELEM;"
         "APPLELEM Low, BASETYPE Mid APPLATTR id, BASEATTR id; ENDAPPLELEM;"
         "INSTELEM Top ID = 1; ENDINSTELEM;",
         {R"({"entity":"Top","id":2,"values":{"ID":[1]}})"},
         "Warning: Relation 'Low.id' has no target element and is not saved.\n"},
        {"APPLELEM Top, BASETYPE AoAny APPLATTR X, BASEATTR nosuch; APPLATTR V, DATATYPE DT_LONG; ENDAPPLELEM;"
         "INSTELEM Top V = 2; ENDINSTELEM;",
         {R"({"V":[2],"Id":[1]})"},
         "Warning: Relation 'Top.X' has no target element and is not saved.\n"},
        // Such a relation holding an instance, which a host does not see and a reader would not find declared.
        {"APPLELEM Top, BASETYPE AoAny APPLATTR X, BASEATTR nosuch; APPLATTR V, DATATYPE DT_LONG; ENDAPPLELEM;"
         "APPLELEM Other, BASETYPE AoAny APPLATTR Id, BASEATTR id; ENDAPPLELEM;"
         "INSTELEM Other Id = 1; ENDINSTELEM; INSTELEM Top V = 2; X = REFTYPE Other, 1; ENDINSTELEM;",
         {R"({"V":[2],"Id":[1]})"},
         "Warning: Relation 'Top.X' has no target element and is not saved.\n"},
        // The id of an element whose parent has none.
        {"APPLELEM Top, BASETYPE AoAny APPLATTR Note, DATATYPE DT_STRING; ENDAPPLELEM;"
         "APPLELEM Low, BASETYPE Top APPLATTR Id, BASEATTR id; ENDAPPLELEM;"
         R"(INSTELEM Top Note = "t"; ENDINSTELEM; INSTELEM Low Id = 7; ENDINSTELEM;)",
         {R"({"entity":"Top","id":2,"values":{"Note":["t"],"Id":[1]}})",
          R"({"entity":"Low","id":2,"values":{"Id":[2]}})"},
         ""},
    };
    for (const auto& [statements, saved, log] : cases) {
        for (const char16_t* components : {u"components=no", u"components=yes"}) {
            SCOPED_TRACE(statements);
            folder.Write("old.atf", "ATF_FILE V1.4;\n" + statements + "\nATF_END;\n");
            const Saved result = ExpectSavedAsHeld(*Load("old.atf"), components);
            EXPECT_THAT(result.document, Not(HasSubstr("relation_attribute")));
            for (const std::string& values : saved)
                EXPECT_THAT(result.content, HasSubstr(values));
            EXPECT_EQ(result.log, log);
        }
        // Nor does an ATF classic file hold a value of what it does not declare.
        SaveAs(*Load("old.atf"), "new.atf");
        EXPECT_THAT(folder.Read("new.atf"), Not(HasSubstr("REF_TYPE")));
        EXPECT_EQ(LogText(folder, "new.atf.log"), "");
    }
}

TEST_F(AtfxTest, WhatAtfClassicDeclaresIsSavedAsItLoadsAgain)
{
    const struct {
        std::string declarations, instances;
        std::string log;
        /// What the document loaded again holds, where that is not all that the file held.
        std::string kept = {};
    } cases[] = {
        // Base attributes without bounds, which a document gives those of the base model.
        {"APPLATTR Key, BASEATTR id, DATATYPE DT_LONG; APPLATTR Title, BASEATTR name; "
         "APPLATTR Type, BASEATTR mime_type;",
         R"(INSTELEM E Key = 1; Title = "t"; ENDINSTELEM;)", ""},
        // Relations among the attributes, which a document declares after them.
        {"APPLATTR Id, BASEATTR id; APPLATTR To, REF_TO E; APPLATTR N, DATATYPE DT_LONG; "
         "APPLATTR Up, BASEATTR parent, REF_TO E; APPLATTR M, DATATYPE DT_STRING;",
         R"(INSTELEM E Id = 1; N = 5; ENDINSTELEM; INSTELEM E Id = 2; To = 1; N = 6; Up = 1; M = "m"; ENDINSTELEM;)",
         ""},
        // An element that inherits before one that does not, which a reader makes first.
        {"APPLATTR Id, BASEATTR id; ENDAPPLELEM; APPLELEM Low, BASETYPE E APPLATTR N, DATATYPE DT_LONG; ENDAPPLELEM; "
         "APPLELEM Other, BASETYPE AoAny APPLATTR Id, BASEATTR id;",
         "INSTELEM Low Id = 1; N = 5; ENDINSTELEM; INSTELEM Other Id = 1; ENDINSTELEM; INSTELEM E Id = 2; ENDINSTELEM;",
         ""},
        // Types that hold no values, and that a document cannot declare.
        {"APPLATTR Id, BASEATTR id; APPLATTR U, DATATYPE IEEEFLOAT8; APPLATTR N, DATATYPE DT_LONG; "
         "APPLATTR B, DATATYPE BIT;",
         "INSTELEM E Id = 1; N = 5; ENDINSTELEM;",
         "Warning: Attribute 'E.U' has no type and is not saved.\n"
         "Warning: Attribute 'E.B' has no type and is not saved.\n"},
        // An instance attribute whose text has no value, which a document holds as the empty text.
        {"APPLATTR Id, BASEATTR id;", "INSTELEM E Id = 1; Note = DATATYPE DT_STRING; ENDINSTELEM;", "",
         R"({"entity":"string_attribute","id":2,"values":{"name":["Note"],"values":[""]}})"},
        // External references that are not triples, whose last one keeps what it has.
        {"APPLATTR Id, BASEATTR id; APPLATTR Refs, BASEATTR external_references;",
         R"(INSTELEM E Id = 1; Refs = "a", "b"; ENDINSTELEM; INSTELEM E Id = 2; Refs = "c", "d", "e", "f"; ENDINSTELEM;)",
         "ERROR: external_references should contain tuples containing always 3 elemnts!\n"
         "The line above repeats 1 more times.\n",
         R"("Refs":["c","d","e","f","",""])"},
        // An attribute of an element below named so, which a reader takes for external references by its name alone.
        {"APPLATTR Id, BASEATTR id; ENDAPPLELEM; "
         "APPLELEM Low, BASETYPE E APPLATTR External_References, DATATYPE DT_STRING, CARDINALITY 1, MANY;",
         R"(INSTELEM Low Id = 1; External_References = "a", "b", "c", "d"; ENDINSTELEM;)",
         "ERROR: external_references should contain tuples containing always 3 elemnts!\n",
         R"("External_References":["a","b","c","d","",""])"},
        // A subtype's attribute in place of an inherited relation, which a reader spells as that one and puts after
        // the subtype's own attributes.
        {"APPLATTR Id, BASEATTR id; APPLATTR Tone, REF_TO E; ENDAPPLELEM; "
         "APPLELEM Low, BASETYPE E APPLATTR TONE, DATATYPE DT_LONGLONG; APPLATTR Pitch, DATATYPE DT_FLOAT;",
         "INSTELEM Low Id = 1; TONE = 5; Pitch = 1.5; ENDINSTELEM;", "", R"("Pitch":[1.5],"Tone":[5])"},
        // A subtype's attribute whose name differs only in case from an inherited relation that it keeps, which a
        // document has no room for beside that one.
        {"APPLATTR Id, BASEATTR id; APPLATTR Up, BASEATTR parent; ENDAPPLELEM; APPLELEM Low, BASETYPE E "
         "APPLATTR Down, BASEATTR parent, REF_TO E, CARDINALITY 1, MANY; "
         "APPLATTR UP, DATATYPE DT_DCOMPLEX, CARDINALITY 0, MANY;",
         "INSTELEM E Id = 1; ENDINSTELEM; INSTELEM Low Id = 2; Down = 1; UP = 1.5, 3; ENDINSTELEM;",
         "Warning: Attribute 'Low.UP' differs only in case from an attribute that the element inherits, and is not "
         "saved.\n",
         R"("Up":[{"entity":"E","id":2}])"},
        // A list that an element further down keeps in place of a base attribute's single value, which a document
        // can hold only where the element on top declares the attribute as its own.
        {"APPLATTR Id, BASEATTR id; ENDAPPLELEM; APPLELEM Top, BASETYPE AoParameter APPLATTR Pvalue, BASEATTR pvalue; "
         "ENDAPPLELEM; APPLELEM Mid, BASETYPE Top APPLATTR PVALUE, DATATYPE DT_STRING, CARDINALITY 0, MANY; "
         "ENDAPPLELEM; APPLELEM Low, BASETYPE Mid APPLATTR N, DATATYPE DT_LONG;",
         R"(INSTELEM Top Pvalue = "a"; ENDINSTELEM; INSTELEM Low PVALUE = "b", "c"; ENDINSTELEM;)", "",
         R"("Pvalue":["b","c"])"},
        // An id list that the base's id cannot hold, which a document declares beside the id that it adds.
        {"APPLATTR Key, BASEATTR id, DATATYPE DT_SHORT, CARDINALITY 1, MANY;",
         "INSTELEM E Key = 100, 22; ENDINSTELEM; INSTELEM E Key = 101, 22; ENDINSTELEM;", "", R"("Key":[2,22])"},
        // An id list of texts of which one is no number, which a host reads as 0, as the document then holds it.
        {"APPLATTR Key, BASEATTR id, DATATYPE DT_STRING, CARDINALITY 0, MANY;",
         R"(INSTELEM E Key = "10", "abc", "4"; ENDINSTELEM;)", "", R"("Key":[1,0,4])"},
        // An id list of numbers beyond 32 bits beside the 32-bit id of an older file, which a host reads as they are.
        {"APPLATTR Key, BASEATTR id, DATATYPE DT_LONGLONG, CARDINALITY 0, MANY;",
         "INSTELEM E Key = 10, 9223372036854775807; ENDINSTELEM;", "", R"("Key":[1,9223372036854775807])"},
        // An id list that only an element below holds.
        {"APPLATTR Key, BASEATTR id, DATATYPE DT_LONG, CARDINALITY 0, MANY; ENDAPPLELEM; "
         "APPLELEM Low, BASETYPE E APPLATTR N, DATATYPE DT_LONG;",
         "INSTELEM E Key = 5; ENDINSTELEM; INSTELEM Low Key = 7, 8; N = 1; ENDINSTELEM;", "",
         R"("Low","id":2,"values":{"Key":[2,8])"},
        // An id list that only an element below holds, which declares it again in another type.
        {"APPLATTR Key, BASEATTR id, DATATYPE DT_SHORT, CARDINALITY 0, MANY; ENDAPPLELEM; "
         "APPLELEM Low, BASETYPE E APPLATTR Key, BASEATTR id, DATATYPE DT_LONG, CARDINALITY 1, MANY; "
         "APPLATTR N, DATATYPE DT_LONG;",
         "INSTELEM Low Key = 7, 8; N = 1; ENDINSTELEM;", "", R"("Low","id":2,"values":{"Key":[1,8])"},
        // The same below a single id, which the element below inherits as that.
        {"APPLATTR Key, BASEATTR id, DATATYPE DT_LONGLONG; ENDAPPLELEM; "
         "APPLELEM Low, BASETYPE E APPLATTR ID, BASEATTR id, DATATYPE DT_FLOAT, CARDINALITY 0, MANY; "
         "APPLATTR N, DATATYPE DT_LONG;",
         "INSTELEM Low ID = 1, 2; N = 1; ENDINSTELEM;", "", R"("Low","id":2,"values":{"Key":[1],"N":[1]})"},
        // An id list of texts, which a host reads as numbers, as the document then declares it.
        {"APPLATTR Key, BASEATTR id, DATATYPE DT_STRING, CARDINALITY 0, MANY; ENDAPPLELEM; "
         "APPLELEM Low, BASETYPE E APPLATTR N, DATATYPE DT_LONG;",
         R"(INSTELEM E Key = "10", "3"; ENDINSTELEM; INSTELEM Low Key = "7", "8"; N = 1; ENDINSTELEM;)", "",
         R"("Low","id":2,"values":{"Key":[2,8])"},
        // The same below an element that declares it again as a single text, which a host does not see.
        {"APPLATTR Key, BASEATTR id, DATATYPE DT_STRING, CARDINALITY 1, MANY; ENDAPPLELEM; "
         "APPLELEM Low, BASETYPE E APPLATTR key, DATATYPE DT_STRING;",
         R"(INSTELEM E Key = "10", "3"; ENDINSTELEM; INSTELEM Low Key = "7", "8"; ENDINSTELEM;)",
         "Warning: Attribute 'Low.key' differs only in case from an attribute that the element inherits, and is not "
         "saved.\n",
         R"("Low","id":2,"values":{"Key":[2,8])"},
        // The same list in an element below, which inherits it, or declares it again.
        {"APPLATTR Key, BASEATTR id, DATATYPE DT_SHORT, CARDINALITY 1, MANY; ENDAPPLELEM; "
         "APPLELEM Low, BASETYPE E APPLATTR N, DATATYPE DT_LONG;",
         "INSTELEM E Key = 100, 22; ENDINSTELEM; INSTELEM Low Key = 7, 8; N = 1; ENDINSTELEM;", "",
         R"("Low","id":2,"values":{"Key":[2,8])"},
        {"APPLATTR Key, BASEATTR id, DATATYPE DT_SHORT, CARDINALITY 1, MANY; ENDAPPLELEM; "
         "APPLELEM Low, BASETYPE E APPLATTR Key, BASEATTR id; APPLATTR N, DATATYPE DT_LONG;",
         "INSTELEM E Key = 100, 22; ENDINSTELEM; INSTELEM Low Key = 7, 8; N = 1; ENDINSTELEM;", "",
         R"("Low","id":2,"values":{"Key":[2,8])"},
        // An id that an element below declares again as a text, which a host reads as a number, and so as the id
        // list above holds it, whose form the document then gives it.
        {"APPLATTR Key, BASEATTR id, DATATYPE DT_LONGLONG, CARDINALITY 1, MANY; ENDAPPLELEM; "
         "APPLELEM Low, BASETYPE E APPLATTR Key, BASEATTR id, DATATYPE DT_STRING;",
         R"(INSTELEM E Key = 100, 1; ENDINSTELEM; INSTELEM Low Key = "7"; ENDINSTELEM;)", "",
         R"("Low","id":2,"values":{"Key":[2],)"},
        // The same as a list, whose first values are then the ids that a reference finds.
        {"APPLATTR Id, BASEATTR id, DATATYPE DT_LONGLONG, CARDINALITY 1, MANY; APPLATTR Name, BASEATTR name; "
         "APPLATTR To, REF_TO Low; ENDAPPLELEM; "
         "APPLELEM Low, BASETYPE E APPLATTR Id, BASEATTR id, DATATYPE DT_STRING, CARDINALITY 0, MANY;",
         R"(INSTELEM Low Id = "3", "22"; Name = "a"; ENDINSTELEM; INSTELEM Low Id = "1", "9"; Name = "b"; To = "a"; )"
         "ENDINSTELEM;",
         "", R"("Id":[2,9],"Name":["b"],"To":[{"entity":"Low","id":2}])"},
        // The same where the element below calls an id of its own `Id`, which gives way to the one that the save adds,
        // so that a reference finds the instance.
        {"APPLATTR Key, BASEATTR id, DATATYPE DT_SHORT, CARDINALITY 1, MANY; APPLATTR To, REF_TO E; ENDAPPLELEM; "
         "APPLELEM Low, BASETYPE E APPLATTR Id, BASEATTR id, DATATYPE DT_LONG;",
         "INSTELEM E Key = 100, 22; ENDINSTELEM; INSTELEM Low Id = 7; To = 100; ENDINSTELEM;", ""},
    };
    const std::regex time("<export_date_time>\\d+<");
    for (const auto& [declarations, instances, log, kept] : cases) {
        for (const char16_t* components : {u"components=no", u"components=yes"}) {
            SCOPED_TRACE(declarations);
            folder.Write("old.atf", "ATF_FILE V1.4;\nAPPLELEM E, BASETYPE AoLog " + declarations + " ENDAPPLELEM;\n" +
                                        instances + "\nATF_END;\n");
            const std::string held = Content(*Load("old.atf"));
            SaveAs(*Load("old.atf"), "saved.atfx", {components});
            EXPECT_EQ(LogText(folder, "saved.atfx.log"), log);
            const auto reloaded = Load("saved.atfx");
            EXPECT_EQ(LogText(folder, "saved.atfx.log"), "");
            // A document declares the relations last, and a reader gives them that place.
            EXPECT_THAT(Content(*reloaded), HasSubstr(kept));
            for (const std::string fact : {R"("To":[{"entity":"E","id":2}])", R"("M":["m"])", R"("Title":["t"])"})
                EXPECT_EQ(Content(*reloaded).find(fact) == std::string::npos, held.find(fact) == std::string::npos);
            SaveAs(*reloaded, "again.atfx", {components});
            EXPECT_EQ(std::regex_replace(folder.Read("again.atfx"), time, ""),
                      std::regex_replace(folder.Read("saved.atfx"), time, ""));
        }
    }
}

/// An element that keeps its id list as an attribute of its own gains no id `Id` where an element below declares an id
/// list of its own by that name, which a reader would ignore as a second occurrence.
TEST_F(AtfxTest, AnIdListBelowKeepsItsNameFromTheIdThatTheSaveAdds)
{
    folder.Write("old.atf", "ATF_FILE V1.4;\nAPPLELEM E, BASETYPE AoLog "
                            "APPLATTR Key, BASEATTR id, DATATYPE DT_LONGLONG, CARDINALITY 0, MANY; ENDAPPLELEM;"
                            "APPLELEM Low, BASETYPE E APPLATTR id, BASEATTR id, DATATYPE DT_SHORT, CARDINALITY 1, MANY;"
                            "ENDAPPLELEM; INSTELEM Low id = 7, 8; ENDINSTELEM;\nATF_END;\n");
    SaveAs(*Load("old.atf"), "saved.atfx");
    EXPECT_EQ(LogText(folder, "saved.atfx.log"), "");
    const auto reloaded = Load("saved.atfx");
    EXPECT_EQ(LogText(folder, "saved.atfx.log"), "");
    // Its first value is the key that references find, and so the new number.
    EXPECT_THAT(Content(*reloaded), HasSubstr(R"("id":[1,8])"));

    const struct {
        std::string model, instances;
        /// The references, which must lead where they led before the save.
        std::vector<std::string> references;
    } cases[] = {
        // The last instance, which the reference by name makes, has no id of its own.
        {"APPLATTR To, REF_TO Low; ENDAPPLELEM; "
         "APPLELEM Low, BASETYPE E APPLATTR id, BASEATTR id, DATATYPE DT_SHORT, CARDINALITY 1, MANY; ENDAPPLELEM;",
         R"(INSTELEM Low id = 7, 8; Name = "a"; ENDINSTELEM; INSTELEM Low id = 1, 9; Name = "b"; To = "a"; ENDINSTELEM; )"
         R"(INSTELEM Low Name = "c"; To = "d"; ENDINSTELEM;)",
         {R"("To":[{"entity":"Low","id":2}])", R"("To":[{"entity":"Low","id":5}])"}},
        // An element further below inherits that list, and its instances are keyed by it the same way.
        {"APPLATTR To, REF_TO Deep; ENDAPPLELEM; "
         "APPLELEM Low, BASETYPE E APPLATTR id, BASEATTR id, DATATYPE DT_SHORT, CARDINALITY 1, MANY; ENDAPPLELEM; "
         "APPLELEM Deep, BASETYPE Low APPLATTR N, DATATYPE DT_LONG; ENDAPPLELEM;",
         R"(INSTELEM Deep id = 7, 4; Name = "d"; ENDINSTELEM; INSTELEM Deep Name = "g"; ENDINSTELEM; )"
         R"(INSTELEM E Name = "e"; To = "d"; ENDINSTELEM; INSTELEM E Name = "f"; To = "g"; ENDINSTELEM;)",
         {R"("To":[{"entity":"Deep","id":2}])", R"("To":[{"entity":"Deep","id":3}])"}},
    };
    for (const auto& [model, instances, references] : cases) {
        SCOPED_TRACE(model);
        folder.Write("refers.atf", "ATF_FILE V1.4;\nAPPLELEM E, BASETYPE AoLog "
                                   "APPLATTR Key, BASEATTR id, DATATYPE DT_LONGLONG, CARDINALITY 0, MANY; "
                                   "APPLATTR Name, BASEATTR name; " +
                                       model + instances + "\nATF_END;\n");
        for (const std::string& reference : references)
            EXPECT_THAT(DumpText(*Load("refers.atf")), HasSubstr(reference));
        SaveAs(*Load("refers.atf"), "refers.atfx");
        for (const std::string& reference : references)
            EXPECT_THAT(DumpText(*Load("refers.atfx")), HasSubstr(reference));
        EXPECT_EQ(LogText(folder, "refers.atfx.log"), "");
    }
}

/// An id that an element below declares again under another name is read as the id above, in whose form the document
/// holds it, whatever the element below keeps.
TEST_F(AtfxTest, AnIdDeclaredAgainBelowUnderAnotherNameIsSavedInTheFormAbove)
{
    for (const std::string declared : {"DT_STRING", "DT_STRING, CARDINALITY 0, MANY", "DT_DOUBLE"}) {
        SCOPED_TRACE(declared);
        folder.Write("old.atf", "ATF_FILE V1.4;\nAPPLELEM E, BASETYPE AoLog "
                                "APPLATTR Key, BASEATTR id, DATATYPE DT_LONGLONG, CARDINALITY 0, MANY; ENDAPPLELEM;"
                                "APPLELEM Low, BASETYPE E APPLATTR id, BASEATTR id, DATATYPE " +
                                    declared +
                                    "; ENDAPPLELEM; INSTELEM E Key = 4, 5; ENDINSTELEM;"
                                    "INSTELEM Low id = 35; ENDINSTELEM;\nATF_END;\n");
        SaveAs(*Load("old.atf"), "saved.atfx");
        EXPECT_THAT(folder.Read("saved.atfx"), HasSubstr("<Low>\r\n      <Key>2</Key>"));
        const auto reloaded = Load("saved.atfx");
        EXPECT_EQ(LogText(folder, "saved.atfx.log"), "");
        EXPECT_THAT(Content(*reloaded), HasSubstr(R"("Low","id":2,"values":{"Key":[2])"));
    }
}

TEST_F(AtfxTest, WhatAReaderWouldSayOfTheSavedModelTheAtfClassicLoadSays)
{
    const struct {
        std::string elements;
        /// The reader's complaint about the saved document, which the load of ATF classic logs already.
        std::string logged;
        std::string inverse = {};
    } cases[] = {
        {"APPLELEM Any, BASETYPE AoAny APPLATTR Id, BASEATTR id; ENDAPPLELEM;"
         "APPLELEM Sub, BASETYPE AoSubTest APPLATTR Id, BASEATTR id; APPLATTR Up, BASEATTR parent_test, REF_TO Any;",
         R"(ERROR: [Ent:"Sub" Att:"Up"] : Any is not derived from aotestabstract)"},
        // A document names a base relation only right below the base model, so nothing is checked here.
        {"APPLELEM Top, BASETYPE AoAny APPLATTR Id, BASEATTR id; ENDAPPLELEM;"
         "APPLELEM Col, BASETYPE AoLocalColumn APPLATTR Id, BASEATTR id; ENDAPPLELEM;"
         "APPLELEM Low, BASETYPE Top APPLATTR Up, BASEATTR parent, REF_TO Col;",
         ""},
        // The inverse is the name under which the element inherits it.
        {"APPLELEM T, BASETYPE AoTest APPLATTR Id, BASEATTR id; APPLATTR children, BASEATTR children, REF_TO S;"
         "ENDAPPLELEM; APPLELEM Sub, BASETYPE AoSubTest APPLATTR Id, BASEATTR id; "
         "APPLATTR Up, BASEATTR parent_test, REF_TO T; ENDAPPLELEM;"
         "APPLELEM S, BASETYPE Sub APPLATTR parent_test, BASEATTR parent_test, REF_TO T;",
         "", "<inverse_name>Up</inverse_name>"},
    };
    for (const auto& [elements, logged, inverse] : cases) {
        SCOPED_TRACE(elements);
        folder.Write("old.atf", "ATF_FILE V1.4;\n" + elements + " ENDAPPLELEM;\nATF_END;\n");
        SaveAs(*Load("old.atf", {u"logfile=" + StringBase(folder.WidePath("plugin.log"))}), "saved.atfx");
        const std::string atfLog = folder.Read("plugin.log.readerlog");
        Load("saved.atfx");
        EXPECT_EQ(LogText(folder, "saved.atfx.log"), logged.empty() ? "" : logged + "\n");
        if (logged.empty())
            EXPECT_THAT(atfLog, Not(AnyOf(HasSubstr("***"), HasSubstr("not derived"))));
        else
            EXPECT_THAT(atfLog, HasSubstr("*** " + logged + " ***"));
        EXPECT_THAT(folder.Read("saved.atfx"), HasSubstr(inverse));
    }
}

/// ATF classic holds a subtype's own attribute beside an inherited one whose name differs only in case; a document
/// cannot, so the save leaves the own one out, as its reader would ignore it, and the load of ATF classic says so.
TEST_F(AtfxTest, AnOwnAttributeNamedAsAnInheritedOneButForCaseIsLeftOutAsTheAtfClassicLoadSays)
{
    const std::string low = "APPLELEM Low, BASETYPE Top APPLATTR NOTE, DATATYPE DT_LONG; ENDAPPLELEM;"
                            "APPLELEM Lower, BASETYPE Low APPLATTR N, DATATYPE DT_LONG; ENDAPPLELEM;";
    const std::string instances = R"(INSTELEM Low Id = 2; Note = "u"; ENDINSTELEM;)"
                                  R"(INSTELEM Lower Id = 3; Note = "w"; N = 4; ENDINSTELEM;)";
    const struct {
        std::string top, values;
        /// What the load of ATF classic says; empty where the subtype's attribute takes the inherited one's place.
        std::string logged;
    } cases[] = {
        // A list that the base attribute cannot hold, which the document declares as an attribute of the element's own.
        {"APPLATTR Note, BASEATTR description, DATATYPE DT_STRING, CARDINALITY 0, MANY; ENDAPPLELEM;",
         R"(INSTELEM Top Id = 1; Note = "t", "v"; ENDINSTELEM;)",
         R"(ERROR: [Ent:"Low" Att:"NOTE"] : there already exists an attribute "Note" which is inherited from )"
         R"("description". The second occurrence will be ignored!)"},
        {"APPLATTR Note, BASEATTR description; ENDAPPLELEM;", R"(INSTELEM Top Id = 1; Note = "t"; ENDINSTELEM;)",
         R"(ERROR: [Ent:"Low" Att:"NOTE"] : there already exists an attribute "Note" which is inherited from )"
         R"("description". The second occurrence will be ignored!)"},
        {"APPLATTR Note, DATATYPE DT_STRING; ENDAPPLELEM;", "", ""},
    };
    for (const auto& [top, values, logged] : cases) {
        SCOPED_TRACE(top);
        folder.Write("old.atf", "ATF_FILE V1.4;\nAPPLELEM Top, BASETYPE AoAny APPLATTR Id, BASEATTR id; " + top + low +
                                    values + instances + "\nATF_END;\n");
        const auto file = Load("old.atf", {u"logfile=" + StringBase(folder.WidePath("plugin.log"))});
        const std::string atfLog = folder.Read("plugin.log.readerlog");
        if (logged.empty()) {
            EXPECT_THAT(atfLog, Not(HasSubstr("already exists")));
            continue;
        }
        EXPECT_THAT(atfLog, HasSubstr("*** " + logged + " ***"));
        const Saved saved = ExpectSavedAsHeld(*file, u"components=no");
        EXPECT_THAT(saved.document, Not(HasSubstr("<name>NOTE</name>")));
        EXPECT_EQ(saved.log, "Warning: Attribute 'Low.NOTE' differs only in case from an attribute that the element "
                             "inherits, and is not saved.\n");
    }
}

/// An item number that names no item is held as UNDEFINED, which a document holds as that text, and both loads say so
/// in the same words.
TEST_F(AtfxTest, AnItemNumberThatNamesNoItemIsSavedAsTheTextThatTheLoadsKeep)
{
    const std::string kept = "Warning: Attribute 'Kind' holds UNDEFINED, which names no item of its enumeration.";
    for (const char* value : {"15", R"("UNDEFINED")"}) {
        SCOPED_TRACE(value);
        folder.Write("old.atf", "ATF_FILE V1.4;\nAPPLELEM Q, BASETYPE AoQuantity APPLATTR Id, BASEATTR id; "
                                "APPLATTR Kind, BASEATTR default_datatype; ENDAPPLELEM;\n"
                                "INSTELEM Q Id = 1; Kind = " +
                                    std::string(value) +
                                    "; ENDINSTELEM; INSTELEM Q Id = 2; Kind = 7; ENDINSTELEM;\nATF_END;\n");
        const auto file = Load("old.atf", {u"logfile=" + StringBase(folder.WidePath("plugin.log"))});
        EXPECT_THAT(folder.Read("plugin.log.readerlog"), HasSubstr("*** " + kept + " ***"));
        const std::string held = Content(*file);
        EXPECT_THAT(held, HasSubstr(R"("Kind":["UNDEFINED"])"));
        SaveAs(*file, "saved.atfx");
        const auto reloaded = Load("saved.atfx");
        EXPECT_EQ(LogText(folder, "saved.atfx.log"), kept + "\n");
        EXPECT_EQ(Content(*reloaded), held);
    }
}

TEST_F(AtfxTest, AnIdBelowAnElementWithoutOneBecomesTheInheritedOne)
{
    folder.Write("ids.atfx",
                 "<atfx_file version='atfx_file: V1.1.0' xmlns='http://www.asam.net/ODS/5.1/Schema'>"
                 "<base_model_version>asam29</base_model_version><application_model>"
                 "<application_element><name>Top</name><basetype>AoAny</basetype>"
                 "<application_attribute><name>Note</name><datatype>DT_STRING</datatype></application_attribute>"
                 "</application_element>"
                 "<application_element><name>Low</name><basetype>AoAny</basetype><inherits_from>Top</inherits_from>"
                 "<application_attribute><name>id</name><datatype>DT_SHORT</datatype></application_attribute>"
                 "<relation_attribute><name>To</name><ref_to>Low</ref_to></relation_attribute>"
                 "</application_element></application_model><instance_data>"
                 "<Top><Note>t</Note></Top><Low><id>9</id></Low><Low><id>4</id><To>9</To></Low>"
                 "</instance_data></atfx_file>");

    const Saved saved = ExpectSavedAsHeld(*Load("ids.atfx"), u"components=no");
    EXPECT_THAT(saved.document, ContainsRegex("<name>Note</name>[^/]*/datatype>\\s*</application_attribute>\\s*"
                                              "<application_attribute>\\s*<name>id</name>\\s*<base_attribute>id<"));
    EXPECT_EQ(saved.content, R"({"entity":"Top","id":2,"values":{"Note":["t"],"id":[1]}})"
                             "\n"
                             R"({"entity":"Low","id":2,"values":{"id":[2]}})"
                             "\n"
                             R"({"entity":"Low","id":3,"values":{"id":[3],"To":[{"entity":"Low","id":2}]}})"
                             "\n");
}

TEST_F(AtfxTest, InstancesOfABaseElementAreLeftOutAndTheSaveSaysSo)
{
    IAttributeKx* name = nullptr;
    const auto file = NewFile(u"E", [&](IEntityKx& element) { name = element.DeriveAttribute(u"Name", u"name"); });
    file->SetValues(file->Create(*file->model().FindEntity(u"E")), *name, Sequence<StringBase>({u"kept"}));
    IEntityKx& nameMap = *file->model().FindEntity(u"aonamemap");
    file->Create(nameMap);
    file->Create(nameMap);
    file->Create(*file->model().FindEntity(u"aotavbinaryobject"));

    SaveAs(*file, "saved.atfx");
    EXPECT_EQ(LogText(folder, "saved.atfx.log"),
              "Warning: Base element 'aonamemap' holds 2 instance(s), which are not saved: a document holds instances "
              "of application elements only.\n"
              "Warning: Base element 'aotavbinaryobject' holds 1 instance(s), which are not saved: a document holds "
              "instances of application elements only.\n");
    const auto saved = Load("saved.atfx");
    EXPECT_THAT(DumpText(*saved),
                AllOf(HasSubstr(R"("Name":["kept"])"), Not(HasSubstr("aonamemap")), Not(HasSubstr("binaryobject"))));
}

TEST_F(AtfxTest, AdjustmentCompletesAHostsModel)
{
    const auto file = Open("new.atfx", {u"adjustmodel=yes"});
    IModelKx& model = file->model();
    model.SetBaseModel(u"ASAM", u"29");
    IEntityKx& test = *model.CreateEntity(u"Run", u"aotest", DeriveMode::FromBaseModel);
    IEntityKx& channel = *model.CreateEntity(u"Channel", u"aomeasurementquantity", DeriveMode::FromBaseModel);
    IEntityKx& column = *model.CreateEntity(u"Column", u"aolocalcolumn", DeriveMode::FromBaseModel);
    IAttributeKx& channelName = *channel.DeriveAttribute(u"Name", u"name");
    column.DeriveAttribute(u"Name", u"name");
    ValuesRequest columnValues[] = {{column.DeriveAttribute(u"Flags", u"flags"), 1, Sequence<int16_t>({15})},
                                    {column.DeriveAttribute(u"Global", u"global_flag"), 1, Sequence<int16_t>({15})}};
    IAttributeKx& owner = *column.CreateRelationTo(u"Channel", u"measurement_quantity", &channel);
    file->HandOverModel();

    file->Create(test);
    const Instance speed = file->Create(channel);
    file->SetValues(speed, channelName, Sequence<StringBase>({u"Speed"}));
    file->SetValues(file->Create(column, columnValues), owner, Sequence({speed.get()}));
    file->Save();

    const auto saved = Load("new.atfx");
    for (const char16_t* added : {u"Unit__", u"PhysicalDimension__", u"Quantity__"})
        EXPECT_NE(saved->model().FindEntity(added), nullptr);
    EXPECT_THAT(
        DumpText(*saved),
        AllOf(HasSubstr(R"("Name":["Environment"],"Id":[4],"BaseModelVersion":["asam29"],"Tests":[{"entity":"Run")"),
              HasSubstr(R"({"Name":["Speed"],"Flags":[15],"Id":)")));
}

TEST_F(AtfxTest, AFailedSaveTakesBackTheEnvironmentItAdded)
{
    for (const char* format : {".atfx", ".atf"}) {
        SCOPED_TRACE(format);
        const std::string target = std::string("tests") + format;
        const auto file = Open(target, {u"adjustmodel=yes"});
        IModelKx& model = file->model();
        model.SetBaseModel(u"ASAM", u"29");
        IEntityKx& test = *model.CreateEntity(u"Run", u"aotest", DeriveMode::FromBaseModel);
        test.DeriveAttribute(u"Name", u"name");
        file->HandOverModel();

        file->Create(test);
        EXPECT_NE(ThrownCode([&] { SaveAs(*file, std::string("nosuch/x") + format, {u"adjustmodel=yes"}); }),
                  cErrCodeKx::Ok);
        file->Create(test);
        SaveAs(*file, target, {u"adjustmodel=yes"});

        // Every test joins the one environment, as if the failed save had never been tried.
        const auto saved = Load(target);
        IEntityKx& environment = *saved->model().GetEntity(u"Environment__");
        const std::vector<Instance> environments = saved->Instances(environment);
        ASSERT_EQ(environments.size(), 1u);
        EXPECT_EQ(saved->CountValues(environments[0], *environment.GetAttributeByName(u"Tests")), 2u);
    }
}

TEST_F(AtfxTest, ACopiedOrRenamedFileLoadsWithItsComponents)
{
    void* object = nullptr;
    ThePlugin().QueryInterface(nullptr, plugin::IFile::kId, &object, nullptr);
    const auto files = IntrusivePtr<plugin::IFile>::Adopt(static_cast<plugin::IFile*>(object));
    const std::string content = Content(*Load("vibration.atfx"));
    const auto path = [&](const char* name) { return StringBase(folder.WidePath(name)); };

    files->Copy(path("vibration.atfx"), path("copy.atfx"));
    files->Delete(path("vibration.atfx"));
    files->Rename(path("copy.atfx"), path("mount.atfx"));
    EXPECT_THAT(folder.List(), Each(Not(AnyOf(StartsWith("vibration"), StartsWith("copy")))));
    EXPECT_EQ(Content(*Load("mount.atfx")), content);
    EXPECT_EQ(ThrownCode([&] { files->Copy(path("mount.atfx"), path("mount.xml")); }), cErrCodeKx::FileOperationFailed);
}

TEST_F(AtfxTest, AComponentThatCannotBeOpenedFailsTheLoadWithItsCode)
{
    namespace fs = std::filesystem;
    const struct {
        const char* what;
        cErrCodeKx code;
    } cases[] = {{"missing", cErrCodeKx::FileOperationFailed}, {"a folder", cErrCodeKx::ReadOnly}};
    SaveAs(*Load("vibration.atfx"), "run.atfx", {u"components=yes"});
    fs::rename(folder.Path("run.atfx.bin"), folder.Path("kept.bin"));
    for (const auto& [what, code] : cases) {
        SCOPED_TRACE(what);
        if (code == cErrCodeKx::ReadOnly)
            fs::create_directory(folder.Path("run.atfx.bin"));
        EXPECT_EQ(ThrownCode([&] { Load("run.atfx"); }), code);
    }
}

TEST_F(AtfxTest, TavhostSaysWhatWentWrong)
{
    folder.Write("cut.atfx", folder.Read("engine.atfx").substr(0, 900));
    std::filesystem::create_directory(folder.Path("folder.atfx"));
    for (const auto& [arguments, message] : {std::pair{"list gone.atfx", "There is no such file."},
                                             {"list folder.atfx", "It is a folder, not a file."},
                                             {"list /dev/null logfile=", "It is no regular file."},
                                             {"dump cut.atfx", "log: cut.atfx.log\n"},
                                             {"convert engine.atfx no/where.atfx", "No such file or directory"}}) {
        const ShellResult result = Tavhost(arguments);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.output, "");
        EXPECT_THAT(result.errors, HasSubstr(message));
    }
}

} // namespace
} // namespace test
