/*
 * Checks what a driver holds after a load and what becomes of it when it is saved again or handed
 * to a second driver. Most tests write a file into the folder, load it and compare the text of
 * DumpText, which shows the host's view, while folder.Read shows the bytes a save produced. In the
 * hand-over tests the order is fixed: the copy takes the model, then the instances, and then
 * saves. The rest covers persistent keys, schema files for validation and the messages of tavhost.
 */
#include "host/HandOver.h"
#include "host/HostTest.h"
#include "host/Sample.h"
#include "plugin/hosttypes/DataModelUri.h"

#include <regex>

namespace test {
namespace {

using namespace testing;

class LoadingTest : public HostTest {
protected:
    void SetUp() override { CopyExamples(); }

    // The key is asked of the driver passed in, so the instance must come from that same driver.
    static StringBase KeyOf(DataFile& file, const Instance& instance)
    {
        StringBase key;
        file.Call(&Plugin::GetPersistentInstanceKey, instance.get(), key);
        return key;
    }
};

TEST_F(LoadingTest, ASecondModelGetsItsCopyWithoutTheFile)
{
    // Declared before the driver and thus destroyed after it, since the driver's instances end up
    // pointing at entities of this model.
    HostModel second(u"");
    const auto file = Load("engine.atfx");
    // With the file overwritten, a second read from disk would fail, so the model can come from
    // nowhere but the driver's memory.
    folder.Write("engine.atfx", "gone");
    file->Call(&Plugin::LoadModel, &second, nullptr, LoadMode::Read);

    EXPECT_EQ(second.GetEntityCount(), file->model().GetEntityCount());
    // This compares addresses, not names: after the second load, instances report the entities of
    // the model that was loaded last.
    EXPECT_EQ(file->Instances(*second.GetEntity(u"Channel")).at(0)->GetEntity(), second.GetEntity(u"Channel"));
}

TEST_F(LoadingTest, TheHostsModelReadsEachValueAsTheFileHoldsIt)
{
    // The attribute size has four forms here: an integer in base, a string in sub, the same string
    // inherited by deeper, and a reference to other in pointer.
    constexpr std::string_view kSchema = "SCHEMA s;\n"
                                         "ENTITY other; n : INTEGER; END_ENTITY;\n"
                                         "ENTITY base; size : INTEGER(1); END_ENTITY;\n"
                                         "ENTITY sub SUBTYPE OF (base); SELF\\base.size : STRING; END_ENTITY;\n"
                                         "ENTITY deeper SUBTYPE OF (sub); END_ENTITY;\n"
                                         "ENTITY pointer SUBTYPE OF (base); SELF\\base.size : other; END_ENTITY;\n"
                                         "END_SCHEMA;\n";
    // FILE_SCHEMA in s.stp names this schema, so it has to be in the folder before the case is
    // loaded.
    folder.Write("s.exp", kSchema);
    struct Case {
        std::string name;
        std::string text;
        /// In the dump, and again in the saved file.
        std::vector<std::string> values;
        // The two lists can differ for the same value. The id "x y" is no number and shows as 0 in
        // the dump, yet the save writes the text "x y" back, while "12" shows as 12.
        std::vector<std::string> saved;
    };
    const Case cases[] = {
        // The base model makes every id a number, whatever type the file gives it.
        {"ids.atf",
         "ATF_FILE V1.4;\n"
         "APPLELEM Thing, BASETYPE AoAny\n"
         "  APPLATTR Id, BASEATTR id, DATATYPE DT_STRING; APPLATTR Name, BASEATTR name;\n"
         "ENDAPPLELEM;\n"
         "INSTELEM Thing Id = \"x y\"; Name = \"words\"; ENDINSTELEM;\n"
         "INSTELEM Thing Id = \"\"; Name = \"empty\"; ENDINSTELEM;\n"
         "INSTELEM Thing Id = \"12\"; Name = \"digits\"; ENDINSTELEM;\n"
         "ATF_END;\n",
         {R"("Id":[0],"Name":["words"])", R"("Id":[0],"Name":["empty"])", R"("Id":[12],"Name":["digits"])"},
         {"Id = \"x y\";", "Id = \"12\";"}},
        // A subtype's own declaration of an attribute wins over its supertype's, and its subtypes inherit it.
        {"s.stp",
         "ISO-10303-21;\nHEADER;\nFILE_SCHEMA(('s'));\nENDSEC;\nDATA;\n"
         "#1=BASE(5);\n#2=SUB('abc');\n#3=OTHER(7);\n#4=POINTER(#3);\n#5=DEEPER('def');\n"
         "ENDSEC;\nEND-ISO-10303-21;\n",
         {R"("entity":"base","id":2,"values":{"size":[5]})", R"("values":{"size":["abc"]})",
          R"("values":{"size":["def"]})", R"("values":{"size":[{"entity":"other","id":2}]})"},
         {"=SUB('abc');", "=DEEPER('def');", "=POINTER(#"}},
    };
    for (const Case& test : cases) {
        folder.Write(test.name, test.text);
        const auto file = Load(test.name);
        const std::string dump = DumpText(*file);
        // The ids in the dump are not the record numbers of the file: #1=BASE(5) is base 2, and
        // the reference #3 appears as other 2.
        for (const std::string& value : test.values)
            EXPECT_THAT(dump, HasSubstr(value)) << test.name;
        // The copy keeps the extension and thereby the format: ids.atf gives copy.atf and s.stp
        // gives copy.stp.
        const std::string copy = "copy" + test.name.substr(test.name.find('.'));
        SaveAs(*file, copy);
        // The expected text for POINTER stops after the number sign, so the save is free to number
        // its records differently.
        for (const std::string& value : test.saved)
            EXPECT_THAT(folder.Read(copy), HasSubstr(value)) << test.name;
    }
}

TEST_F(LoadingTest, AHandedOverModelSavesEachRedeclaredValueInItsPlace)
{
    // Two levels redeclare types, items, targets and the number of values.
    constexpr std::string_view kSchema =
        "SCHEMA s;\n"
        "TYPE colour = ENUMERATION OF (red, green); END_TYPE;\n"
        "TYPE shade = ENUMERATION OF (dark, light); END_TYPE;\n"
        "ENTITY other; n : INTEGER; END_ENTITY;\n"
        "ENTITY more SUBTYPE OF (other); END_ENTITY;\n"
        "ENTITY base; size : INTEGER; tone : colour; link : base; w : INTEGER; l : INTEGER; END_ENTITY;\n"
        "ENTITY sub SUBTYPE OF (base);\n"
        "  SELF\\base.size : STRING; SELF\\base.tone : shade; SELF\\base.link : other; y : INTEGER;\n"
        "  SELF\\base.l : LIST [0:?] OF INTEGER;\n"
        "END_ENTITY;\n"
        "ENTITY deeper SUBTYPE OF (sub); SELF\\sub.size : REAL; SELF\\sub.link : more; z : INTEGER; END_ENTITY;\n"
        "END_SCHEMA;\n";
    // Values stand in the order in which the attributes were first declared, base before subtype.
    // In #3 these are $ for the instance attributes, then size 'abc', tone LIGHT, link #1, w 5, l
    // (1,2,3) and, from sub itself, y 7. A redeclared attribute keeps the place it has in base and
    // gets no second one at the end.
    const std::string records = "#1=OTHER($,4);\n#2=MORE($,6);\n#3=SUB($,'abc',.LIGHT.,#1,5,(1,2,3),7);\n"
                                "#4=DEEPER($,2.5,.DARK.,#2,6,(4),8,9);\n";
    // The source follows the schema as it stands, so the leading $ is cut from each record:
    // OTHER($,4) becomes OTHER(4).
    folder.Write("s.exp", kSchema);
    // Without the instance attributes, which the host's model adds in front of each element below the base model.
    folder.Write("s.stp", "ISO-10303-21;\nHEADER;\nFILE_SCHEMA(('s'));\nENDSEC;\nDATA;\n" +
                              std::regex_replace(records, std::regex(R"(\(\$,)"), "(") +
                              "ENDSEC;\nEND-ISO-10303-21;\n");
    std::string described(kSchema);
    // Adding the attribute to the two roots is enough, as more, sub and deeper inherit it. It goes
    // directly after the entity's heading and so becomes the first value of each record.
    for (const std::string root : {"ENTITY other;", "ENTITY base;"})
        described.insert(described.find(root) + root.size(), " instance_attributes : OPTIONAL STRING;");
    folder.Write("copy.exp", described);

    const auto source = Load("s.stp");
    // The attribute l is a single integer in base and a list in sub, so the redeclaration must
    // also change the number of values.
    EXPECT_FALSE(source->model().GetEntity(u"sub")->GetAttributeByName(u"l")->IsSingleValued());
    const std::string values[] = {R"("size":["abc"])", R"("tone":["light"])", R"("link":[{"entity":"other","id":2}])",
                                  R"("size":[2.5])",   R"("tone":["dark"])",  R"("link":[{"entity":"more","id":2}])"};
    for (const char* name : {"copy.stp", "copy.atf", "copy.atfx"}) {
        const auto copy = Open(name, {u"stpschema=s"});
        // The new driver has to know the elements before CopyInstances can create records of them.
        copy->Call(&Plugin::SaveModel, &source->model(), nullptr, SaveMode::TakeModel);
        ASSERT_NO_THROW(CopyInstances(*source, *copy)) << name;
        copy->Save();
        if (std::string_view(name).ends_with(".stp")) {
            // The saved file has Windows line ends. All four records must appear in one piece,
            // with the same numbers, order and values as above.
            EXPECT_THAT(folder.Read(name), HasSubstr(std::regex_replace(records, std::regex("\n"), "\r\n")));
        }
        // The copy is loaded with a log of its own, so that the empty log checked below speaks for
        // the reading alone.
        std::string dump = DumpText(*Load(name, {u"logfile=" + StringBase(folder.WidePath("read.log"))}));
        // Lower case lets one list of expectations serve all three formats, whatever case each
        // gives to names and enumeration items.
        std::ranges::transform(dump, dump.begin(), [](char letter) { return std::tolower(letter); });
        for (const std::string& value : values)
            EXPECT_THAT(dump, HasSubstr(value)) << name;
        EXPECT_EQ(LogText(folder, "read.log"), "") << name;
    }
}

TEST_F(LoadingTest, AHandedOverModelKeepsTheIdOfAnElementBelowOneWithout)
{
    // Builds a file in which Top has one attribute but no id, and Low, derived from Top, brings
    // the id. The argument decides whether the parent's attribute is a number or a text.
    const auto classic = [](const std::string& parentAttribute) {
        return "ATF_FILE V1.4;\nAPPLELEM Top, BASETYPE AoAny APPLATTR " + parentAttribute +
               "; ENDAPPLELEM;\n"
               "APPLELEM Low, BASETYPE Top APPLATTR Id, BASEATTR id; ENDAPPLELEM;\n"
               "INSTELEM Low Id = 7; ENDINSTELEM;\nATF_END;\n";
    };
    const std::pair<std::string, std::string> files[] = {
        {"long.atf", classic("V, DATATYPE DT_LONG")},
        {"text.atf", classic("Note, DATATYPE DT_STRING")},
        {"below.atfx",
         R"(<atfx_file version="atfx_file: V1.1.0" xmlns="http://www.asam.net/ODS/5.1/Schema">)"
         "<base_model_version>asam29</base_model_version><application_model>"
         "<application_element><name>Top</name><basetype>AoAny</basetype><application_attribute><name>Note</name>"
         "<datatype>DT_STRING</datatype></application_attribute></application_element>"
         "<application_element><name>Low</name><basetype>AoAny</basetype><inherits_from>Top</inherits_from>"
         "<application_attribute><name>id</name><datatype>DT_LONG</datatype></application_attribute>"
         "</application_element></application_model><instance_data><Low><id>7</id></Low></instance_data>"
         "</atfx_file>"},
    };
    for (const auto& [source, text] : files) {
        folder.Write(source, text);
        const auto file = Load(source);
        // Each source goes to both formats, which makes six copies.
        for (const char* name : {"copy.atf", "copy.atfx"}) {
            const auto copy = Open(name);
            copy->Call(&Plugin::SaveModel, &file->model(), nullptr, SaveMode::TakeModel);
            ASSERT_NO_THROW(CopyInstances(*file, *copy)) << source << " to " << name;
            copy->Save();
            // The inherited id takes the name of the element's own, which holds the value; an ATFX save numbers ids.
            const std::string id = std::string_view(name).ends_with(".atf") ? "7" : "1";
            // The closing brace right after the id matters: the record must show the id and no
            // other value, as in "values":{"Id":[7]}. Either case of the first letter will do.
            EXPECT_THAT(DumpText(*Load(name)), ContainsRegex(R"("values":\{"[Ii]d":\[)" + id + R"(\]\})"))
                << source << " to " << name;
        }
    }
}

TEST_F(LoadingTest, XmlIsReadUnderAnyExtension)
{
    // The dump of the original serves as the yardstick. Equal dumps for .atm and .dat show that
    // the content decides how a file is read, not its extension.
    const std::string content = DumpText(*Load("engine.atfx"));
    for (const char* name : {"engine.atm", "engine.dat"}) {
        folder.Write(name, folder.Read("engine.atfx"));
        EXPECT_EQ(DumpText(*Load(name)), content) << name;
    }
}

TEST_F(LoadingTest, AModelSourceStartsAnEmptyFile)
{
    const auto file = Load("engine.atfx", {StringBase(u"model=") + kHostDataModelUri});
    EXPECT_NE(file->model().FindEntity(u"aotest"), nullptr);
    // Channel is in engine.atfx, but with a model given as an option the file is not read, and the
    // base model's elements are all there is.
    EXPECT_EQ(file->model().FindEntity(u"Channel"), nullptr);
    EXPECT_EQ(ThrownCode([&] { Load("engine.atfx", {u"model=unheard of"}); }), cErrCodeKx::UnknownBaseModel);
}

TEST_F(LoadingTest, ValidationKeepsTheSchemasThatAreThere)
{
    folder.Write("Schema_Template.xsd", "the user's own");
    const auto file = Open("engine.atfx", {u"validate=yes", u"validatexsdfolder=" + StringBase(folder.WidePath())});
    // The result is deliberately not looked at: the user's text is no schema, and the test is
    // about what lies in the folder afterwards.
    file->Try(&Plugin::LoadModel, &file->model(), nullptr, LoadMode::Read);
    EXPECT_THAT(folder.List(), IsSupersetOf({"ASAM_HDTypes.xsd", "Schema12.xsd"}));
    EXPECT_EQ(folder.Read("Schema_Template.xsd"), "the user's own");
}

TEST_F(LoadingTest, KeysOutliveTheirDriverAndNewInstancesGetTheirOwn)
{
    std::string text = folder.Read("engine.atfx");
    const std::string firstId = "<Id>1</Id>";
    // 5000000000 does not fit into 32 bits, whose largest value is 4294967295, so a key that cuts
    // the id short would be noticed. The first match in the file belongs to Test, as the key
    // "5000000000 Test" confirms.
    folder.Write("engine.atfx", text.replace(text.find(firstId), firstId.size(), "<Id>5000000000</Id>"));
    const auto file = Load("engine.atfx");
    const auto later = Load("engine.atfx");
    EXPECT_EQ(Utf8(KeyOf(*file, file->Instances(*file->model().GetEntity(u"Test")).at(0))), "5000000000 Test");

    for (const char16_t* name : {u"Test", u"Channel", u"Column"}) {
        IEntityKx& entity = *file->model().GetEntity(name);
        // Both drivers add one instance to the same element, so the loop below also asks for the
        // key of a record that is in no file.
        for (DataFile* each : {file.get(), later.get()})
            each->Create(*each->model().GetEntity(name));
        for (const Instance& instance : file->Instances(entity)) {
            IPluginInstanceKx* found = nullptr;
            // The key comes from one driver and is resolved by the other. If a new instance shared
            // its key with a loaded one, the search would return a different id.
            later->Call(&Plugin::GetInstanceByPersistentInstanceKey, KeyOf(*file, instance), &found);
            EXPECT_EQ(Instance::Adopt(found)->GetId(), instance->GetId()) << Utf8(KeyOf(*file, instance));
        }
    }
}

TEST_F(LoadingTest, TavhostPointsToTheReadersLog)
{
    folder.Write("cut.atf", "ATF_FILE V1.4; APPLELEM");
    // The reader keeps a log of its own, named after the driver's, and the message must point to
    // that one.
    EXPECT_THAT(Tavhost("list cut.atf logfile=run.log").errors, HasSubstr("  log: run.log.readerlog\n"));
}

TEST_F(LoadingTest, TavhostBlamesItsOutputForAFullDisk)
{
    // Writes to /dev/full fail for lack of space, though opening it works. Standard error is not
    // redirected, so the message can still be read; it must name the output and not the input
    // file.
    const ShellResult result = Tavhost("dump engine.atfx >/dev/full");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_THAT(result.errors, StartsWith("tavhost: standard output: "));
}

} // namespace
} // namespace test
