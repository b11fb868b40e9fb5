/*
 * Checks which model and which instances a read leaves in the store, and what it logs where a text
 * cannot be taken at its word. The tests build a body from the fixture's snippets, read it and
 * look up entities, attributes and records in the result. Lookups follow the read they judge,
 * since the next read replaces the store. The tests of item lists also work on stores of their
 * own, to meet enumerations made before the read and to compare the reader's index with a plain
 * search.
 */
#include "atf/ItemLists.h"
#include "atf/ReadFixture.h"
#include "host/Dice.h"

#include <algorithm>

namespace Kestrix::atf {
namespace {

using testing::EndsWith;
using testing::HasSubstr;
using testing::Not;
using ReadModel = ReadFixture;

TEST_F(ReadModel, TheVersionChoosesTheBaseModel)
{
    ASSERT_TRUE(ReadsCleanly(Element("A", "AoAny"), "V1.3"));
    EXPECT_FALSE(Entity(u"aolocalcolumn").HasAttribute(u"sequence_representation"));
    ASSERT_TRUE(ReadsCleanly(Element("A", "AoAny"), "V1.4"));
    EXPECT_TRUE(Entity(u"aolocalcolumn").HasAttribute(u"sequence_representation"));
    // Calls `Read` directly because the failing status itself is checked, along with the reason in
    // the log.
    EXPECT_EQ(Read(Element("A", "AoAny"), "V2.0"), cErrCodeKx::Failed);
    EXPECT_THAT(log, HasSubstr("Asam Generator not initialized."));
}

// Each attribute of Channel leaves out or misstates something different, so each check shows where
// the reader takes the missing part from. Names of base attributes are matched without regard to
// case, as DATATYPE finds datatype.
TEST_F(ReadModel, AttributesTakeTheirBaseNamesTypesAndBounds)
{
    ASSERT_TRUE(ReadsCleanly(Element("Channel", "AoMeasurementQuantity",
                                     "APPLATTR Kind, BASEATTR DATATYPE, DATATYPE DT_ENUM;"
                                     "APPLATTR Shape, BASEATTR dimension;"
                                     "REFERENCE Owner, BASEREF MEAID;"
                                     "APPLATTR Valid DATATYPE DT_BOOLEAN;"
                                     "APPLATTR Peers REF_TO Channel CARDINALITY 1 4;"
                                     "APPLATTR Odd, BASEATTR nonsense, DATATYPE DT_COMPLEX;") +
                             Element("Key", "AoAccessKey")));
    // Kind is only the alias. The attribute is still looked up by its base name datatype, and its
    // enumeration comes from the base model, as the text lists no items.
    EXPECT_EQ(model->GetAttributeAlias(u"Channel", u"datatype").view(), u"Kind");
    EXPECT_EQ(Attribute(u"Channel", u"datatype").GetBaseName().view(), u"Kind");
    EXPECT_EQ(Attribute(u"Channel", u"datatype").enumeration(), model->FindEnum(u"datatype"));
    EXPECT_TRUE(Attribute(u"Channel", u"datatype").Is(Inheritance::Redeclared));
    // Shape states neither a type nor a cardinality, so the base attribute dimension supplies
    // both: a long, in a sequence without an upper bound.
    EXPECT_EQ(Attribute(u"Channel", u"dimension").type(), DataTypeCode::Long);
    EXPECT_EQ(Attribute(u"Channel", u"dimension").shape(), AttributeShape::Sequence(0));
    // MEAID stands for the base attribute measurement. Without a REF_TO, the target stays the base
    // entity aomeasurement.
    EXPECT_EQ(Attribute(u"Channel", u"measurement").targets()[0], &Entity(u"aomeasurement"));
    EXPECT_TRUE(Attribute(u"Channel", u"Valid").Is(LogicalKind::Boolean));
    EXPECT_TRUE(Attribute(u"Channel", u"Peers").Is(LogicalKind::None));
    // The bounds 1 and 4 are accepted here without a comma between them, and end up in the shape.
    EXPECT_EQ(Attribute(u"Channel", u"Peers").shape(), AttributeShape::Sequence(1, 4));
    // An unknown base attribute does not fail the read: Odd stays under its own name, with
    // DT_COMPLEX stored as floats.
    EXPECT_EQ(Attribute(u"Channel", u"Odd").type(), DataTypeCode::Float);
    EXPECT_EQ(Entity(u"Key").GetLastSupertype(), &Entity(u"aouser"));
}

// Low derives from Sub, Sub from Step and Step from AoUnit. Sub does not mention id, so the reader
// has to look past it to see that Low's attribute is the base attribute again and not a new one.
TEST_F(ReadModel, AnElementTwoLevelsDownDeclaresAnInheritedBaseAttributeAgain)
{
    // The file holds `x\.y`, which reads as the name x.y; the instance below has to write it with
    // the same escape.
    constexpr const char* kId = "APPLATTR x\\.y, BASEATTR id, DATATYPE DT_LONGLONG;";
    ASSERT_TRUE(ReadsCleanly("APPLELEM Step, BASETYPE AoUnit " + std::string(kId) + " ENDAPPLELEM;" +
                             "APPLELEM Sub, BASETYPE Step APPLATTR Note, DATATYPE DT_STRING; ENDAPPLELEM;" +
                             "APPLELEM Low, BASETYPE Sub " + kId + " ENDAPPLELEM;" + Instance("Low", "x\\.y = 7;")));
    EXPECT_THAT(log, Not(HasSubstr("read as an attribute of its own")));
    EXPECT_TRUE(Attribute(u"Low", u"id").Is(Inheritance::Redeclared));
    // The attribute goes by its base name, so no second one called x.y may appear beside id.
    EXPECT_FALSE(Entity(u"Low").HasAttribute(u"x.y"));
    EXPECT_THAT(Values<int64_t>(Record(u"Low"), u"id"), testing::ElementsAre(7));
}

// Top gives description the type DT_LONG. Low repeats it without a type, two levels down, and must
// get the long from Top for `Kind = 7` to read as the integer 7.
TEST_F(ReadModel, ABaseAttributeDeclaredAgainWithoutATypeTakesTheFormOfTheDeclarationAbove)
{
    ASSERT_TRUE(ReadsCleanly("APPLELEM Top, BASETYPE AoParameter APPLATTR Name, BASEATTR name, DATATYPE DT_STRING;"
                             " APPLATTR Kind, BASEATTR description, DATATYPE DT_LONG; ENDAPPLELEM;"
                             "APPLELEM Mid, BASETYPE Top APPLATTR Id, BASEATTR id, DATATYPE DT_LONGLONG; ENDAPPLELEM;"
                             "APPLELEM Low, BASETYPE Mid APPLATTR Name, BASEATTR name; APPLATTR Kind, BASEATTR "
                             "description; ENDAPPLELEM;" +
                             Instance("Low", "Id = 1; Name = \"n\"; Kind = 7;")));
    EXPECT_EQ(Attribute(u"Low", u"name").type(), DataTypeCode::String);
    EXPECT_EQ(Text(Record(u"Low"), u"name"), "n");
    EXPECT_THAT(Values<int32_t>(Record(u"Low"), u"description"), testing::ElementsAre(7));

    // Also where the one above is read as an attribute of its own, as no element above it declares the base attribute.
    ASSERT_EQ(Read("APPLELEM Top, BASETYPE AoMeasurement APPLATTR Id, BASEATTR id; ENDAPPLELEM;"
                   "APPLELEM Mid, BASETYPE Top APPLATTR name, BASEATTR name, DATATYPE DT_STRING; ENDAPPLELEM;"
                   "APPLELEM Low, BASETYPE Mid APPLATTR Name, BASEATTR name; ENDAPPLELEM;" +
                   Instance("Low", "Id = 1; Name = \"m\";")),
              cErrCodeKx::Ok);
    EXPECT_EQ(Text(Record(u"Low"), u"name"), "m");

    // A relation to many declared again below keeps every reference, with or without its target.
    const std::string above =
        Element("Q", "AoMeasurementQuantity") +
        Element("Top", "AoMeasurement", "APPLATTR Qs, BASEATTR measurement_quantities, REF_TO Q;") +
        "APPLELEM Mid, BASETYPE Top APPLATTR N, DATATYPE DT_LONG; ENDAPPLELEM;";
    // Both spellings must give Low the shape of Top's relation; if the repeated declaration fell
    // back to a single reference, the second entry of `QS = 1, 2` would have no place.
    for (const std::string target : {"", ", REF_TO Q"}) {
        ASSERT_TRUE(ReadsCleanly(above + "APPLELEM Low, BASETYPE Mid APPLATTR QS, BASEATTR measurement_quantities" +
                                 target + "; ENDAPPLELEM;" + Instance("Q", "Id = 1;") + Instance("Q", "Id = 2;") +
                                 Instance("Low", "Id = 5; QS = 1, 2;")));
        EXPECT_EQ(Attribute(u"Low", u"measurement_quantities").shape(),
                  Attribute(u"Top", u"measurement_quantities").shape());
        EXPECT_EQ(Target(Record(u"Low"), u"measurement_quantities", 2).GetId(), Record(u"Q", 2).GetId()) << log;
    }
}

// Blanks, line breaks and case do not count, so `[x, y]` and `[X,\n Y]` both mean E. `[y,,x]` has
// another order and becomes EE, where the empty piece is dropped: y is 0 and x is 1. A third
// enumeration EEE would show that the sharing failed.
TEST_F(ReadModel, EqualItemListsShareOneUnattachedEnumeration)
{
    ASSERT_TRUE(ReadsCleanly(Element("A", "AoAny",
                                     "APPLATTR a, DATATYPE DT_ENUM [x, y];APPLATTR b, DATATYPE DT_ENUM [X,\n Y];"
                                     "APPLATTR c, DATATYPE DT_ENUM [y,,x];")));
    EXPECT_EQ(model->GetEnum(u"E")->GetItemValue(u"y"), 1);
    EXPECT_EQ(model->GetEnum(u"EE")->GetItemValue(u"x"), 1);
    EXPECT_EQ(model->FindEnum(u"EEE"), nullptr);
    // The enumeration exists in the store, but the attribute does not point to it.
    EXPECT_EQ(Attribute(u"A", u"a").enumeration(), nullptr);
    // Items are compared without case, so x and X are a duplicate, which ends the read with a
    // status of its own.
    EXPECT_EQ(Read(Element("A", "AoAny", "APPLATTR a, DATATYPE DT_ENUM [x,X];")), cErrCodeKx::EnumerationError);
}

// The store starts with E, holding p, and with the empty e, ee and eee. `[x]` finds E taken and
// becomes EE, `[P]` is E, `[z]` becomes EEE and `[X]` is EE again. The names in lower case block
// nothing, because enumeration names differ by case while items do not.
TEST_F(ReadModel, ItemListsMeetTheEnumerationsThatTheStoreHeldBefore)
{
    const auto store = CreateStructure();
    store->CreateEnum(u"E")->AddItem(u"p");
    for (const char16_t* name : {u"e", u"ee", u"eee"})
        store->CreateEnum(name);
    const std::u16string path =
        folder.Write("more.atf", "ATF_FILE V1.4;\n" +
                                     Element("A", "AoAny",
                                             "APPLATTR a, DATATYPE DT_ENUM [x];APPLATTR b, DATATYPE DT_ENUM [P];"
                                             "APPLATTR c, DATATYPE DT_ENUM [z];APPLATTR d, DATATYPE DT_ENUM [X];") +
                                     "ATF_END;\n");
    // Keeps the reader's traces out of the test output; this test calls the reader itself and so
    // does without the capture in `ReadFile`.
    testing::internal::CaptureStdout();
    ASSERT_EQ(ReadAtfFile(*store, path, ReadMode::LinkHierarchy, u""), cErrCodeKx::Ok);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(store->GetEnum(u"EE")->GetItemNameAt(0), u"x");
    EXPECT_EQ(store->GetEnum(u"EEE")->GetItemNameAt(0), u"z");
    EXPECT_EQ(store->FindEnum(u"EEEE"), nullptr) << "[P] is E, and [X] is EE";
    // Matching `[P]` against E must not add a second item to it.
    EXPECT_EQ(store->GetEnum(u"E")->GetItemCount(), 1);
}

/// What a list stands for, found the long way: the model's enumerations in ordinal name order, the first with as many
/// items as the list counts and the same names in the same order, ignoring case; else a new one named by the shortest
/// run of "E" that no enumeration has, with the list's non-empty items.
struct ListMeaning {
    // Null when the list needs a new enumeration; only then are the other two fields filled.
    IEnumKx* known = nullptr;
    std::u16string newName;
    std::vector<std::u16string> newItems;
};

// Deliberately plain, as it is the yardstick for the index in `ListEnumerations`: it only reads
// the model, and searches all of it again for each list.
ListMeaning MeaningTheLongWay(ToStructureKx& model, const std::string& list)
{
    // Starts with one empty piece, so a list has one piece more than it has commas: `x,,y` gives
    // three, the middle one empty.
    std::vector<std::u16string> pieces{u""};
    for (const char c : list) {
        if (c == ',')
            pieces.emplace_back();
        else if (c != ' ' && c != '\n' && c != '\t')
            pieces.back() += static_cast<char16_t>(static_cast<unsigned char>(c));
    }
    std::vector<IEnumKx*> byName;
    for (int32_t position = 0; position < model.GetEnumCount(); ++position)
        byName.push_back(model.GetEnumAt(position));
    // The order decides which of several equal enumerations wins. By ordinal comparison E comes
    // before EE, and both come before e.
    std::ranges::sort(byName, [](IEnumKx* a, IEnumKx* b) {
        return ov::qkt::CompareOrdinal(a->GetName().view(), b->GetName().view()) < 0;
    });
    ListMeaning meaning;
    for (IEnumKx* candidate : byName) {
        // Empty pieces count in this comparison. `x,,y` therefore does not match an enumeration of
        // just x and y, although the new one made for it holds exactly these two.
        bool same = candidate->GetItemCount() == static_cast<int32_t>(pieces.size());
        for (size_t position = 0; same && position < pieces.size(); ++position)
            same = ov::qkt::EqualsNoCase(candidate->GetItemNameAt(static_cast<uint32_t>(position)).view(),
                                         pieces[position]);
        if (same) {
            meaning.known = candidate;
            return meaning;
        }
    }
    const auto taken = [&](const std::u16string& name) {
        // An exact comparison: an enumeration called ee leaves the name EE free.
        return std::ranges::any_of(byName, [&](IEnumKx* e) { return e->GetName().view() == name; });
    };
    // Takes the first gap and not the longest name plus one: with E and EEE present, the new name
    // is EE.
    size_t run = 1;
    while (taken(std::u16string(run, u'E')))
        ++run;
    meaning.newName.assign(run, u'E');
    // Empty pieces are dropped only now, after they have counted in the search above.
    std::ranges::copy_if(pieces, std::back_inserter(meaning.newItems),
                         [](const auto& piece) { return !piece.empty(); });
    return meaning;
}

// Compares the index with `MeaningTheLongWay` over many small random stores. The failure messages
// carry the seed and the list, which name the case to repeat.
TEST_F(ReadModel, ItemListsMeanWhatASearchInNameOrderFinds)
{
    // Names that differ only in case or length, made in any order, and items of either case, with blanks and empty
    // pieces: the index must answer as the search through the model does, list after list.
    static constexpr const char16_t* kNames[] = {
        u"E", u"e", u"EE", u"eE", u"Ee", u"EEE", u"eee", u"A", u"a", u"B", u"\u00c4", u"datatype", u"quantity_class",
        u"z"};
    // So few letters make lists and enumerations coincide often; with many, nearly every list
    // would be new and the matching hardly tested.
    static constexpr char kLetters[] = {'x', 'y', 'p', 'q'};
    // Draws one to three different letters, each in either case, with commas between them. For a
    // list it also strews in blanks, line breaks and extra commas; for an enumeration the text
    // stays plain, as the caller adds its letters one by one.
    const auto items = [](test::Dice& dice, bool forAList) {
        std::vector<char> letters(std::begin(kLetters), std::end(kLetters));
        std::string text;
        const size_t count = 1 + dice.Below(3);
        for (size_t n = 0; n < count; ++n) {
            const size_t at = dice.Below(letters.size());
            const char letter = dice.OneIn(2) ? static_cast<char>(letters[at] - 'a' + 'A') : letters[at];
            // A letter is drawn only once per text, as an item repeated in either case is refused
            // as an error.
            letters.erase(letters.begin() + static_cast<std::ptrdiff_t>(at));
            if (n > 0)
                text += forAList && dice.OneIn(4) ? ", \n\t" : ",";
            // An extra comma before a letter makes an empty piece, at the front or in the middle;
            // the one after the loop makes it at the end.
            if (forAList && dice.OneIn(8))
                text += ",";
            text += letter;
        }
        if (forAList && dice.OneIn(8))
            text += ",";
        return text;
    };
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        test::Dice dice(seed);
        const auto store = CreateStructure();
        std::vector<const char16_t*> names(std::begin(kNames), std::end(kNames));
        for (size_t made = dice.Below(8); made > 0; --made) {
            const size_t at = dice.Below(names.size());
            IEnumKx& enumeration = *store->CreateEnum(names[at]);
            // Each name is used once per store. Names that differ only in case stay in the draw,
            // as they may stand side by side.
            names.erase(names.begin() + static_cast<std::ptrdiff_t>(at));
            for (const char c : items(dice, false)) {
                if (c != ',')
                    enumeration.AddItem(StringBase(std::u16string(1, static_cast<char16_t>(c))));
            }
        }
        // Made after the store has its enumerations and kept for all twelve lists, so later lists
        // also have to find what earlier ones added.
        ListEnumerations lists(*store);
        for (int list = 0; list < 12; ++list) {
            const std::string text = items(dice, true);
            // Has to come before the build. Afterwards a newly made enumeration would already be
            // in the store, and the search could report it as known.
            const ListMeaning expected = MeaningTheLongWay(*store, text);
            IEnumKx& found = lists.BuildEnumFromList(text);
            if (expected.known) {
                // Compares addresses, since an equal copy under another name would be wrong.
                EXPECT_EQ(&found, expected.known) << "seed " << seed << ", [" << text << "]";
                continue;
            }
            EXPECT_EQ(found.GetName().view(), expected.newName) << "seed " << seed << ", [" << text << "]";
            ASSERT_EQ(found.GetItemCount(), static_cast<int32_t>(expected.newItems.size())) << "seed " << seed;
            for (size_t position = 0; position < expected.newItems.size(); ++position)
                EXPECT_EQ(found.GetItemNameAt(static_cast<uint32_t>(position)).view(), expected.newItems[position]);
        }
    }
}

// AoTest and name_map clash with names of the base model and become Test and name_map1. References
// must follow, whether written before the declaration, as in Early, or in another case, as in
// aotest and AOTEST. AoUnit is taken by no element, so it still means the base entity.
TEST_F(ReadModel, AnElementNamedLikeABaseEntityIsRenamedEverywhere)
{
    ASSERT_TRUE(ReadsCleanly(Element("Early", "AoAny", "APPLATTR t, REF_TO AoTest; APPLATTR u, REF_TO AoUnit;") +
                             Element("AoTest", "AoTest") + Element("name_map", "AoAny", "APPLATTR t, REF_TO aotest;") +
                             Instance("AOTEST", "Id = 4;") + Instance("Early", "t = 4;") +
                             Instance("name_map", "t = REF_TYPE AoTest 4;")));
    EXPECT_EQ(&Target(Record(u"Early"), u"t"), &Record(u"Test"));
    EXPECT_EQ(&Target(Record(u"name_map1"), u"t"), &Record(u"Test"));
    EXPECT_EQ(Attribute(u"Early", u"u").targets()[0], &Entity(u"aounit"));
}

// Child is declared before its base type Parent, and Second before Other. Supertypes and targets
// must come out as if the declarations had stood in the usual order.
TEST_F(ReadModel, NamesMayBeUsedBeforeTheyAreDeclared)
{
    ASSERT_TRUE(ReadsCleanly(Element("Child", "Parent", "APPLATTR p, REF_TO Other; APPLATTR g, REF_TO Ghost;") +
                             Element("Second", "Other") + Element("Parent", "AoAny") + Element("Other", "AoAny")));
    EXPECT_THAT(Entity(u"Child").supertypes(), testing::ElementsAre(&Entity(u"Parent")));
    EXPECT_TRUE(Entity(u"Second").IsKindOf(&Entity(u"aoany")));
    EXPECT_EQ(Attribute(u"Child", u"p").targets()[0], &Entity(u"Other"));
    EXPECT_FALSE(Entity(u"Other").HasAttribute(u"x_object_vbq"));
    // In the order of their declarations, which a save keeps.
    const auto at = [&](WideView name) { return model->IndexOfEntity(&Entity(name)); };
    EXPECT_LT(at(u"Child"), at(u"Second"));
    EXPECT_LT(at(u"Second"), at(u"Parent"));
    EXPECT_LT(at(u"Parent"), at(u"Other"));

    // Ghost is never declared. That costs Child the attribute g and leaves a note in the log, but
    // the read still counts as successful.
    EXPECT_FALSE(model->HasEntity(u"Ghost"));
    EXPECT_FALSE(Entity(u"Child").HasAttribute(u"g"));
    EXPECT_THAT(log, HasSubstr("Removing references of undefined entity: Ghost\n"));
}

// Each text is accepted with the status Ok, so the message in the log is the only sign that
// something in it was not taken as written.
TEST_F(ReadModel, DeclarationsThatCannotMeanWhatTheySayAreLogged)
{
    // Narrows children to AoSubTest right below the base model. The cases then try to lead the
    // same relation to Part, an AoUnitUnderTest, from further down.
    const std::string topLeadsToSubTests =
        Element("Top", "AoTest", "APPLATTR children, BASEATTR children, REF_TO AoSubTest;");
    const std::string part = Element("Part", "AoUnitUnderTest");
    const struct {
        std::string body;
        std::string logged;
    } cases[] = {
        {Element("Top", "AoAny", "APPLATTR X, BASEATTR nosuch;"),
         "\nTop.X: aoany has no base attribute nosuch; it is read as an attribute of its own.\n"},
        {Element("Top", "AoAny", "APPLATTR Up, BASEATTR parent, REF_TO Top;") +
             Element("Kid", "Top", "APPLATTR parent, DATATYPE DT_SHORT;"),
         "\nKid.parent is left out: it would hide Top.Up, which it inherits under that name.\n"},
        // Further down, a relation leads only below the target declared right below the base model, also past an
        // element that declares it as a number, or where declared again by its name without a base name.
        {topLeadsToSubTests + Element("Low", "Top", "APPLATTR Kids, BASEATTR children, REF_TO Part;") + part,
         "\n*** ERROR: [Ent:\"Low\" Att:\"Kids\"] : Part is not derived from aosubtest ***\n"},
        {topLeadsToSubTests + Element("Mid", "Top", "APPLATTR Kids, BASEATTR children, DATATYPE DT_LONG;") +
             Element("Low", "Mid", "APPLATTR Kin, BASEATTR children, REF_TO Part;") + part,
         "\n*** ERROR: [Ent:\"Low\" Att:\"Kin\"] : Part is not derived from aosubtest ***\n"},
        {topLeadsToSubTests + Element("Low", "Top", "APPLATTR children, REF_TO Part;") + part,
         "\n*** ERROR: [Ent:\"Low\" Att:\"children\"] : Part is not derived from aosubtest ***\n"},
        // Whole, however long the names, as an ATFX reader of the save writes it.
        {Element("Any", "AoAny") +
             Element(std::string(120, 'S'), "AoSubTest", "APPLATTR Up, BASEATTR parent_test, REF_TO Any;"),
         "\n*** ERROR: [Ent:\"" + std::string(120, 'S') +
             "\" Att:\"Up\"] : Any is not derived from aotestabstract ***\n"},
        {Element("Any", "AoAny") + Element("Sub", "AoSubTest", "APPLATTR Up, BASEATTR parent_test, REF_TO Any;"),
         "\n*** ERROR: [Ent:\"Sub\" Att:\"Up\"] : Any is not derived from aotestabstract ***\n"},
    };
    // The last case stays in the store after the loop, and the check of Sub.parent_test below
    // reads it. A case added at the end would take its place.
    for (const auto& [body, logged] : cases) {
        ASSERT_EQ(Read(body), cErrCodeKx::Ok) << body;
        EXPECT_THAT(log, HasSubstr(logged));
    }
    // What the second case leaves out, the element inherits.
    EXPECT_TRUE(Attribute(u"Sub", u"parent_test").IsReference());
    // Picks the case by its position in the table, so the order of the cases matters.
    ASSERT_EQ(Read(cases[1].body), cErrCodeKx::Ok);
    EXPECT_TRUE(Attribute(u"Kid", u"parent").Is(Inheritance::Inherited));
    EXPECT_EQ(Attribute(u"Kid", u"parent").targets()[0], &Entity(u"Top"));
    // A value for the attribute left out belongs to no attribute.
    ASSERT_EQ(Read(cases[1].body + Instance("Top", "Id = 7;") + Instance("Kid", "Id = 1; parent = 7;")),
              cErrCodeKx::Ok);
    // The value 7 is logged and dropped. It must not slip into the inherited relation Top.Up,
    // which answers to the name parent.
    EXPECT_EQ(Record(u"Kid").GetValueCount(u"parent"), 0);
    EXPECT_THAT(log, HasSubstr("parent*** Wrong Attribute ***\n"));
    // One that leads below that target is fine, also as the base entity that only elements below it derive from.
    for (const std::string& body :
         {topLeadsToSubTests + Element("Sub", "AoSubTest") +
              Element("Low", "Top", "APPLATTR Kids, BASEATTR children, REF_TO Sub;"),
          Element("Sub", "AoSubTest") + Element("Top", "AoTest", "APPLATTR children, BASEATTR children, REF_TO Sub;") +
              Element("Low", "Top", "APPLATTR Kids, BASEATTR children, REF_TO AoSubTest;")}) {
        // These texts may not even log the complaint, so both the clean read and the missing
        // message are checked.
        ASSERT_TRUE(ReadsCleanly(body));
        EXPECT_THAT(log, Not(HasSubstr("is not derived from"))) << body;
    }
}

// A base type that cannot be resolved is fatal, unlike a reference to an undefined element, which
// only loses the attribute.
TEST_F(ReadModel, IllegalElementsAreRefused)
{
    // Makes B known as a target before its declaration, so that the later cases meet a name that
    // is already in use.
    const std::string mentionsB = Element("A", "AoAny", "APPLATTR b, REF_TO B;");
    // In order: an unknown base type, two names that differ only in case, an element based on
    // itself and a ring of three. Then, with B mentioned beforehand: B based on itself, a ring of
    // two, and a base type that is never declared.
    const std::string bodies[] = {
        Element("A", "AoNothing"),
        Element("A", "AoAny") + Element("a", "AoAny"),
        Element("A", "A"),
        Element("A", "B") + Element("B", "C") + Element("C", "A"),
        mentionsB + Element("B", "B"),
        mentionsB + Element("C", "B") + Element("B", "C"),
        mentionsB + Element("C", "B"),
    };
    for (const std::string& body : bodies) {
        EXPECT_EQ(Read(body), cErrCodeKx::Failed) << body;
        EXPECT_THAT(log, EndsWith("\nIllegal application element!!!\nStatus=1\n")) << body;
    }
}

// The children name their parents, and the reader fills in the other direction. Series declares no
// children attribute, yet gains one that leads to Run, and Run.submatrices gets its target from
// Table.
TEST_F(ReadModel, ParentsGainTheListsOfTheirChildren)
{
    const std::string body =
        Element("Project", "AoTest") + Element("Series", "AoTest", "APPLATTR Up, BASEATTR TSTID, REF_TO Project;") +
        Element("Run", "AoMeasurement",
                "APPLATTR Up, BASEATTR TSTID, REF_TO Series; APPLATTR Tables, BASEATTR submatrices;") +
        Element("Table", "AoSubmatrix", "APPLATTR Up, BASEATTR measurement, REF_TO Run;") +
        Instance("Series", "Id = 1; children = 3;") + Instance("Run", "Id = 2; Up = 1;") +
        Instance("Run", "Id = 3; Up = 1;") + Instance("Table", "Up = 2;");
    ASSERT_TRUE(ReadsCleanly(body));
    // Series was declared as an AoTest, but naming a parent turns it into an aosubtest.
    EXPECT_EQ(Entity(u"Series").GetLastSupertype(), &Entity(u"aosubtest"));
    EXPECT_EQ(Attribute(u"Series", u"children").targets()[0], &Entity(u"Run"));
    EXPECT_EQ(Attribute(u"Run", u"test").GetInverseName().view(), u"children");
    // Series 1 itself lists run 3, the second record, which therefore comes first. Run 2 is
    // appended because its Up names the series; run 3 does so too but is not listed twice.
    EXPECT_THAT(Values<ToInstKx*>(Record(u"Series"), u"children"),
                testing::ElementsAre(&Record(u"Run", 2), &Record(u"Run", 1)));
    EXPECT_EQ(Attribute(u"Run", u"submatrices").targets()[0], &Entity(u"Table"));
    EXPECT_EQ(&Target(Record(u"Run"), u"submatrices"), &Record(u"Table"));

    // Without linking, only the child that the file itself lists remains.
    ASSERT_EQ(ReadFile("ATF_FILE V1.4;" + body + "ATF_END;", ReadMode::Log), cErrCodeKx::Ok);
    EXPECT_EQ(Record(u"Series").GetValueCount(u"children"), 1);
}

// Project declares no list of children and its instance follows the one that refers to it, so
// neither may depend on the order in the file.
TEST_F(ReadModel, ASubTestGivesItsParentAListOfChildren)
{
    ASSERT_TRUE(ReadsCleanly(Element("Project", "AoTest") +
                             Element("Series", "AoSubTest", "APPLATTR Up, BASEATTR TSTID, REF_TO Project;") +
                             Instance("Series", "Up = 1;") + Instance("Project", "Id = 1;")));
    EXPECT_EQ(&Target(Record(u"Project"), u"children"), &Record(u"Series"));
}

// `Up = 9, 1` names project 9, which does not exist, and project 1. The run must still appear
// under project 1, although that is the second parent written.
TEST_F(ReadModel, AChildIsListedByTheFirstParentItNamesThatIsFound)
{
    // A load closes up the list of parents over the id that finds none.
    ASSERT_EQ(Read(Element("Project", "AoTest") +
                   Element("Run", "AoMeasurement", "APPLATTR Up, BASEATTR test, REF_TO Project, CARDINALITY 0, MANY;") +
                   Instance("Project", "Id = 1;") + Instance("Run", "Id = 1; Up = 9, 1;")),
              cErrCodeKx::Ok);
    // The missing id is logged while the status stays Ok, so this test cannot use `ReadsCleanly`.
    ASSERT_THAT(log, HasSubstr("Attribute instance not found"));
    EXPECT_THAT(Values<ToInstKx*>(Record(u"Project"), u"children"), testing::ElementsAre(&Record(u"Run")));
}

} // namespace
} // namespace Kestrix::atf
