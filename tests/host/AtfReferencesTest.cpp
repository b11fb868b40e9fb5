// How ATF classic files refer to instances: by id and by name, through attributes that take their target from the base
// model or name a base element, to elements that the file never declares, and by ids that are no numbers.

#include "HostTest.h"

#include <gmock/gmock.h>

#include <regex>

namespace test {
namespace {

using testing::HasSubstr;
using testing::Not;

class AtfReferencesTest : public HostTest {
protected:
    /// Loads the text with a read log, which `readLog` then holds with bare line feeds.
    std::unique_ptr<DataFile> LoadText(const std::string& body)
    {
        folder.Write("in.atf", "ATF_FILE V1.4;\n" + body + "ATF_END;\n");
        auto file = Load("in.atf", {u"logfile=" + StringBase(folder.WidePath("plugin.log"))});
        readLog = folder.Read("plugin.log.readerlog");
        std::erase(readLog, '\r');
        return file;
    }

    /// The names of what the instance's attribute refers to.
    static std::vector<std::string> Targets(DataFile& file, WideView entityName, WideView attributeName)
    {
        IEntityKx& entity = *file.model().GetEntity(StringBase(entityName));
        IAttributeKx& attribute = *entity.FindAttributeByInternalName(StringBase(attributeName));
        std::vector<std::string> names;
        for (const Instance& target : file.References(file.Instances(entity).at(0), attribute)) {
            IEntityKx& targetEntity = *file.model().GetEntity(target->GetEntityName());
            const ValueSequence name = file.Values(target, *targetEntity.FindAttributeByInternalName(u"name"));
            names.push_back(ov::platform::ToUtf8(name.Elements<StringBase>().front()));
        }
        return names;
    }

    /// Every reference that the instances of the file's elements hold, in the model's order, each as
    /// "Sub s.Owner = TestB b4": element and name of each side, and the attribute by the file's name.
    static std::vector<std::string> Links(DataFile& file)
    {
        std::vector<std::string> links;
        for (int32_t position = 0; position < file.model().GetEntityCount(); ++position) {
            IEntityKx& entity = *file.model().GetEntityAt(position);
            if (entity.GetBaseEntity() == &entity)
                continue;
            for (const Instance& instance : file.Instances(entity)) {
                for (int32_t index = 0; index < entity.GetAttributeCount(); ++index) {
                    IAttributeKx& attribute = *entity.GetAttribute(index);
                    if (attribute.GetDataType() != DataTypeCode::Reference)
                        continue;
                    for (const Instance& target : file.References(instance, attribute))
                        links.push_back(Describe(file, instance) + "." +
                                        ov::platform::ToUtf8(attribute.GetMappedName()) + " = " +
                                        Describe(file, target));
                }
            }
        }
        return links;
    }

    std::string readLog;

private:
    static std::string Describe(DataFile& file, const Instance& instance)
    {
        IEntityKx& entity = *file.model().GetEntity(instance->GetEntityName());
        const ValueSequence name = file.Values(instance, *entity.FindAttributeByInternalName(u"name"));
        return ov::platform::ToUtf8(entity.GetMappedName()) + " " +
               ov::platform::ToUtf8(name.Elements<StringBase>().front());
    }
};

/// Elements of the test hierarchy and of units, whose relations are declared without a target.
const std::string kBaseTargets = "APPLELEM Test, BASETYPE AoTest\n"
                                 "  APPLATTR Id, BASEATTR id; APPLATTR Name, BASEATTR name;\n"
                                 "ENDAPPLELEM;\n"
                                 "APPLELEM Step, BASETYPE AoSubTest\n"
                                 "  APPLATTR Id, BASEATTR id; APPLATTR Name, BASEATTR name;\n"
                                 "  APPLATTR Owner, BASEATTR parent_test;\n"
                                 "ENDAPPLELEM;\n"
                                 "APPLELEM Unit, BASETYPE AoUnit\n"
                                 "  APPLATTR Id, BASEATTR id; APPLATTR Name, BASEATTR name;\n"
                                 "  APPLATTR Factor, BASEATTR factor; APPLATTR Offset, BASEATTR offset;\n"
                                 "ENDAPPLELEM;\n"
                                 "APPLELEM Quantity, BASETYPE AoQuantity\n"
                                 "  APPLATTR Id, BASEATTR id; APPLATTR Name, BASEATTR name;\n"
                                 "  APPLATTR Unit, BASEATTR default_unit;\n"
                                 "ENDAPPLELEM;\n"
                                 "INSTELEM Test Id = 4; Name = \"run\"; ENDINSTELEM;\n"
                                 "INSTELEM Unit Id = 3; Name = \"m\"; Factor = 1.0; Offset = 0.0; ENDINSTELEM;\n"
                                 "INSTELEM Step Id = 1; Name = \"warm-up\"; Owner = 4; ENDINSTELEM;\n"
                                 "INSTELEM Quantity Id = 1; Name = \"length\"; Unit = 3; ENDINSTELEM;\n";

TEST_F(AtfReferencesTest, AnAttributeWithoutTargetFindsItsIdAmongTheElementsOfItsBase)
{
    const auto file = LoadText(kBaseTargets);
    EXPECT_THAT(readLog, Not(HasSubstr("not found")));
    EXPECT_EQ(Targets(*file, u"Step", u"parent_test"), std::vector<std::string>{"run"});
    EXPECT_EQ(Targets(*file, u"Quantity", u"default_unit"), std::vector<std::string>{"m"});

    SaveAs(*file, "again.atf");
    const auto again = Load("again.atf");
    EXPECT_EQ(Targets(*again, u"Step", u"parent_test"), std::vector<std::string>{"run"});
    EXPECT_EQ(Targets(*again, u"Quantity", u"default_unit"), std::vector<std::string>{"m"});
}

/// A test, an element below it, a second test that the store makes a sub-test, and a sub-test whose relation each case
/// declares and assigns.
std::string TestsAndSubTest(std::string_view declaration, std::string_view assignment)
{
    return "APPLELEM TestA, BASETYPE AoTest\n"
           "  APPLATTR Id, BASEATTR id; APPLATTR Name, BASEATTR name;\n"
           "ENDAPPLELEM;\n"
           // The file has an element of the test already, so this one is a sub-test.
           "APPLELEM TestB, BASETYPE AoTest\n"
           "  APPLATTR Id, BASEATTR id; APPLATTR Name, BASEATTR name;\n"
           "ENDAPPLELEM;\n"
           "APPLELEM Deep, BASETYPE TestA\n"
           "  APPLATTR Id, BASEATTR id; APPLATTR Name, BASEATTR name;\n"
           "ENDAPPLELEM;\n"
           "APPLELEM Sub, BASETYPE AoSubTest\n"
           "  APPLATTR Id, BASEATTR id; APPLATTR Name, BASEATTR name;\n  " +
           std::string(declaration) +
           "\nENDAPPLELEM;\n"
           "INSTELEM TestA Id = 7; Name = \"a7\"; ENDINSTELEM;\n"
           "INSTELEM TestB Id = 4; Name = \"b4\"; ENDINSTELEM;\n"
           "INSTELEM TestB Id = 8; Name = \"twin\"; ENDINSTELEM;\n"
           "INSTELEM Deep Id = 8; Name = \"twin\"; ENDINSTELEM;\n"
           "INSTELEM Sub Id = 1; Name = \"s\"; " +
           std::string(assignment) + " ENDINSTELEM;\n";
}

TEST_F(AtfReferencesTest, AReferenceToABaseElementReachesTheElementsDerivedFromIt)
{
    constexpr std::string_view kBaseRelation = "APPLATTR Owner, BASEATTR parent_test;";
    constexpr std::string_view kToTestB = "APPLATTR Owner, BASEATTR parent_test, REF_TO TestB;";
    constexpr std::string_view kToAoTest = "APPLATTR Top, REF_TO AoTest;";
    const std::vector<std::string> toB4 = {"TestB b4.children = Sub s", "Sub s.Owner = TestB b4"};
    const std::vector<std::string> toTwin = {"Deep twin.children = Sub s", "Sub s.Owner = Deep twin"};
    const std::vector<std::string> toA7 = {"TestA a7.children = Sub s", "Sub s.Owner = TestA a7"};
    const std::vector<std::string> none;
    constexpr std::string_view kClean = "";
    struct Case {
        std::string_view declaration;
        std::string_view assignment;
        std::vector<std::string> links;
        /// A piece of the read log, where # stands for the target's place in the model; or no line of failure.
        std::string_view log;
    };
    const Case cases[] = {
        // The parent gets the child in its list, as through a declared target.
        {kBaseRelation, "Owner = \"b4\";", toB4, kClean},
        {kBaseRelation, "Owner = 4;", toB4, kClean},
        {kToTestB, "Owner = \"b4\";", toB4, kClean},
        // Depth first: an element below TestA comes before TestB, and the first that holds the name or id wins.
        {kBaseRelation, "Owner = \"TWIN\";", toTwin, kClean},
        {kBaseRelation, "Owner = 8;", toTwin, kClean},
        {kBaseRelation, "Owner = REF_TYPE AoTest 7;", toA7, kClean},
        {kToAoTest, "Top = \"a7\";", {"Sub s.Top = TestA a7"}, kClean},
        {kToAoTest, "Top = 8;", {"Sub s.Top = Deep twin"}, kClean},
        // A base element has no instances of its own to create.
        {kBaseRelation, "Owner = \"nobody\";", none,
         "\n*** Attribute instance not found. ***\nSub.parent_test = \"nobody\"\n; ENDINSTELEM;"},
        {kToAoTest, "Top = \"b4\";", none, "\nSub.Top = \"b4\"\n"},
        // Nor has one that is not abstract, which no save could keep.
        {"APPLATTR Log, REF_TO AoLog;", "Log = \"t\";", none,
         "\n*** Attribute instance not found. ***\nSub.Log = \"t\"\n"},
        {kBaseRelation, "Owner = REF_TYPE AoTest 6;", none,
         "\n*** Attribute instance not found. ***\nSub.parent_test = # 6\n"},
        // Found, but not one that the attribute can hold.
        {kToTestB, "Owner = REF_TYPE AoTest 7;", none,
         "\n*** Reference attribute could not be set. ***\nSub.parent_test = # 7\n"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(std::string(row.declaration) + " " + std::string(row.assignment));
        const auto file = LoadText(TestsAndSubTest(row.declaration, row.assignment));
        EXPECT_EQ(Links(*file), row.links);
        const std::string log = std::regex_replace(readLog, std::regex(" = [0-9]+ "), " = # ");
        EXPECT_THAT(log, row.log.empty() ? HasSubstr("read successfully") : HasSubstr(std::string(row.log)));

        SaveAs(*file, "again.atf");
        EXPECT_EQ(Links(*Load("again.atf")), row.links);
        // The saved model names only inverses that lead back, so its read logs no error.
        // It may order the elements otherwise.
        SaveAs(*file, "again.atfx");
        EXPECT_THAT(Links(*Load("again.atfx")), testing::UnorderedElementsAreArray(row.links));
        EXPECT_THAT(LogText(folder, "again.atfx.log"), Not(HasSubstr("ERROR")));
    }
}

TEST_F(AtfReferencesTest, AnInverseNeverHidesAnAttributeOfAnElementBelowItsTarget)
{
    // Kid comes below Sub, and has an attribute of the name that the inverse of Owner would take on Sub.
    const auto text = [](std::string_view owner) {
        return "APPLELEM Sub, BASETYPE AoSubTest\n"
               "  APPLATTR Id, BASEATTR id, DATATYPE DT_LONG; APPLATTR Name, BASEATTR name;\n  " +
               std::string(owner) +
               "\nENDAPPLELEM;\n"
               "APPLELEM Kid, BASETYPE Sub\n"
               "  APPLATTR children, DATATYPE DT_STRING;\n"
               "ENDAPPLELEM;\n"
               "INSTELEM Sub Id = 1; Name = \"one\"; ENDINSTELEM;\n"
               "INSTELEM Sub Id = 2; Name = \"two\"; Owner = 1; ENDINSTELEM;\n"
               "INSTELEM Kid children = \"txt\"; ENDINSTELEM;\n";
    };
    const auto kidText = [](DataFile& file) {
        IEntityKx& kid = *file.model().GetEntity(u"Kid");
        return Elements<StringBase>(
            file.Values(file.Instances(kid).at(0), *kid.FindAttributeByInternalName(u"children")));
    };
    const std::vector<StringBase> txt = {u"txt"};
    const std::vector<std::string> links = {"Sub two.Owner = Sub one"};
    for (const std::string_view owner :
         {"APPLATTR Owner, BASEATTR parent_test;", "APPLATTR Owner, BASEATTR parent_test, REF_TO Sub;"}) {
        SCOPED_TRACE(owner);
        const auto file = LoadText(text(owner));
        EXPECT_EQ(kidText(*file), txt);
        EXPECT_EQ(Links(*file), links);
        EXPECT_THAT(readLog, HasSubstr("\nNo inverse children of Sub.parent_test is added to Sub: Kid has an attribute "
                                       "of that name.\n"));
        for (const char* saved : {"again.atf", "again.atfx"}) {
            SCOPED_TRACE(saved);
            SaveAs(*file, saved);
            const auto again = Load(saved);
            EXPECT_EQ(kidText(*again), txt);
            EXPECT_EQ(Links(*again), links);
        }
    }
}

/// A sub-test TestB, a Sub and a Meas, each with the relations that a case declares, and the case's instances.
std::string Hierarchy(std::string_view testB, std::string_view sub, std::string_view meas, std::string_view instances)
{
    const auto element = [](std::string_view name, std::string_view base, std::string_view relations) {
        return "APPLELEM " + std::string(name) + ", BASETYPE " + std::string(base) +
               "\n  APPLATTR Id, BASEATTR id; APPLATTR Name, BASEATTR name;\n  " + std::string(relations) +
               "\nENDAPPLELEM;\n";
    };
    return element("TestA", "AoTest", "") + element("TestB", "AoTest", testB) + element("Sub", "AoSubTest", sub) +
           element("Meas", "AoMeasurement", meas) + std::string(instances);
}

TEST_F(AtfReferencesTest, ChildrenAreListedAsTheParentsRelationAllows)
{
    constexpr std::string_view kToMeas = "APPLATTR Kids, BASEATTR children, REF_TO Meas;";
    constexpr std::string_view kOwner = "APPLATTR Owner, BASEATTR parent_test;";
    constexpr std::string_view kTstRef = "APPLATTR TstRef, BASEATTR test;";
    constexpr std::string_view kInstances = "INSTELEM TestB Id = 2; Name = \"b\"; ENDINSTELEM;\n"
                                            "INSTELEM Sub Id = 1; Name = \"s\"; Owner = 2; ENDINSTELEM;\n"
                                            "INSTELEM Meas Id = 1; Name = \"m\"; TstRef = 2; ENDINSTELEM;\n";
    // The elements in the order of their declarations, though TestB names Meas first.
    const std::vector<std::string> toMeas = {"TestB b.Kids = Meas m", "Sub s.Owner = TestB b",
                                             "Meas m.TstRef = TestB b"};
    constexpr std::string_view kSubLeftOut =
        "\nThe instances of Sub are not entered into TestB.children, which refers to Meas.\n";
    struct Case {
        std::string_view testB;
        std::string_view sub;
        std::string_view instances;
        std::vector<std::string> links;
        /// A piece of the read log, or none for a read without a line of failure.
        std::string_view log;
    };
    const Case cases[] = {
        // A declared relation keeps its target, and a child that it cannot hold stays out.
        {kToMeas, kOwner,
         "INSTELEM TestB Id = 2; Name = \"b\"; ENDINSTELEM;\n"
         "INSTELEM Sub Id = 1; Name = \"s\"; Owner = \"b\"; ENDINSTELEM;\n"
         "INSTELEM Meas Id = 1; Name = \"m\"; TstRef = 2; ENDINSTELEM;\n",
         toMeas, kSubLeftOut},
        {kToMeas, kOwner, kInstances, toMeas, kSubLeftOut},
        // Nor is it made the inverse of a relation whose element it cannot hold.
        {kToMeas, "APPLATTR Owner, BASEATTR parent_test, REF_TO TestB;", kInstances, toMeas, kSubLeftOut},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(std::string(row.sub) + "\n" + std::string(row.instances));
        auto file = LoadText(Hierarchy(row.testB, row.sub, kTstRef, row.instances));
        EXPECT_EQ(Links(*file), row.links);
        EXPECT_THAT(readLog, row.log.empty() ? HasSubstr("read successfully") : HasSubstr(std::string(row.log)));
        for (const char* saved : {"again.atf", "again.atfx"}) {
            SCOPED_TRACE(saved);
            SaveAs(*file, saved);
            EXPECT_EQ(Links(*Load(saved)), row.links);
        }
        // The driver writes its log when it goes.
        file.reset();
        EXPECT_THAT(LogText(folder, "plugin.log"), Not(HasSubstr("is not copied")));
    }
}

TEST_F(AtfReferencesTest, ASubTestListsItsSubTestsWhicheverElementTheFileDeclaresFirst)
{
    const auto element = [](std::string_view name, std::string_view base, std::string_view relation) {
        return "APPLELEM " + std::string(name) + ", BASETYPE " + std::string(base) +
               "\n  APPLATTR Id, BASEATTR id; APPLATTR Name, BASEATTR name; " + std::string(relation) +
               "\nENDAPPLELEM;\n";
    };
    const std::string tst = element("Tst", "AoTest", "");
    const std::string meas = element("Meas", "AoMeasurement", "APPLATTR TstRef, BASEATTR test;");
    const std::string sub = element("Sub", "AoSubTest", "APPLATTR Owner, BASEATTR parent_test;");
    const std::string instances = "INSTELEM Tst Id = 9; Name = \"t\"; ENDINSTELEM;\n"
                                  "INSTELEM Sub Id = 1; Name = \"s1\"; Owner = REF_TYPE Tst 9; ENDINSTELEM;\n"
                                  "INSTELEM Meas Id = 5; Name = \"m\"; TstRef = REF_TYPE Sub 1; ENDINSTELEM;\n"
                                  "INSTELEM Sub Id = 2; Name = \"s2\"; Owner = 1; ENDINSTELEM;\n";
    for (const std::string& elements : {tst + meas + sub, tst + sub + meas}) {
        SCOPED_TRACE(elements);
        const auto file = LoadText(elements + instances);
        EXPECT_THAT(Links(*file), testing::IsSupersetOf({"Sub s1.children = Sub s2", "Meas m.TstRef = Sub s1"}));
        EXPECT_THAT(Links(*file), Not(testing::Contains("Sub s1.children = Meas m")));
        EXPECT_THAT(readLog,
                    HasSubstr("\nThe instances of Meas are not entered into Sub.children, which refers to Sub.\n"));
    }

    // Also where an element derived from the sub-test element comes first.
    const std::string kid = "APPLELEM Kid, BASETYPE Sub\n  APPLATTR K, DATATYPE DT_LONG;\nENDAPPLELEM;\n";
    const std::string subTests = "INSTELEM Tst Id = 9; Name = \"t\"; ENDINSTELEM;\n"
                                 "INSTELEM Sub Id = 1; Name = \"s1\"; Owner = REF_TYPE Tst 9; ENDINSTELEM;\n"
                                 "INSTELEM Sub Id = 2; Name = \"s2\"; Owner = 1; ENDINSTELEM;\n"
                                 "INSTELEM Kid Id = 3; Name = \"k\"; Owner = 1; ENDINSTELEM;\n";
    for (const std::string& elements : {tst + kid + sub, tst + sub + kid}) {
        SCOPED_TRACE(elements);
        std::vector<std::string> children = Links(*LoadText(elements + subTests));
        std::erase_if(children, [](const std::string& link) { return !link.starts_with("Sub s1.children"); });
        EXPECT_THAT(children, testing::ElementsAre("Sub s1.children = Sub s2", "Sub s1.children = Kid k"));
        EXPECT_THAT(readLog, Not(HasSubstr("are not entered")));
    }
}

TEST_F(AtfReferencesTest, AListDeclaredAgainBelowGainsNoTargetOutsideTheOneAbove)
{
    // Outer leads its list to Inner, and what lies below names the base model's target: a sub-test that names one of
    // them as its parent goes into that list as it is, not into one led to Outer, whichever element above it stands.
    const struct {
        const char* what;
        const char* below;
        /// The parent, then its sub-test.
        const char* instances;
        const char* link;
    } rows[] = {
        {"the element right below", "",
         "INSTELEM Inner Id = 1; Name = \"i\"; Owner = REF_TYPE Tst 9; ENDINSTELEM;\n"
         "INSTELEM Outer Id = 2; Name = \"o\"; Owner = REF_TYPE Inner 1; ENDINSTELEM;\n",
         "Inner i.Kids = Outer o"},
        {"an element two below, which declares the list once more",
         "APPLELEM Deep, BASETYPE Inner\n"
         "  APPLATTR kids, BASEATTR CHILDREN, REF_TO AoSubTest;\n"
         "ENDAPPLELEM;\n",
         "INSTELEM Deep Id = 1; Name = \"i\"; Owner = REF_TYPE Tst 9; ENDINSTELEM;\n"
         "INSTELEM Outer Id = 2; Name = \"o\"; Owner = REF_TYPE Deep 1; ENDINSTELEM;\n",
         "Deep i.Kids = Outer o"},
    };
    const auto refusals = [](const std::string& log) {
        std::vector<std::string> lines;
        const std::regex refusal("[^ ]+ is not derived from [^ ]+");
        for (auto at = std::sregex_iterator(log.begin(), log.end(), refusal); at != std::sregex_iterator(); ++at)
            lines.push_back(at->str());
        return lines;
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const auto file =
            LoadText(std::string("APPLELEM Tst, BASETYPE AoTest\n"
                                 "  APPLATTR Id, BASEATTR id; APPLATTR Name, BASEATTR name;\n"
                                 "ENDAPPLELEM;\n"
                                 "APPLELEM Outer, BASETYPE AoSubTest\n"
                                 "  APPLATTR Id, BASEATTR id; APPLATTR Name, BASEATTR name;\n"
                                 "  APPLATTR Kids, BASEATTR children, REF_TO Inner, CARDINALITY 0, MANY;\n"
                                 "  APPLATTR Owner, BASEATTR parent_test;\n"
                                 "ENDAPPLELEM;\n"
                                 "APPLELEM Inner, BASETYPE Outer\n"
                                 "  APPLATTR Kids, BASEATTR children, REF_TO AoSubTest;\n"
                                 "ENDAPPLELEM;\n") +
                     row.below + "INSTELEM Tst Id = 9; Name = \"t\"; ENDINSTELEM;\n" + row.instances);
        const std::vector<std::string> links = Links(*file);
        EXPECT_THAT(links, testing::Contains(row.link));
        const std::vector<std::string> refused = refusals(readLog);
        SaveAs(*file, "again.atf");
        const auto again = Load("again.atf", {u"logfile=" + StringBase(folder.WidePath("again.log"))});
        EXPECT_EQ(Links(*again), links);
        EXPECT_EQ(refusals(folder.Read("again.log.readerlog")), refused) << folder.Read("again.atf");
    }
}

TEST_F(AtfReferencesTest, AnElementNamedOnlyByAnInstanceIsGoneOnceTheFileIsRead)
{
    const auto file = LoadText("APPLELEM Thing, BASETYPE AoAny\n"
                               "  APPLATTR Id, BASEATTR id; APPLATTR Name, BASEATTR name;\n"
                               "  APPLATTR Next, REF_TO Thing;\n"
                               "ENDAPPLELEM;\n"
                               "INSTELEM Thing Id = 1; Name = \"one\"; Next = REF_TYPE Nowhere 5; ENDINSTELEM;\n"
                               "INSTELEM Thing Id = 2; Name = \"two\"; Next = REF_TYPE Nowhere 6; ENDINSTELEM;\n");
    EXPECT_EQ(file->model().FindEntity(u"Nowhere"), nullptr);
    EXPECT_THAT(readLog, HasSubstr("Attribute instance not found"));
    EXPECT_THAT(readLog, HasSubstr("Removing references of undefined entity: Nowhere\n"
                                   "  named by Thing.Next = REF_TYPE Nowhere\n"));
    EXPECT_TRUE(Targets(*file, u"Thing", u"Next").empty());

    SaveAs(*file, "out.atfx");
    SaveAs(*file, "out.atf");
    EXPECT_EQ(Load("out.atf")->model().FindEntity(u"Nowhere"), nullptr);
}

TEST_F(AtfReferencesTest, AnIdThatIsNoNumberGivesWayToTheName)
{
    const auto file = LoadText("APPLELEM Unit, BASETYPE AoUnit\n"
                               "  APPLATTR Id, BASEATTR id, DATATYPE DT_STRING; APPLATTR Name, BASEATTR name;\n"
                               "  APPLATTR Factor, BASEATTR factor; APPLATTR Offset, BASEATTR offset;\n"
                               "ENDAPPLELEM;\n"
                               "APPLELEM Quantity, BASETYPE AoQuantity\n"
                               "  APPLATTR Id, BASEATTR id; APPLATTR Name, BASEATTR name;\n"
                               "  APPLATTR Unit, BASEATTR default_unit, REF_TO Unit;\n"
                               "ENDAPPLELEM;\n"
                               "INSTELEM Unit Id = \"u1\"; Name = \"m\"; Factor = 1.0; Offset = 0.0; ENDINSTELEM;\n"
                               "INSTELEM Quantity Id = 1; Name = \"length\"; Unit = \"m\"; ENDINSTELEM;\n");
    SaveAs(*file, "out.atf");
    const std::string text = folder.Read("out.atf");
    EXPECT_THAT(text, HasSubstr("Id = \"u1\";"));
    // A reader finds a number only among ids that are numbers.
    EXPECT_THAT(text, HasSubstr("Unit = \"m\";"));
}

TEST_F(AtfReferencesTest, AnIntegerIdOfItsOwnRightBelowTheBaseModelIsSavedAsTheIdThatReferencesUse)
{
    // The file refers by name, as it declares no id; a save refers by number, with a spare one for the unit that lacks
    // it.
    const auto file = LoadText("APPLELEM Unit, BASETYPE AoUnit\n"
                               "  APPLATTR Name, BASEATTR name; APPLATTR id, DATATYPE DT_SHORT;\n"
                               "ENDAPPLELEM;\n"
                               "APPLELEM Rack, BASETYPE AoAny\n"
                               "  APPLATTR Name, BASEATTR name; APPLATTR Units, REF_TO Unit, CARDINALITY 0, MANY;\n"
                               "ENDAPPLELEM;\n"
                               "INSTELEM Unit Name = \"m\"; id = 7; ENDINSTELEM;\n"
                               "INSTELEM Unit Name = \"s\"; ENDINSTELEM;\n"
                               "INSTELEM Rack Name = \"r\"; Units = \"s\", \"m\"; ENDINSTELEM;\n");
    ASSERT_EQ(Targets(*file, u"Rack", u"Units"), (std::vector<std::string>{"s", "m"}));
    SaveAs(*file, "out.atf");
    EXPECT_THAT(folder.Read("out.atf"), HasSubstr("APPLATTR id,BASEATTR id,DATATYPE DT_SHORT;"));
    const auto again = Load("out.atf", {u"logfile=" + StringBase(folder.WidePath("again.log"))});
    EXPECT_EQ(Targets(*again, u"Rack", u"Units"), (std::vector<std::string>{"s", "m"}));
    EXPECT_THAT(folder.Read("again.log.readerlog"), Not(HasSubstr("***")));
}

TEST_F(AtfReferencesTest, AFailedSaveSaysWhy)
{
    CopyExamples();
    // Past a link that leads nowhere there is no file to write, though its folder is there.
    folder.Link("dangling", "gone");
    const struct {
        const char* target;
        const char* status;
        const char* message;
    } cases[] = {{"missing/out.atf", "status 80", "The file cannot be created"},
                 {"dangling/../out.atf", "status 65", "Unable to write 'dangling/../out.atf'"}};
    for (const auto& [target, status, message] : cases) {
        SCOPED_TRACE(target);
        const ShellResult result = Tavhost(std::string("convert engine.atf ") + target);
        EXPECT_NE(result.exitCode, 0);
        EXPECT_THAT(result.errors, HasSubstr(status));
        EXPECT_THAT(result.errors, HasSubstr(message));
    }
    EXPECT_FALSE(folder.Exists("out.atf"));
}

} // namespace
} // namespace test
