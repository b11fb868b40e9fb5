/*
 * Loads measurement files in ATF classic and ATFX, saves them in either format, and checks that a
 * host still reads the same from them. A helper flattens a loaded file into a map of text facts,
 * so that two files compare with a single equality. Other tests write small documents into the
 * test's folder, load or convert them, and search the dump, the saved text or the log for expected
 * pieces. The last test makes file calls fail during a save and checks that the files already
 * there stay as they were.
 */
#include "HostTest.h"

#include "host/Json.h"
#include "support/FileFault.h"

#include <gmock/gmock.h>

#include <map>

namespace test {
namespace {

using testing::HasSubstr;

/// What a host learns of a file, by names, in an order that no format changes: "Channel.Unit" tells how an attribute is
/// declared and "Channel[2].Unit" what it holds. Ids are left out, since saving as ATFX renumbers them.
class Content {
public:
    explicit Content(DataFile& file) : file_(file)
    {
        for (int32_t position = 0; position < file.model().GetEntityCount(); ++position) {
            // An element that is its own base entity belongs to the base model and is skipped.
            // AddEntity dereferences the supertype unchecked, so it relies on this filter.
            if (IEntityKx& entity = *file.model().GetEntityAt(position); entity.GetBaseEntity() != &entity)
                AddEntity(entity);
        }
    }

    // Sorted by key, so the order in which a format lists elements and attributes does not affect
    // a comparison.
    std::map<std::string, std::string> facts;

private:
    static std::string Name(auto& named) { return ov::platform::ToUtf8(named.GetMappedName()); }

    void AddEntity(IEntityKx& entity)
    {
        // The bare element name maps to its parent, so a change of inheritance shows as a
        // difference too.
        facts[Name(entity)] = Name(*entity.GetSupertype());
        const std::vector<Instance> instances = file_.Instances(entity);
        for (int32_t position = 0; position < entity.GetAttributeCount(); ++position) {
            IAttributeKx& attribute = *entity.GetAttribute(position);
            facts[Name(entity) + "." + Name(attribute)] = Declaration(attribute);
            // The test for the id stands in the loop condition, so an id keeps the fact of its
            // declaration but gets none for its values. Instances are numbered by position from 1,
            // which makes their order part of the comparison.
            for (size_t i = 0; i < instances.size() && attribute.GetInternalName() != u"id"; ++i)
                facts[Name(entity) + "[" + std::to_string(i + 1) + "]." + Name(attribute)] =
                    Values(instances[i], attribute);
        }
    }

    // The internal name comes first, then the target element or the data type: an attribute Unit
    // with the internal name "unit" that refers to the element Unit gives "unit Unit".
    static std::string Declaration(IAttributeKx& attribute)
    {
        const std::string name = ov::platform::ToUtf8(attribute.GetInternalName()) + " ";
        if (attribute.GetDataType() == DataTypeCode::Reference)
            return name + Name(*attribute.GetReferenceTarget(nullptr));
        return name + ov::platform::ToUtf8(DataTypeName(attribute.GetDataType()));
    }

    std::string Values(const Instance& instance, IAttributeKx& attribute)
    {
        std::string text;
        // An attribute without values still gets its key, with an empty text, and so differs from
        // one that is not declared.
        if (file_.CountValues(instance, attribute) == 0)
            return text;
        if (attribute.GetDataType() == DataTypeCode::Reference) {
            // The semicolon ends each target, so that a list of references stays readable as
            // separate items.
            for (const Instance& target : file_.References(instance, attribute))
                text += Target(target) + ";";
            return text;
        }
        const ValueSequence values = file_.Values(instance, attribute);
        // The visitor picks the element type at run time. The space is appended before each value,
        // so a result starts with one and can directly follow an element name, as in
        // "double_sequence 248.6 319.4".
        VisitDataType<IPluginInstanceKx*>(values.GetType(), [&]<class T>(std::type_identity<T>) {
            for (const T& value : values.Elements<T>())
                AppendJson(text += ' ', value);
        });
        return text;
    }

    /// With its name, and with its values if it is a value sequence or an instance attribute.
    std::string Target(const Instance& target)
    {
        // Takes the element of the instance itself, not the target that the attribute declares.
        IEntityKx& entity = *file_.model().FindEntity(target->GetEntity()->GetMappedName());
        std::string text = Name(entity);
        // Values and Target call each other, but only these two attributes are followed. Other
        // relations of the target are not, so a Channel that refers to a Unit, which lists its
        // Channels, does not recurse without end.
        for (const char16_t* name : {u"name", u"values"}) {
            if (IAttributeKx* attribute = entity.FindAttributeByInternalName(name))
                text += Values(target, *attribute);
        }
        return text;
    }

    // Not owned: the file must outlive this object, though the facts are plain strings and may be
    // kept longer.
    DataFile& file_;
};

class AtfTest : public HostTest {
protected:
    void SetUp() override { CopyExamples(); }

    // The loaded file is a temporary that lives until the end of this expression, long enough for
    // the constructor to read everything. Only the map leaves the function.
    auto Facts(std::string_view name) const { return Content(*Load(name)).facts; }
};

TEST_F(AtfTest, TheExampleIsTheSameMeasurementInBothFormats)
{
    // Not const, because the lookups below use operator[], which inserts an empty text for a
    // missing key. The comparison of the whole maps therefore comes before them.
    auto facts = Facts("engine.atf");
    EXPECT_EQ(facts, Facts("engine.atfx"));
    EXPECT_EQ(facts["Channel.Unit"], "unit Unit");
    EXPECT_EQ(facts["Channel[4].Unit"], "Unit \"°C\";");
    EXPECT_EQ(facts["Test[1].Measurements"], "Measurement \"Full-load curve\";");
    EXPECT_EQ(facts["Column[3].Values"], "double_sequence 248.6 319.4 321.05 309.8 268.3;");
    EXPECT_EQ(facts["Measurement[1].instance_attributes"], "string_attribute \"Bench\" \"Cell 4\";");
}

TEST_F(AtfTest, AMeasurementSurvivesEveryRoad)
{
    // The first name is the source, and each later one is saved from the file before it. The first
    // road ends by saving a.atf over the file it was loaded from.
    const std::vector<std::string> roads[] = {
        {"engine.atf", "a.atf", "a.atf"},
        {"engine.atf", "b.atfx", "b.atf"},
        {"engine.atfx", "c.atf", "c.atfx"},
    };
    for (const char16_t* option : {u"components=no", u"components=yes", u"enumrepresentation=numeric"}) {
        for (const auto& road : roads) {
            const auto original = Facts(road.front());
            for (size_t step = 1; step < road.size(); ++step) {
                SaveAs(*Load(road[step - 1]), road[step], {option});
                // Compared with the source of the road rather than the previous step, so that a
                // loss in an early step cannot pass as the new standard.
                EXPECT_EQ(Facts(road[step]), original) << road[step] << " " << ov::platform::ToUtf8(option);
            }
        }
    }
    EXPECT_TRUE(folder.Exists("c.R64"));
    // Every option writes to the same names, so c.atf is now the one saved last, with
    // enumrepresentation=numeric. Reordering the options changes what is found here.
    EXPECT_THAT(folder.Read("c.atf"), HasSubstr("Fuel = 0;"));
    EXPECT_THAT(folder.Read("c.atf"), HasSubstr("aolocalcolumn\r\n  APPLATTR Values, BASEATTR values,"))
        << "first, where a load of it puts them";
}

TEST_F(AtfTest, ComponentsKeepEveryBit)
{
    // An assertion, since the second conversion reads the file that this one writes.
    ASSERT_EQ(Tavhost("convert vibration.atfx v.atf components=yes").exitCode, 0);
    ASSERT_EQ(Tavhost("convert v.atf v.atfx components=yes").exitCode, 0);
    EXPECT_EQ(Facts("v.atf"), Facts("vibration.atfx"));
    EXPECT_EQ(Facts("v.atfx"), Facts("vibration.atfx"));
}

TEST_F(AtfTest, LoadingClosesGapsAndLogsOnRequest)
{
    std::string text = folder.Read("engine.atf");
    // 13 is the length of "Channels = 2;". No instance has the id 99, so the references 2 and 3
    // must move together. Were the text not found, replace would throw rather than leave the file
    // unchanged.
    text.replace(text.find("Channels = 2;"), 13, "Channels = 2, 99, 3;");
    folder.Write("gap.atf", text);
    EXPECT_EQ(Facts("gap.atf")["Unit[1].Channels"], "Channel \"Speed\";Channel \"Torque\";");
    EXPECT_FALSE(folder.Exists("gap.atf.log.readerlog"));

    Load("gap.atf", {u"logfile=" + StringBase(folder.WidePath("plugin.log"))});
    EXPECT_THAT(folder.Read("plugin.log.readerlog"), HasSubstr("Attribute instance not found"));
}

TEST_F(AtfTest, AnItemListMeansTheFirstEnumerationByNameWithItsItems)
{
    // A trailing comma counts an item, so the first list matches nothing and makes "E". The second matches both "E"
    // and the base model's enumeration; "E" comes first by name, and its values are those of the list.
    const std::string datatypes = "DT_UNKNOWN, DT_STRING, DT_SHORT, DT_FLOAT, DT_BOOLEAN, DT_BYTE, DT_LONG, DT_DOUBLE,"
                                  "DT_LONGLONG, DT_ID, DT_DATE, DT_BYTESTR, DT_BLOB, DT_COMPLEX, DT_DCOMPLEX, DT_ENUM";
    // The value counts items from 0: 1 is STATE in the first case, and 15 is DT_ENUM in the
    // second. The lower-case list reads back as "STATE", the spelling of the enumeration it was
    // matched with.
    const struct {
        std::string first, second, value, read;
    } cases[] = {
        {"MEASURED, STATE,", "measured, state", "1", R"("B":["STATE"])"},
        {datatypes + ",", datatypes, "15", R"("B":["DT_ENUM"])"},
    };
    const auto list = [](const char* name, const std::string& items) {
        return std::string(" APPLATTR ") + name + ", DATATYPE DT_ENUM [" + items + "];\n";
    };
    for (const auto& [first, second, value, read] : cases) {
        folder.Write("lists.atf", "ATF_FILE V1.4;\nAPPLELEM Thing, BASETYPE AoAny APPLATTR Id, BASEATTR id;\n" +
                                      list("A", first) + list("B", second) +
                                      "ENDAPPLELEM;\nINSTELEM Thing Id = 1; B = " + value +
                                      "; ENDINSTELEM;\nATF_END;\n");
        EXPECT_THAT(DumpText(*Load("lists.atf")), HasSubstr(read)) << first;
    }
}

TEST_F(AtfTest, OnlyTheBaseAttributeIdIsSavedAsOne)
{
    // The first attribute is merely named id and keeps its own type, while the second is tied to
    // the base attribute and keeps that tie in the saved text.
    const struct {
        std::string declaration, value, saved, read;
    } cases[] = {
        // Saved as the base attribute, it would read back as a 64-bit integer.
        {"APPLATTR id, DATATYPE DT_DOUBLE;", "1e300", "APPLATTR id,DATATYPE DT_DOUBLE;", R"("id":[1e+300])"},
        {"APPLATTR Id, BASEATTR id, DATATYPE DT_LONG;", "7", "APPLATTR Id,BASEATTR id,DATATYPE DT_LONG;",
         R"("Id":[7])"},
    };
    for (const auto& [declaration, value, saved, read] : cases) {
        // "APPLATTR " has nine characters, so this is the attribute's name, which must be two
        // letters long in every case.
        const std::string name = declaration.substr(9, 2);
        folder.Write("ids.atf", "ATF_FILE V1.4;\nAPPLELEM Odd, BASETYPE AoAny " + declaration + "\nENDAPPLELEM;\n" +
                                    "INSTELEM Odd " + name + " = " + value + "; ENDINSTELEM;\nATF_END;\n");
        SaveAs(*Load("ids.atf"), "again.atf");
        EXPECT_THAT(folder.Read("again.atf"), HasSubstr(saved));
        EXPECT_THAT(DumpText(*Load("again.atf")), HasSubstr(read)) << declaration;
    }
}

TEST_F(AtfTest, AnElementBelowAnotherHoldsWhatItInheritsAndIsSavedWhole)
{
    // A case with no pieces still checks that the file loads, converts and dumps without an error.
    const struct {
        const char* what;
        std::string text;
        /// Pieces of the dump, in lower case, before and after the save.
        std::vector<std::string> held;
    } cases[] = {
        {"its own id, by which it is referred to",
         "APPLELEM Top, BASETYPE AoAny APPLATTR Link, REF_TO Sub; ENDAPPLELEM;"
         "APPLELEM Sub, BASETYPE Top APPLATTR Id, BASEATTR id, DATATYPE DT_LONG; ENDAPPLELEM;"
         "INSTELEM Sub Id = 5; ENDINSTELEM; INSTELEM Top Link = 5; ENDINSTELEM;",
         {R"("link":[{"entity":"sub")", R"("id":[5])"}},
        {"an id declared by its base attribute alone",
         "APPLELEM Top, BASETYPE AoAny APPLATTR V, DATATYPE DT_LONG; ENDAPPLELEM;"
         "APPLELEM Low, BASETYPE Top APPLATTR Id, BASEATTR id; ENDAPPLELEM; INSTELEM Low Id = 2; ENDINSTELEM;",
         {R"("values":{"id":[2]})"}},
        {"an attribute named id that is no id",
         "APPLELEM Low, BASETYPE AoAny APPLATTR id, REF_TO AoUnit; ENDAPPLELEM;",
         {}},
        {"a base relation that its parent does not declare",
         "APPLELEM Tst, BASETYPE AoTest APPLATTR Id, BASEATTR id; ENDAPPLELEM;"
         "APPLELEM Sub, BASETYPE AoSubTest APPLATTR Id, BASEATTR id; ENDAPPLELEM;"
         "APPLELEM Kid, BASETYPE Sub APPLATTR Owner, BASEATTR parent_test; ENDAPPLELEM;"
         "INSTELEM Tst Id = 1; ENDINSTELEM; INSTELEM Kid Id = 3; Owner = 1; ENDINSTELEM;",
         {R"("owner":[{"entity":"tst")"}},
        {"its parent's attributes",
         "APPLELEM Top, BASETYPE AoAny APPLATTR Id, BASEATTR id; APPLATTR Name, BASEATTR name;"
         "APPLATTR When, DATATYPE DT_DATE; APPLATTR Note, DATATYPE DT_STRING; ENDAPPLELEM;"
         "APPLELEM Kid, BASETYPE Top APPLATTR V, DATATYPE DT_LONG; ENDAPPLELEM;"
         R"(INSTELEM Kid Id = 2; Name = "k"; When = "2020"; Note = "b"; V = 3; ENDINSTELEM;)",
         {R"("id":[2],"name":["k"],"when":["20200101000000000000000"],"note":["b"],"v":[3])"}},
        {"nothing of its own that is named like an inherited relation inside",
         "APPLELEM Top, BASETYPE AoAny APPLATTR Id, BASEATTR id; APPLATTR Up, BASEATTR parent, REF_TO Top; ENDAPPLELEM;"
         "APPLELEM Kid, BASETYPE Top APPLATTR parent, DATATYPE DT_SHORT; ENDAPPLELEM;"
         "INSTELEM Top Id = 7; ENDINSTELEM; INSTELEM Kid Id = 1; Up = 7; ENDINSTELEM;",
         {R"("up":[{"entity":"top")"}},
        {"its own text id",
         "APPLELEM Top, BASETYPE AoAny APPLATTR Note, DATATYPE DT_STRING; ENDAPPLELEM;"
         "APPLELEM Sub, BASETYPE Top APPLATTR Id, BASEATTR id, DATATYPE DT_STRING; ENDAPPLELEM;"
         R"(INSTELEM Sub Id = "abc"; Note = "n"; ENDINSTELEM;)",
         {R"("note":["n"],"id":["abc"])"}},
    };
    const auto dump = [&](const std::string& name) {
        const ShellResult result = Tavhost("dump " + name);
        EXPECT_EQ(result.exitCode, 0) << result.errors;
        std::string text = result.output;
        // The parameter is an unsigned char because tolower is undefined for negative values,
        // which the bytes of UTF-8 text can be in a plain char.
        std::ranges::transform(text, text.begin(), [](unsigned char c) { return std::tolower(c); });
        return text;
    };
    for (const auto& [what, text, held] : cases) {
        SCOPED_TRACE(what);
        folder.Write("derived.atf", "ATF_FILE V1.4;\n" + text + "\nATF_END;\n");
        const std::string before = dump("derived.atf");
        ASSERT_EQ(Tavhost("convert derived.atf again.atf").exitCode, 0);
        const std::string after = dump("again.atf");
        // Looked for on both sides of the save, which tells a fault of loading from one of saving.
        for (const std::string& piece : held) {
            EXPECT_THAT(before, HasSubstr(piece));
            EXPECT_THAT(after, HasSubstr(piece));
        }
    }

    // What a host gives an inherited attribute is kept.
    folder.Write("derived.atf", "ATF_FILE V1.4;\n" + cases[4].text + "\nATF_END;\n");
    // Loads the case with index 4, "its parent's attributes", so a case inserted before it would
    // change what is tested here.
    const auto file = Load("derived.atf");
    IEntityKx& kid = *file->model().GetEntity(u"Kid");
    // Found through Kid although Top declares it, under the base attribute's name and not the
    // document's "Name".
    IAttributeKx& name = *kid.FindAttributeByInternalName(u"name");
    const Instance instance = file->Instances(kid).at(0);
    file->SetValues(instance, name, Sequence<StringBase>({u"z"}));
    EXPECT_EQ(Elements<StringBase>(file->Values(instance, name)), std::vector<StringBase>{u"z"});
}

TEST_F(AtfTest, AnIntegerBeyond64BitsIsTheRealItStandsForOrLogged)
{
    // A 1 and 100 zeros, which is 1e100. Its first 31 characters make 1e30, which still fits a
    // float.
    const std::string huge = "1" + std::string(100, '0');
    folder.Write("wide.atf",
                 "ATF_FILE V1.4;\nAPPLELEM Thing, BASETYPE AoAny APPLATTR Id, BASEATTR id, DATATYPE DT_LONG;"
                 " APPLATTR x, DATATYPE DT_DOUBLE, CARDINALITY 0, MANY; APPLATTR f, DATATYPE DT_FLOAT;"
                 "\nENDAPPLELEM;\nINSTELEM Thing Id = 123456789012345678901234567890; x = "
                 "10000000000000000000, -" +
                     huge + ", 9223372036854775807; f = " + huge.substr(0, 31) + "; ENDINSTELEM;\nATF_END;\n");
    const std::string dump = DumpText(*Load("wide.atf", {u"logfile=" + StringBase(folder.WidePath("plugin.log"))}));
    // The largest 64-bit integer, 9223372036854775807, has no exact double and reads as the
    // nearest one, 9223372036854775808. The id is an integer and cannot take such a real, so its
    // number is logged instead.
    EXPECT_THAT(dump, AllOf(HasSubstr(R"("x":[1e+19,-1e+100,9223372036854775808])"), HasSubstr(R"("f":[1e+30])")));
    EXPECT_THAT(folder.Read("plugin.log.readerlog"),
                HasSubstr("Attribute Thing.Id: the integer 123456789012345678901234567890 lies beyond 64 bits."));
}

TEST_F(AtfTest, WhatWouldNotLoadIsRefusedWithItsReason)
{
    // MANY is a word of the ATF classic syntax, as in "CARDINALITY 0, MANY", so an element or
    // attribute of that name cannot be written.
    Shell("sed s/AmbientTemperature/MANY/g engine.atfx >keyword.atfx");
    for (const auto& [source, reason] :
         {std::pair{"keyword.atfx", "cannot spell the name \"MANY\""}, {"brakes.stp", "No element derives"}}) {
        EXPECT_THAT(Tavhost(std::string("convert ") + source + " out.atf").errors,
                    AllOf(HasSubstr("status 62"), HasSubstr(reason)));
        // A refused conversion must not leave a partial file behind.
        EXPECT_FALSE(folder.Exists("out.atf"));
    }
}

TEST_F(AtfTest, AFailedSaveLeavesTheOldFiles)
{
    const auto file = Load("engine.atf");
    file->SetOptions(OptionText(folder.WidePath("old.atf"), std::vector<StringBase>{u"components=yes", u"logfile="}));
    ToIntMsgKx status;
    // Keeps the code of the latest attempt in status, where the check after each fault reads it.
    const auto save = [&] { status = file->Try(&Plugin::SaveModel, &file->model(), nullptr, SaveMode::Write); };
    const char* oldFiles[] = {"old.atf", "old.R32", "old.R64"};
    for (const FileCall call : {FileCall::Write, FileCall::Sync, FileCall::Rename}) {
        // Each file holds its own name as content, so a replaced or mixed-up file is noticed. They
        // are written anew for each kind of call, as a save that succeeds replaces them.
        for (const char* name : oldFiles)
            folder.Write(name, name);
        // Taken again in each round, since an earlier save may have added a component file.
        // Comparing the whole list also reveals temporary files left behind.
        const std::vector<std::string> before = folder.List();
        const int faults = ForEachFileFault(call, save, [&] {
            EXPECT_EQ(status, cErrCodeKx::CannotOpenFile);
            EXPECT_EQ(folder.List(), before);
            for (const char* name : oldFiles)
                EXPECT_EQ(folder.Read(name), name);
        });
        EXPECT_EQ(faults, 4) << "the document and three component files";
    }
    // The old file held just its own name, so this passes only if a save went through once no
    // fault was raised.
    EXPECT_EQ(Facts("old.atf"), Facts("engine.atf"));
}

} // namespace
} // namespace test
