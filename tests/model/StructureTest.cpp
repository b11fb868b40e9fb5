/*
 * Checks that a store keeps its entities, links, defined types, options and records consistent,
 * and that it reads and writes schema and data in the right order. The Structure tests work on the
 * fixture's store step by step, so a later expectation often rests on the names, links or counts
 * that earlier lines left behind. Entity positions and the members of a defined type count from
 * one, and zero answers a failed lookup of a type. The StructureFiles tests build a store on a
 * fake format or hand files on disk to the schema sniffer.
 */
#include "Store.h"
#include "instances/ValueConverter.h"
#include "model/StepFileSniffer.h"
#include "plugin/hosttypes/NamedValues.h"
#include "support/TempFolder.h"

#include <bit>

namespace test {
namespace {

using Structure = EmptyStore;

TEST_F(Structure, NamesFollowTheCaseRuleThroughRenamingAndRemoval)
{
    ToEntityKx& first = Entity(u"Measurement");
    EXPECT_FALSE(store.CreateEntity(u"", 0));
    EXPECT_FALSE(store.CreateEntity(u"MEASUREMENT", 0));

    // The switch affects later comparisons and does not rename or merge what is stored. That is
    // how two names that differ just in case come to live in one store.
    store.SetCaseSensitive(true);
    ToEntityKx& second = Entity(u"MEASUREMENT");
    EXPECT_EQ(store.FindEntityByName(u"MEASUREMENT"), &second);
    EXPECT_FALSE(store.HasEntity(u"measurement"));

    // With case ignored again both entities match, and the one created first is found. Once it is
    // renamed to Run, the same lookup falls through to the second.
    store.SetCaseSensitive(false);
    EXPECT_EQ(store.FindEntityByName(u"MEASUREMENT"), &first);
    first.SetName(u"Run");
    EXPECT_EQ(store.FindEntityByName(u"run"), &first);
    EXPECT_EQ(store.FindEntityByName(u"Measurement"), &second);
    EXPECT_EQ(store.DeleteEntityByName(u"measurement"), Code::Ok);
    // The first deletion took the second entity, and the other one is called Run by now, so
    // nothing is left to match.
    EXPECT_EQ(store.DeleteEntityByName(u"measurement"), Code::EntityNotFound);
}

TEST_F(Structure, NothingPointsToARemovedEntity)
{
    ToEntityKx& top = Entity(u"top");
    ToEntityKx& middle = *store.CreateSubEntity(u"middle", top, 0);
    ToEntityKx& bottom = *store.CreateSubEntity(u"bottom", middle, 0);
    // One attribute with two targets shows that removing an entity takes out its own entry and
    // keeps the rest of the list: {middle, bottom} becomes {bottom}.
    top.CreateMultiTargetReferenceAttribute(u"any", std::array{&middle, &bottom}, kOne);
    store.AddDefinedType(DefinedTypeKind::Select);

    ToInstKx* record = middle.CreateInstance();
    // An entity that still has a record is refused and stays as it was. The record has to be
    // deleted first, or the link checks below would have nothing to show.
    EXPECT_EQ(store.RemoveEntity(&middle), Code::EntityHasInstances);
    middle.DeleteInstance(record);
    ASSERT_EQ(store.RemoveEntity(&middle), Code::Ok);
    // Bottom is not attached to top in place of its removed parent; both ends of the broken chain
    // are simply empty.
    EXPECT_THAT(top.subtypes(), IsEmpty());
    EXPECT_THAT(bottom.supertypes(), IsEmpty());
    EXPECT_THAT(top.GetReferenceTargets(1), ElementsAre(&bottom));

    // Defined types outlive the removal of single entities and go when the last entity does, hence
    // a count of 1 here and 0 after bottom is removed.
    store.RemoveEntity(&top);
    EXPECT_EQ(store.DefinedTypeCount(), 1);
    store.RemoveEntity(&bottom);
    EXPECT_EQ(store.DefinedTypeCount(), 0);
}

// The order among equal keys is part of the expected result, so a stable sort cannot stand in. By
// id, d (-1) at the third place is swapped with b at the first, which turns b, C, d, a into d, C,
// b, a. A stable sort would give d, b, C, a.
TEST_F(Structure, SortingSwapsTiesAsASelectionSortDoes)
{
    store.CreateEntity(u"b", 2);
    store.CreateEntity(u"C", 2);
    store.CreateEntity(u"d", -1);
    store.CreateEntity(u"a", 2);
    // A value that is neither ById nor ByName leaves the order alone.
    store.SortEntities(EntityOrder{2});
    EXPECT_THAT(InternalNames(store.entities()), ElementsAre("b", "C", "d", "a"));
    store.SortEntities(EntityOrder::ById);
    EXPECT_THAT(InternalNames(store.entities()), ElementsAre("d", "C", "b", "a"));
    store.SortEntities(EntityOrder::ByName);
    // Names are compared without regard to case. By character code the capital C would come before
    // a.
    EXPECT_THAT(InternalNames(store.entities()), ElementsAre("a", "b", "C", "d"));
}

TEST_F(Structure, AMovedEntityComesLastAndTheOthersKeepTheirOrder)
{
    for (const char16_t* name : {u"a", u"b", u"c", u"d"})
        store.CreateEntity(name, 0);
    const auto move = [&](WideView name) { store.MoveEntityToEnd(*store.FindEntityByName(name)); };
    move(u"b");
    EXPECT_THAT(InternalNames(store.entities()), ElementsAre("a", "c", "d", "b"));
    EXPECT_EQ(store.IndexOfEntity(store.FindEntityByName(u"b")), 4);
    // Moving the entity that is already last changes nothing, so the result below is due to moving
    // a alone.
    move(u"b");
    move(u"a");
    EXPECT_THAT(InternalNames(store.entities()), ElementsAre("c", "d", "b", "a"));
    EXPECT_EQ(store.IndexOfEntity(store.FindEntityByName(u"a")), 4);
    EXPECT_EQ(store.IndexOfEntity(store.FindEntityByName(u"c")), 1);

    ToStructureKx other;
    ToEntityKx stranger(u"e", other);
    // An entity of another store is ignored: it is neither added here nor does it disturb the
    // order.
    store.MoveEntityToEnd(stranger);
    EXPECT_THAT(InternalNames(store.entities()), ElementsAre("c", "d", "b", "a"));
}

// The three entities form a chain of test levels: project has steps as children, and step has
// runs. The way back is called parent_test on a step but test on a run, so the inverse name
// depends on the level and cannot be one fixed word.
TEST_F(Structure, LinksInversesAndTestLevels)
{
    ToEntityKx& project = *store.CreateSubEntity(u"Project", Entity(u"aotest"), 0);
    ToEntityKx& step = *store.CreateSubEntity(u"Step", Entity(u"aosubtest"), 0);
    ToEntityKx& run = *store.CreateSubEntity(u"Run", Entity(u"aomeasurement"), 0);
    project.AddReferenceAttribute(u"children", &step, AttributeShape::Sequence(0));
    step.AddReferenceAttribute(u"parent_test", &project, kOne);
    step.AddReferenceAttribute(u"children", &run, AttributeShape::Sequence(0));
    run.AddReferenceAttribute(u"test", &step, kOne);

    // Level inverses are linked before the general pass, which then finds both ends of each pair
    // and answers Ok. Afterwards the children side is the Partner and the single reference back is
    // the Inverse.
    store.LinkTestLevelInverses();
    EXPECT_EQ(store.LinkInverseAttributes(), Code::Ok);
    EXPECT_EQ(project.GetInverseNameByName(u"children"), u"parent_test");
    EXPECT_EQ(step.GetInverseNameByName(u"children"), u"test");
    EXPECT_TRUE(step.FindStoredAttribute(u"children")->Is(InverseRole::Partner));
    EXPECT_TRUE(run.FindStoredAttribute(u"test")->Is(InverseRole::Inverse));

    // The two failures are told apart by what cannot be found. Here the target step still exists
    // but has no attribute called missing. After Unlink the reference has lost its target, so the
    // entity itself is what is not found.
    run.SetInverseAttribute(u"test", u"missing");
    EXPECT_EQ(store.LinkInverseAttributes(), Code::AttributeNotFound);
    run.Unlink(step);
    EXPECT_EQ(store.LinkInverseAttributes(), Code::EntityNotFound);
}

// The first word of a defined type is its name and the following ones are its members. Here color
// is word 1, red 2, green 3 and blue 4.
TEST_F(Structure, DefinedTypesAreListsOfWords)
{
    const int32_t color = store.AddDefinedType(DefinedTypeKind::Enumeration);
    for (const WideView word : {u"color", u"red", u"green", u"blue"})
        store.AddDefinedTypeMember(color, word);
    EXPECT_EQ(store.AddDefinedTypeMember(color + 1, u"x"), 0);
    // The answer is the number of words left. Removing word 3 (green) leaves color, red and blue;
    // position 4 is then past the end, so the second call removes nothing and answers 3 again.
    EXPECT_EQ(store.RemoveDefinedTypeMember(color, 3), 3);
    EXPECT_EQ(store.RemoveDefinedTypeMember(color, 4), 3);

    ToEntityKx& entity = Entity(u"e", {u"paint", u"other"});
    // The type is found whatever the case of the name, and the text read back has the spelling of
    // the type, not that of the caller.
    entity.SetAttributeDefinedType(u"paint", u"COLOR");
    entity.SetAttributePropertyAt(1, AttributeProperty::DefinedTypeMembers, 2);
    EXPECT_EQ(Utf8(entity.GetAttributeDefinedTypeText(u"paint", u"ENUM")), "color");
    EXPECT_EQ(entity.GetAttributeDefinedTypeText(u"paint", u"ITEMS"), u"red blue");
    EXPECT_EQ(entity.GetAttributeDefinedTypeText(u"other", u"ENUM"), u"");
    // Naming a type that does not exist creates it, as a Select.
    entity.SetAttributeDefinedType(u"other", u"fresh");
    EXPECT_EQ(store.GetDefinedTypeKind(store.FindDefinedType(u"fresh")), DefinedTypeKind::Select);

    // Removing the first word moves the next one into its place, so the type is now called red and
    // keeps its number.
    store.RemoveDefinedTypeMember(color, 1);
    EXPECT_EQ(store.FindDefinedType(u"color"), 0);
    EXPECT_EQ(store.FindDefinedType(u"red"), color);
}

TEST_F(Structure, OptionsAreSetCopiedAndReset)
{
    // Numbers are cut to the width of their option: 70000 - 65536 = 4464 for the short, and -1
    // becomes the largest unsigned 64-bit value. The float is taken from the third argument, not
    // from the second.
    store.SetOption(StoreOption::UndefinedShort, 70000);
    store.SetOption(StoreOption::UndefinedULongLong, -1);
    store.SetOption(StoreOption::UndefinedFloat, 0, 2.5);
    store.SetOption(StoreOption::FloatFormat, u"%g");
    store.SetOption(StoreOption::Option36, u"kept");
    store.SetOption(StoreOption::Option37, 0);
    // The first item alone takes effect. The lower-case name leaves the long at -1234567890, and
    // the unsigned 64-bit item leaves the value set through SetOption above.
    NamedValues items[] = {{u"NOVALUE", 0, 0}, {u"novalue", 0, 0}, {u"NOVALUE", 0, 0}};
    items[0].Values().SetString(u"none");
    items[1].Values().SetLong(5);
    items[2].Values().SetULongLong(5);
    store.SetUndefinedFromNamedValues(items);

    ToStructureKx copy;
    CopyOptions(copy, store);
    EXPECT_EQ(copy.UndefinedShort(), 4464);
    EXPECT_EQ(copy.UndefinedULongLong(), UINT64_MAX);
    EXPECT_EQ(copy.UndefinedLong(), -1234567890);
    EXPECT_EQ(copy.UndefinedFloat(), 2.5F);
    EXPECT_EQ(copy.UndefinedString(), u"none");
    EXPECT_EQ(copy.GetValueConverter().GetTypeFormat(DataTypeCode::Float), u"%g");
    // The 0 given for this option is not kept; 4096 takes its place.
    EXPECT_EQ(copy.settings().lasting.option37, 4096);

    copy.SetOption(StoreOption::Reset, 0);
    // The bits are compared because the value after a reset has to be exact, which a decimal
    // literal would hide.
    EXPECT_EQ(std::bit_cast<uint32_t>(copy.UndefinedFloat()), 0x71606318U);
    EXPECT_EQ(copy.GetValueConverter().GetTypeFormat(DataTypeCode::Float), u"md.dddddddddesdd");
    // A reset spares the lasting settings, unlike the undefined values and the formats.
    EXPECT_EQ(copy.settings().lasting.option36, u"kept");
}

TEST_F(Structure, ListsModifiedAndMarkedRecords)
{
    ToEntityKx& unit = Entity(u"Unit");
    unit.AddAttributeOfType(u"name", DataTypeCode::String, kOne);
    unit.CreateInstance()->SetUserData(1);
    unit.CreateInstance();
    ToInstKx* volt = unit.CreateInstance();
    volt->SetUserData(1);
    // Creating records and giving them user data may count as changes, so the flags are cleared
    // before the one change that is to be listed.
    store.ClearModified();
    EXPECT_FALSE(store.IsModified());
    volt->SetStringValue(u"name", u"V");
    PointerArray modified;
    store.CollectModifiedInstances(modified);
    EXPECT_THAT(modified, ElementsAre(volt));

    const TempFolder folder;
    // The list is appended to the file, after the old line. The number in front counts the listed
    // records, while Inst[3] is the record's own number; the second record has no user data and is
    // left out. A record without a name shows '--'.
    store.DumpMarkedInstances(folder.Write("list", "old\r\n"));
    EXPECT_EQ(folder.Read("list"), "old\r\n1. Unit, Inst[1], '--'\r\n2. Unit, Inst[3], 'V'\r\n");
    // A list that cannot be written is passed over without an exception.
    EXPECT_NO_THROW(store.DumpMarkedInstances(folder.WidePath("no/such")));
}

TEST(StructureFiles, DataFollowsItsSchemaOnlyOnSuccess)
{
    const FakeStepFormat format;
    ToStructureKx store(&format);
    EXPECT_EQ(store.ReadExpressAndStep(u"a", true, u"a.log"), Code::Ok);
    // The schema is handled before the data. When it fails, no bad.stp is asked for, as the
    // recorded paths show, and the log path of the last successful read stays.
    EXPECT_EQ(store.ReadExpressAndStep(u"bad", false, u"unused.log"), Code::Failed);
    EXPECT_EQ(store.WriteExpressAndStep(u"b", 0), Code::Ok);
    EXPECT_EQ(store.WriteExpressAndStep(u"bad", 0), Code::Failed);
    EXPECT_THAT(format.paths, ElementsAre("a.exp", "a.stp", "bad.exp", "b.exp", "b.stp", "bad.exp"));
    EXPECT_EQ(store.GetReaderLogPath(), u"a.log");
    // Unlike reading and writing, which answer with a code, setting the base model throws it.
    EXPECT_CODE_THROWN(store.SetBaseModel(u"exp", u"bad.exp"), Code::Failed);
}

TEST(StructureFiles, OnlyACompleteStepFileNamesItsSchema)
{
    const std::string start = "ISO-10303-21;\r\n";
    const std::string schema = "/* 'x' */ FILE_SCHEMA(('ASAM19'));\n";
    const std::string end = "END-ISO-10303-21;";
    const std::pair<std::string, bool> cases[] = {
        {start + schema + end, true},
        {start + "FILE_SCHEMA('\n" + schema + std::string(65'470, ' ') + "\n" + end + "\n", true},
        {start + schema, false},
        {start + end, false},
        {schema + start + end, false},
    };
    const TempFolder folder;
    StringBase name;
    for (const auto& [content, complete] : cases) {
        name = u"";
        EXPECT_EQ(GetStepSchemaName(folder.Write("f.stp", content), name),
                  complete ? Code::Ok : Code::FileOperationFailed);
        EXPECT_EQ(name, complete ? u"ASAM19" : u"");
    }
    EXPECT_EQ(GetStepSchemaName(folder.WidePath("absent"), name), Code::FileOperationFailed);
}

} // namespace
} // namespace test
