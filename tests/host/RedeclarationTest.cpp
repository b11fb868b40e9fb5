#include "host/HostTest.h"

namespace test {
namespace {

using namespace testing;

using RedeclarationTest = HostTest;

/// A subtype's own declaration of a name that it inherits keeps its values through a save in either format.
TEST_F(RedeclarationTest, ASubtypesOwnDeclarationKeepsItsValuesInEveryFormat)
{
    const std::string id = "APPLATTR Id, BASEATTR id; ";
    const struct {
        std::string statements;
        std::vector<std::string> held;
    } cases[] = {
        // An attribute where the parent has a relation.
        {"APPLELEM Top, BASETYPE AoAny " + id +
             "APPLATTR Link, REF_TO Top; ENDAPPLELEM;"
             "APPLELEM Low, BASETYPE Top APPLATTR Link, DATATYPE DT_STRING; ENDAPPLELEM;"
             "INSTELEM Top Id = 1; Link = 1; ENDINSTELEM;"
             R"(INSTELEM Low Id = 2; Link = "word"; ENDINSTELEM;)",
         {R"("Link":[{"entity":"Top","id":2}])", R"("Link":["word"])"}},
        // A grandchild's text under its parent's relation, under a real number.
        {"APPLELEM A, BASETYPE AoAny " + id +
             "APPLATTR v, DATATYPE DT_FLOAT; ENDAPPLELEM;"
             "APPLELEM B, BASETYPE A APPLATTR v, REF_TO A; ENDAPPLELEM;"
             "APPLELEM C, BASETYPE B APPLATTR v, DATATYPE DT_STRING; ENDAPPLELEM;"
             "INSTELEM A Id = 1; v = 1.5; ENDINSTELEM; INSTELEM B Id = 2; v = 1; ENDINSTELEM;"
             R"(INSTELEM C Id = 3; v = "text"; ENDINSTELEM;)",
         {R"("v":[1.5])", R"("v":[{"entity":"A","id":2}])", R"("v":["text"])"}},
        // A text in place of the parent's own id.
        {"APPLELEM Top, BASETYPE AoAny APPLATTR id, DATATYPE DT_LONG; ENDAPPLELEM;"
         "APPLELEM Low, BASETYPE Top APPLATTR Id, BASEATTR id, DATATYPE DT_STRING; ENDAPPLELEM;"
         R"(INSTELEM Top id = 3; ENDINSTELEM; INSTELEM Low Id = "seven"; ENDINSTELEM;)",
         {R"("entity":"Low","id":2,"values":{)", R"(:["seven"])"}},
        // An inherited base relation declared again under another name, to the parent itself.
        {"APPLELEM Top, BASETYPE AoAny " + id +
             "APPLATTR Owner, BASEATTR parent; ENDAPPLELEM;"
             "APPLELEM Kid, BASETYPE Top APPLATTR parent, BASEATTR parent, REF_TO Top, CARDINALITY 1, MANY;"
             "ENDAPPLELEM; INSTELEM Top Id = 1; ENDINSTELEM; INSTELEM Top Id = 3; ENDINSTELEM;"
             "INSTELEM Kid Id = 2; parent = 1, 3; ENDINSTELEM;",
         {R"("Owner":[{"entity":"Top","id":2},{"entity":"Top","id":3}])"}},
        // A text id of the subtype's own, under another name, below the parent's id list, whose first value is the id.
        {"APPLELEM Top, BASETYPE AoAny APPLATTR id, BASEATTR id, DATATYPE DT_LONGLONG, CARDINALITY 1, MANY;"
         "ENDAPPLELEM; APPLELEM Low, BASETYPE Top APPLATTR Key, BASEATTR id, DATATYPE DT_STRING; ENDAPPLELEM;"
         "INSTELEM Low id = 6, 7; ENDINSTELEM;",
         {R"("entity":"Low","id":2,"values":{"id":[)", ",7]}"}},
        // The same below a text id list, which the document holds as numbers: so are the ids of the subtype.
        {"APPLELEM Top, BASETYPE AoAny APPLATTR id, BASEATTR id, DATATYPE DT_STRING, CARDINALITY 1, MANY;"
         "ENDAPPLELEM; APPLELEM Low, BASETYPE Top APPLATTR Key, BASEATTR id, DATATYPE DT_LONG; ENDAPPLELEM;"
         R"(INSTELEM Low id = "6", 7; ENDINSTELEM;)",
         {R"("entity":"Low","id":2,"values":{"id":[)", ",7]}"}},
    };
    for (const auto& [statements, held] : cases) {
        folder.Write("old.atf", "ATF_FILE V1.4;\n" + statements + "\nATF_END;\n");
        SaveAs(*Load("old.atf"), "new.atfx");
        SaveAs(*Load("new.atfx"), "again.atf");
        for (const char* name : {"old.atf", "new.atfx", "again.atf"}) {
            const std::string content = DumpText(*Load(name));
            for (const std::string& values : held)
                EXPECT_THAT(content, HasSubstr(values)) << name << "\n" << statements;
        }
    }
}

/// The save compares what the two declarations hold, not where their names once stood: the names here have one length.
TEST_F(RedeclarationTest, ASubtypesOwnEnumerationKeepsItsItemsThroughAnAtfxSave)
{
    const auto enumeration = [](const std::string& name, const std::string& first, const std::string& second) {
        return "<application_enumeration><name>" + name + "</name><item><name>" + first +
               "</name><value>0</value></item><item><name>" + second +
               "</name><value>1</value></item></application_enumeration>";
    };
    const auto attribute = [](const std::string& items) {
        return "<application_attribute><name>v</name><datatype>DT_ENUM</datatype><enumeration_type>" + items +
               "</enumeration_type></application_attribute>";
    };
    folder.Write("old.atfx", "<atfx_file version='atfx_file: V1.1.0' xmlns='http://www.asam.net/ODS/5.1/Schema'>"
                             "<base_model_version>asam29</base_model_version><application_model>" +
                                 enumeration("Ea", "a", "b") + enumeration("Eb", "x", "y") +
                                 "<application_element><name>P</name><basetype>AoAny</basetype>"
                                 "<application_attribute><name>Id</name><base_attribute>id</base_attribute>"
                                 "</application_attribute>" +
                                 attribute("Ea") +
                                 "</application_element><application_element><name>H</name><basetype>AoAny</basetype>"
                                 "<inherits_from>P</inherits_from>" +
                                 attribute("Eb") +
                                 "</application_element></application_model><instance_data>"
                                 "<P><Id>1</Id><v>b</v></P><H><Id>2</Id><v>y</v></H></instance_data></atfx_file>");
    SaveAs(*Load("old.atfx"), "new.atfx");
    SaveAs(*Load("new.atfx"), "again.atfx");
    for (const char* name : {"old.atfx", "new.atfx", "again.atfx"}) {
        EXPECT_THAT(DumpText(*Load(name)), AllOf(HasSubstr(R"("entity":"P","id":2,"values":{"Id":[1],"v":["b"]})"),
                                                 HasSubstr(R"("entity":"H","id":2,"values":{"Id":[2],"v":["y"]})")))
            << name;
    }
    EXPECT_EQ(LogText(folder, "new.atfx.log"), "");
}

/// An ATFX reader keeps an inherited attribute that derives from a base attribute and ignores a subtype's declaration
/// of its name, as the load of ATF classic says; so an ATFX save gives the subtype's values in the inherited form, and
/// fails where they have none there rather than saving several numbers as one text.
TEST_F(RedeclarationTest, ARedeclarationOfABaseAttributeSavesToAtfxOnlyInTheInheritedForm)
{
    const auto source = [](const std::string& values) {
        return "ATF_FILE V1.4;\nAPPLELEM Top, BASETYPE AoParameterSet APPLATTR Id, BASEATTR id;"
               "APPLATTR name, BASEATTR name; ENDAPPLELEM;"
               "APPLELEM Low, BASETYPE Top APPLATTR NAME, DATATYPE DT_LONGLONG, CARDINALITY 0, MANY; ENDAPPLELEM;"
               "INSTELEM Low Id = 2; NAME = " +
               values + "; ENDINSTELEM;\nATF_END;\n";
    };
    folder.Write("one.atf", source("7"));
    SaveAs(*Load("one.atf"), "one.atfx");
    EXPECT_THAT(DumpText(*Load("one.atfx")), HasSubstr(R"(:["7"])"));

    folder.Write("several.atf", source("7, 0, -426"));
    const auto several = Load("several.atf", {u"logfile=" + StringBase(folder.WidePath("plugin.log"))});
    EXPECT_THAT(folder.Read("plugin.log.readerlog"),
                HasSubstr(R"(*** ERROR: [Ent:"Low" Att:"NAME"] : there already exists an attribute "name" which is )"
                          R"(inherited from "name". The second occurrence will be ignored! The values of the file )"
                          R"(are in the inherited form. ***)"));
    EXPECT_EQ(ThrownCode([&] { SaveAs(*several, "several.atfx"); }), cErrCodeKx::WrongDataType);
    // The instance is named by the id that the host knows it by, not by the number that the save would have given it.
    EXPECT_THAT(DumpText(*several), HasSubstr(R"("entity":"Low","id":2,)"));
    EXPECT_THAT(LogText(folder, "several.atfx.log"), HasSubstr(R"("Low.NAME" in instance 2 cannot be saved)"));

    // Numbers in place of a relation have no form there, and a host sees none of them.
    folder.Write("relation.atf", "ATF_FILE V1.4;\nAPPLELEM Top, BASETYPE AoAny APPLATTR Id, BASEATTR id;"
                                 "APPLATTR children, BASEATTR children, REF_TO Low, CARDINALITY 0, MANY; ENDAPPLELEM;"
                                 "APPLELEM Low, BASETYPE Top APPLATTR children, DATATYPE DT_LONGLONG; ENDAPPLELEM;"
                                 "INSTELEM Low Id = 2; children = 7; ENDINSTELEM;\nATF_END;\n");
    const auto relation = Load("relation.atf");
    SaveAs(*relation, "relation.atfx");
    EXPECT_EQ(LogText(folder, "relation.atfx.log"),
              "Warning: Attribute 'Low.children' takes the place of a relation or attribute that the element inherits "
              "from a base one, which a reader keeps, and its values are not saved.\n");
    EXPECT_THAT(DumpText(*Load("relation.atfx")), Not(HasSubstr("children")));
    EXPECT_EQ(LogText(folder, "relation.atfx.log"), "");
}

/// A subtype may let an inherited base relation lead elsewhere in ATF classic. An ATFX reader keeps the inherited
/// target and finds only instances below it, so the save fails rather than write references that would be lost; one
/// that leads below the inherited target keeps them. Below an element in between that declares the relation as a
/// number, the relation takes the inherited form again, and leads no further.
TEST_F(RedeclarationTest, ABaseRelationLedElsewhereSavesToAtfxOnlyWhereItsTargetsAreFound)
{
    const std::string top = "ATF_FILE V1.4;\nAPPLELEM Top, BASETYPE AoTest APPLATTR Id, BASEATTR id;"
                            "APPLATTR children, BASEATTR children, REF_TO AoSubTest; ENDAPPLELEM;"
                            "APPLELEM Part, BASETYPE AoUnitUnderTest APPLATTR Id, BASEATTR id; ENDAPPLELEM;"
                            "APPLELEM Sub, BASETYPE AoSubTest APPLATTR Id, BASEATTR id; ENDAPPLELEM;";
    const std::string targets = "INSTELEM Part Id = 3; ENDINSTELEM; INSTELEM Sub Id = 3; ENDINSTELEM;";
    const auto low = [&](const std::string& target) {
        return top + "APPLELEM Low, BASETYPE Top APPLATTR Kids, BASEATTR children, REF_TO " + target +
               ", CARDINALITY 0, MANY; ENDAPPLELEM;" + targets +
               "INSTELEM Low Id = 2; Kids = 3; ENDINSTELEM;\nATF_END;\n";
    };
    folder.Write("below.atf", low("Sub"));
    SaveAs(*Load("below.atf"), "below.atfx");
    EXPECT_THAT(DumpText(*Load("below.atfx")), HasSubstr(R"("children":[{"entity":"Sub","id":2}])"));
    EXPECT_EQ(LogText(folder, "below.atfx.log"), "");

    const std::tuple<const char*, std::string, const char*> refused[] = {
        {"elsewhere", low("Part"), "Kids"},
        {"between",
         top +
             "APPLELEM Mid, BASETYPE Top APPLATTR Kids, BASEATTR children, DATATYPE DT_LONG; ENDAPPLELEM;"
             "APPLELEM Low, BASETYPE Mid APPLATTR Kin, BASEATTR children, REF_TO Part; ENDAPPLELEM;" +
             targets + "INSTELEM Low Id = 2; Kin = 3; ENDINSTELEM;\nATF_END;\n",
         "Kin"},
    };
    for (const auto& [name, text, attribute] : refused) {
        SCOPED_TRACE(name);
        folder.Write(std::string(name) + ".atf", text);
        const auto loaded = Load(std::string(name) + ".atf");
        ASSERT_THAT(DumpText(*loaded), HasSubstr(R"("children":[{"entity":"Part","id":2}])"));
        EXPECT_EQ(ThrownCode([&] { SaveAs(*loaded, std::string(name) + ".atfx"); }), cErrCodeKx::WrongDataType);
        EXPECT_THAT(LogText(folder, std::string(name) + ".atfx.log"),
                    HasSubstr("The values of \"Low." + std::string(attribute) +
                              "\" in instance 2 cannot be saved: the document declares the relation as \"children\" of "
                              "the element above, whose form they do not fit: it leads to \"aosubtest\", where a "
                              "reader finds no instance of \"Part\"."));
    }
}

} // namespace
} // namespace test
