/*
 * Exercises the model through the interfaces a host uses, where errors arrive as thrown codes.
 * Most tests start from a store with the base model, derive elements from it and then check what
 * the change did to subtypes, inverses or other objects. Positions in these interfaces count from
 * 0, while GetAttributeByIndex counts from 1. Enumerations and namespaces are also tested on a
 * bare store, for their order, lookup and rollback. Which code is thrown matters, because several
 * checks can apply to one call.
 */
#include "Store.h"
#include "plugin/hosttypes/ValueSequence.h"

namespace test {
namespace {

using Interfaces = OdsStore;

TEST_F(Interfaces, EachAnswersOnlyItsOwnIdentifier)
{
    IEntityKx& entity = *store.GetEntity(u"aoany");
    IModelNamespaceKx& space = *entity.GetNamespace();
    EXPECT_EQ(Query<IModelKx>(store).get(), &store);
    EXPECT_EQ(Query<IEntityKx>(entity).get(), &entity);
    EXPECT_EQ(Query<IModelNamespaceKx>(space).get(), &space);
    EXPECT_TRUE(Query<IAttributeKx>(*entity.GetAttribute(0)));
    EXPECT_TRUE(Query<IEnumKx>(*store.GetEnumAt(0)));
    EXPECT_TRUE(Query<IUnknown>(*store.GetEnumAt(0)));
    EXPECT_FALSE(Query<IModelKx>(space));
    EXPECT_FALSE(Query<IEntityKx>(store));
}

TEST_F(Interfaces, PositionsOutsideAListThrow)
{
    IEntityKx& entity = *store.GetEntity(u"aoany");
    // Each list has its own code for a bad position. GetItemNameAt takes an unsigned number, so -1
    // arrives there as 4294967295 and must be refused as too large.
    for (const int32_t position : {-1, 1000, INT32_MAX}) {
        EXPECT_CODE_THROWN(store.GetEntityAt(position), Code::EntityNotFound);
        EXPECT_CODE_THROWN(store.GetEnumAt(position), Code::EnumerationError);
        EXPECT_CODE_THROWN(store.GetNamespaceAt(position), Code::OutOfRange);
        EXPECT_CODE_THROWN(entity.GetNamespace()->GetEntityAt(position), Code::OutOfRange);
        EXPECT_CODE_THROWN(entity.GetAttribute(position), Code::AttributeNotFound);
        EXPECT_CODE_THROWN(entity.GetSubtype(position), Code::EntityNotFound);
        EXPECT_CODE_THROWN(store.GetEnumAt(0)->GetItemNameAt(position), Code::EnumerationError);
    }
}

TEST_F(Interfaces, EntitiesDeriveByMode)
{
    ToEntityKx& run = Element(u"Run", u"aomeasurement");
    // An element derived from the base model starts with instance_attributes; the other base
    // attributes have to be derived one by one.
    EXPECT_THAT(InternalNames(run.attributes()), ElementsAre("instance_attributes"));
    EXPECT_EQ(run.GetCategory(), EntityCategory::Measurement);
    run.CreateAttribute(u"speed", DataTypeCode::Double, 0, 1);
    // Inheriting from another element takes over its attributes, here speed. The base entity is
    // still the one above Run, not Run itself.
    ToEntityKx& lap = Element(u"Lap", u"Run", DeriveMode::Inherit);
    EXPECT_THAT(InternalNames(lap.attributes()), ElementsAre("instance_attributes", "speed"));
    EXPECT_EQ(lap.GetBaseEntity(), run.GetSupertype());

    // Run exists but is no base entity, so without the inherit mode it is not accepted as a
    // supertype.
    EXPECT_CODE_THROWN(Element(u"x", u"Run"), Code::SupertypeNotFound);
    EXPECT_CODE_THROWN(Element(u"x", u"absent"), Code::SupertypeNotFound);
    EXPECT_CODE_THROWN(Element(u"x", u"name_map"), Code::ModelChangeRefused);
    // The name is taken by Run, as names of elements are compared without case.
    EXPECT_CODE_THROWN(Element(u"run", u"aoany"), Code::EntityNotFound);
    EXPECT_CODE_THROWN(Element(u"x", u"aoany", DeriveMode{2}), Code::EntityNotFound);
    // Lap derives from Run and not directly from the base model, so it cannot derive base
    // attributes itself.
    EXPECT_CODE_THROWN(lap.DeriveAttribute(u"Title", u"name"), Code::SupertypeNotFound);
    EXPECT_CODE_THROWN(run.GetSupertype()->CreateAttribute(u"x", DataTypeCode::Long, 1, 1), Code::InvalidObject);
}

TEST_F(Interfaces, CardinalitiesComeBackOrAreRefused)
{
    ToEntityKx& run = Element(u"Run", u"aomeasurement");
    using Bounds = std::pair<int64_t, int64_t>;
    for (const Bounds& given : {Bounds{0, 1}, {1, 1}, {1, kMany}, {2, 5}}) {
        Bounds reported;
        IAttributeKx* attribute = run.CreateAttribute(u"a", DataTypeCode::Double, given.first, given.second);
        attribute->GetCardinality(&reported.first, &reported.second);
        EXPECT_EQ(reported, given);
        // An upper bound other than 1 makes an aggregate, and a lower bound of 0 makes the
        // attribute optional: {2, 5} is an aggregate that is not optional.
        EXPECT_EQ(AsStored(attribute)->IsAggregate(), given.second != 1);
        EXPECT_EQ(AsStored(attribute)->Is(Presence::Optional), given.first == 0);
        // Frees the name for the next round.
        run.RemoveAttribute(u"a");
    }
    // The bounds have to be checked in 64 bits: cut to 32 bits, 2^32 + 1 would become 1 and 2^32
    // would become 0, and both would look valid.
    for (const Bounds& bad : {Bounds{0, 0}, {2, 1}, {0, (1LL << 32) + 1}, {1LL << 32, kMany}})
        EXPECT_CODE_THROWN(run.CreateAttribute(u"a", DataTypeCode::Double, bad.first, bad.second), Code::OutOfRange);
    // A reference needs a target, which this call cannot give.
    EXPECT_CODE_THROWN(run.CreateAttribute(u"a", DataTypeCode::Reference, 1, 1), Code::WrongValueType);
    EXPECT_FALSE(run.HasAttribute(u"a"));
}

TEST_F(Interfaces, SubtypesGetAttributesWithAliasDefaultAndInverse)
{
    ToEntityKx& run = Element(u"Run", u"aomeasurement");
    Element(u"Lap", u"Run", DeriveMode::Inherit);
    ToEntityKx& sector = Element(u"Sector", u"Lap", DeriveMode::Inherit);
    ToEntityKx& rig = Element(u"Rig", u"aoany");
    ValueSequence value;
    value.SetString(u"untitled");
    // Lap and Sector exist already, so the new attribute has to reach them through two levels.
    IAttributeKx* title = run.DeriveAttributeWithDefault(u"Title", u"name", &value);
    EXPECT_EQ(title->GetBaseAttribute(), run.GetBaseEntity()->GetAttributeByName(u"name"));
    EXPECT_EQ(*sector.GetAttributeByName(u"Title")->GetInheritance(), Inheritance::Inherited);
    // The record knows the attribute by its base name, and the default given to Run serves an
    // instance of Sector.
    EXPECT_EQ(sector.CreateInstance()->Value<StringBase>(u"name"), u"untitled");

    IAttributeKx* runs = rig.CreateReferenceAttribute(u"runs", u"Run", 0, kMany, RelationKind::Child);
    // Setting the inverse on Run also sets it on the copy in Sector, but in the other direction
    // runs leads to Run's attribute and not to a copy.
    run.CreateReferenceAttribute(u"rig", u"Rig", 0, 1, RelationKind::Info)->SetInverseByName(u"Rig", u"runs");
    EXPECT_EQ(sector.GetAttributeByName(u"rig")->GetInverseAttribute(), runs);
    EXPECT_EQ(runs->GetInverseAttribute(), run.GetAttributeByName(u"rig"));

    EXPECT_CODE_THROWN(run.DeriveAttribute(u"title", u"description"), Code::AttributeExists);
    // The lower bound 0 makes the attribute optional, and an optional one takes no default.
    EXPECT_CODE_THROWN(run.CreateAttributeWithDefault(u"a", DataTypeCode::String, 0, 1, &value), Code::NotAvailable);
    EXPECT_CODE_THROWN(run.CreateAttributeWithDefault(u"b", DataTypeCode::Long, 1, 1, &value), Code::WrongDataType);
    // The text default was refused for the Long attribute b, but b itself exists and has no
    // default.
    EXPECT_CODE_THROWN(run.GetAttributeByName(u"b")->GetDefaultValue(), Code::ValueUndefined);
    EXPECT_CODE_THROWN(title->GetInverseAttribute(), Code::WrongDataType);
}

TEST_F(Interfaces, ObjectsOfAnotherModelStandForTheirNamesakes)
{
    ToEntityKx& run = Element(u"Run", u"aomeasurement");
    ToStructureKx host;
    host.SetBaseModel(u"ASAM", u"29");
    IEntityKx* hostRun = host.CreateEntity(u"Run", u"aomeasurement", DeriveMode::FromBaseModel);
    IAttributeKx* hostNext = hostRun->CreateReferenceAttribute(u"next", u"Run", 0, 1, RelationKind::Info);

    // The target comes from another model, so the entity of the same name in this model is stored
    // in its place.
    IAttributeKx* next = run.CreateReferenceAttributeTo(u"next", hostRun, 0, 1, RelationKind::Info);
    EXPECT_EQ(next->GetReferenceTarget(nullptr), &run);
    // The inverse is likewise looked up by name in this model: it becomes Run's own next, and the
    // host's attribute is left untouched.
    run.CreateReferenceAttributeTo(u"previous", &run, 0, 1, RelationKind::Info)->SetInverse(hostNext);
    EXPECT_EQ(next->GetInverseAttribute(), run.GetAttributeByName(u"previous"));
    EXPECT_FALSE(hostNext->GetInverseAttribute());
    // This test compares the objects themselves, so a namesake from another model is not a
    // supertype.
    EXPECT_FALSE(run.IsKindOf(hostRun));
    IAttributeKx* hostName = hostRun->GetBaseEntity()->GetAttributeByName(u"name");
    EXPECT_CODE_THROWN(run.DeriveAttributeFrom(u"Title", hostName), Code::EntityNotFound);
    EXPECT_CODE_THROWN(next->SetInverse(nullptr), Code::MissingObject);
}

TEST_F(Interfaces, OnlyAttributePropertiesIgnoreCase)
{
    ToEntityKx& run = Element(u"Run", u"aomeasurement");
    run.SetProperty(u"abstract", u"true");
    EXPECT_EQ(run.GetProperty(u"abstract"), u"true");
    // Properties of an entity need the exact spelling, for the name as well as for the value.
    EXPECT_CODE_THROWN(run.GetProperty(u"Abstract"), Code::MissingObject);
    EXPECT_CODE_THROWN(run.SetProperty(u"abstract", u"TRUE"), Code::MissingObject);

    IAttributeKx& attribute = *run.GetAttribute(0);
    // Name, value given and value reported. Case does not matter in the name; "Complex" comes back
    // in lower case, and "yes" comes back as "false". Before it is set, a property reads as empty
    // text.
    const std::array<StringBase, 3> cases[] = {
        {u"COMPLEX", u"Complex", u"complex"}, {u"basename", u"Id", u"Id"}, {u"atfx_obligatory", u"yes", u"false"}};
    for (const auto& [name, given, reported] : cases) {
        EXPECT_EQ(attribute.GetProperty(name), u"");
        attribute.SetProperty(name, given);
        EXPECT_EQ(Utf8(attribute.GetProperty(name)), Utf8(reported));
    }
    EXPECT_CODE_THROWN(attribute.GetProperty(u"other"), Code::NotSupported);
}

TEST_F(Interfaces, AReadOnlyModelRefusesEveryChange)
{
    // Element itself changes the model, so the objects have to exist before it becomes read-only.
    ToEntityKx& run = Element(u"Run", u"aomeasurement");
    IAttributeKx* attribute = run.GetAttribute(0);
    store.SetReadOnly(true);
    // Some of these would be refused anyway, such as deriving from an absent attribute. They must
    // still give ModelChangeRefused, so the read-only check has to come first.
    const std::function<void()> changes[] = {
        [&] { Element(u"x", u"aoany"); },
        [&] { store.DeleteEntity(u"Run"); },
        [&] { store.CreateEnum(u"x"); },
        [&] { store.DeleteEnum(store.GetEnumAt(0)->GetName()); },
        [&] { store.GetEnumAt(0)->AddItem(u"x"); },
        [&] { store.CreateNamespace(u"x", u"urn:x"); },
        [&] { run.CreateAttribute(u"x", DataTypeCode::Long, 1, 1); },
        [&] { run.CreateRelationTo(u"x", u"test", nullptr); },
        [&] { run.DeriveAttribute(u"x", u"absent"); },
        [&] { run.RemoveAttribute(u"instance_attributes"); },
        [&] { run.SetProperty(u"abstract", u"true"); },
        [&] { attribute->SetInverse(attribute); },
        [&] { attribute->SetProperty(u"complex", u""); },
        [&] { attribute->SetMarker(); },
    };
    for (const auto& change : changes)
        EXPECT_CODE_THROWN(change(), Code::ModelChangeRefused) << &change - changes;
}

TEST_F(Interfaces, EnumerationItemsAreOrderedByValue)
{
    IEnumKx& colors = *store.CreateEnum(u"Colors");
    // Capital letters sort before small ones, so Colors stands ahead of the enumerations of the
    // base model.
    EXPECT_EQ(store.GetEnumAt(0), &colors);
    const int32_t* red = colors.AddItem(u"red");
    colors.AddItemWithValue(u"blue", 7);
    colors.AddItemWithValue(u"black", -1);
    // Without a value an item gets one more than the highest so far: 7 + 1 = 8.
    EXPECT_EQ(*colors.AddItemOptionalValue(u"white", nullptr), 8);
    // The pointer from AddItem still holds after black was sorted in front of red.
    EXPECT_EQ(*red, 0);
    EXPECT_EQ(colors.GetItemNameAt(0), u"black");
    EXPECT_EQ(colors.GetItemValueAt(2), 7);
    EXPECT_EQ(Utf8(colors.GetItemSpelling(u"RED")), "red");
    // Name and value are both taken here, and the name decides the code; green, with a free name,
    // gets OutOfRange.
    EXPECT_CODE_THROWN(colors.AddItemWithValue(u"Red", 7), Code::EnumerationError);
    EXPECT_CODE_THROWN(colors.AddItemWithValue(u"green", 7), Code::OutOfRange);
    EXPECT_CODE_THROWN(colors.GetItemName(1), Code::EnumerationError);
    EXPECT_CODE_THROWN(store.CreateEnum(u"Colors"), Code::EnumerationError);
    EXPECT_FALSE(colors.IsForeignSchema());
    EXPECT_TRUE(store.GetEnumAt(1)->IsForeignSchema());

    IAttributeKx* user = Element(u"Car", u"aoany").CreateEnumAttribute(u"color", &colors, 1, 1);
    store.DeleteEnum(u"Colors");
    EXPECT_FALSE(store.FindEnum(u"Colors"));
    // The attribute keeps using the enumeration after the model has dropped it.
    EXPECT_EQ(user->GetEnumeration()->GetItemValue(u"BLUE"), 7);
}

TEST(Enumerations, StandInOrdinalOrderOfTheirNames)
{
    ToStructureKx store;
    const auto names = [&] {
        std::vector<std::string> all;
        for (int32_t position = 0; position < store.GetEnumCount(); ++position)
            all.push_back(Utf8(store.GetEnumAt(position)->GetName()));
        return all;
    };
    for (const char16_t* name : {u"m", u"b", u"Z", u"k"})
        store.CreateEnum(name);
    // Order goes by character code, so Z stands before b. Listing the names here also means that
    // the later ones are added to a store that has already been read.
    EXPECT_THAT(names(), ElementsAre("Z", "b", "k", "m"));
    for (const char16_t* name : {u"a", u"x", u"c"})
        store.CreateEnum(name);
    store.DeleteEnum(u"k");
    store.CreateEnum(u"l");
    EXPECT_THAT(names(), ElementsAre("Z", "a", "b", "c", "l", "m", "x"));
    // Z, a, b and c take places 0 to 3, so l is at 4, and lookup by name must agree after the
    // deletion and insertions.
    EXPECT_EQ(store.GetEnum(u"l"), store.GetEnumAt(4));
    EXPECT_FALSE(store.FindEnum(u"k"));
    EXPECT_FALSE(store.FindEnum(u"L"));
}

/// Made in runs that are each in order, as readers make them, or in no order at all.
TEST(Enumerations, StandInOrderWhateverOrderTheyWereMadeIn)
{
    for (const int runs : {1, 2, 17, 60}) {
        ToStructureKx store;
        const int32_t before = store.GetEnumCount();
        std::vector<std::u16string> made;
        for (int number = 0; number < 60; ++number)
            made.push_back(std::u16string(1 + number / runs, u'E') + static_cast<char16_t>(u'a' + number % runs));
        for (const auto& name : made)
            store.CreateEnum(StringBase(name));
        std::vector<std::u16string> listed;
        for (int32_t position = 0; position < store.GetEnumCount(); ++position)
            if (const std::u16string name(store.GetEnumAt(position)->GetName().view()); name.starts_with(u'E'))
                listed.push_back(name);
        std::ranges::sort(made);
        EXPECT_EQ(listed, made) << runs;
        EXPECT_EQ(store.GetEnumCount(), before + 60);
    }
}

TEST(Namespaces, AreFoundByPrefixAndUriAsTheFirstMadeUntilRolledBack)
{
    ToStructureKx store;
    const auto mark = store.Mark();
    IModelNamespaceKx* first = store.CreateNamespace(u"p", u"urn:one");
    IModelNamespaceKx* second = store.CreateNamespace(u"p", u"urn:two");
    // A prefix may be used twice, but a URI only once; the second use gives null.
    EXPECT_FALSE(store.CreateNamespace(u"q", u"urn:one"));
    EXPECT_EQ(store.FindNamespaceByPrefix(u"p"), first);
    EXPECT_EQ(store.FindNamespaceByUri(u"urn:two"), second);
    EXPECT_FALSE(store.FindNamespaceByUri(u"URN:two"));
    // Takes back both namespaces, so neither the prefix nor the URI is found any longer and both
    // can be used again.
    store.RollBack(mark);
    EXPECT_FALSE(store.FindNamespaceByPrefix(u"p"));
    EXPECT_FALSE(store.FindNamespaceByUri(u"urn:one"));
    EXPECT_TRUE(store.CreateNamespace(u"p", u"urn:two"));
}

TEST_F(Interfaces, ANamespaceQualifiesNamesAndCountsItsOwn)
{
    IModelNamespaceKx& space = *store.CreateNamespace(u"x", u"urn:x");
    // AddNamespace throws for a URI that is taken, where CreateNamespace returns null.
    EXPECT_CODE_THROWN(store.AddNamespace(u"y", u"urn:x"), Code::ModelChangeRefused);
    EXPECT_FALSE(store.FindNamespaceByPrefix(u"X"));
    IEntityKx* entity = space.CreateEntity(u"Test", u"aotest", DeriveMode::FromBaseModel);
    IEnumKx* enumeration = space.CreateEnum(u"kinds");
    // The model needs the prefix to find the entity, while the namespace finds it by the bare
    // name. The aotest it derives from belongs to another namespace and is not found here.
    EXPECT_EQ(store.FindEntity(u"x:Test"), entity);
    EXPECT_EQ(space.FindEntity(u"Test"), entity);
    EXPECT_FALSE(space.FindEntity(u"aotest"));
    EXPECT_EQ(space.GetEntityCount(), 1);
    EXPECT_EQ(space.GetEntityAt(0), entity);
    EXPECT_EQ(space.GetEnumAt(0), enumeration);
    EXPECT_EQ(enumeration->GetName(), u"x:kinds");
}

TEST_F(OdsStore, AnInverseStopsAtASubtypeThatLacksTheAttribute)
{
    ToEntityKx& driver = Element(u"Driver", u"aoany");
    ToEntityKx& car = Element(u"Car", u"aoany");
    driver.CreateReferenceAttributeTo(u"cars", &car, 0, kMany, RelationKind::Info);
    IAttributeKx* relation = car.CreateReferenceAttributeTo(u"driver", &driver, 0, 1, RelationKind::Info);
    // Robot is made without a copy of Car's attributes, so it has no driver. Rover below it then
    // adds a driver of its own, which shares nothing but the name.
    store.CreateSubEntity(u"Robot", car, 0);
    IAttributeKx* unrelated = Element(u"Rover", u"Robot", DeriveMode::Inherit)
                                  .CreateReferenceAttributeTo(u"driver", &car, 0, 1, RelationKind::Info);

    // The inverse is passed down from Car and has to stop at Robot; otherwise Rover's driver would
    // be given a role it never had.
    relation->SetInverseByName(u"Driver", u"cars");
    EXPECT_EQ(AsStored(unrelated)->Get<InverseRole>(), InverseRole::None);
}

TEST_F(OdsStore, ARedeclarationLeavesASubtypesOwnOneAndWhatInheritsIt)
{
    ToEntityKx& a = Element(u"A", u"aoany");
    a.CreateAttribute(u"v", DataTypeCode::Float, 0, 1);
    ToEntityKx& b = Element(u"B", u"A", DeriveMode::Inherit);
    ToEntityKx& c = Element(u"C", u"B", DeriveMode::Inherit);
    ToEntityKx& d = Element(u"D", u"C", DeriveMode::Inherit);
    ToEntityKx& e = Element(u"E", u"B", DeriveMode::Inherit);

    // C is redeclared first and hands String to D. When B then becomes a reference, the change
    // reaches E but stops at C, which has its own declaration, and so D keeps String too.
    c.RedeclareInPlace(u"v", [&] { return c.CreateAttribute(u"v", DataTypeCode::String, 0, 1); });
    b.RedeclareInPlace(u"v", [&] { return b.CreateReferenceAttributeTo(u"v", &a, 0, 1, RelationKind::Info); });
    for (const auto& [entity, type] : {std::pair{&a, DataTypeCode::Float},
                                       {&b, DataTypeCode::Reference},
                                       {&c, DataTypeCode::String},
                                       {&d, DataTypeCode::String},
                                       {&e, DataTypeCode::Reference}})
        EXPECT_EQ(entity->GetAttributeTypeByName(u"v"), type) << Utf8(entity->GetInternalName());
    // Redeclaring leaves the subtypes attached and in their order.
    EXPECT_THAT(InternalNames(b.subtypes()), ElementsAre("C", "E"));
    EXPECT_TRUE(d.FindStoredAttribute(u"v")->Is(Inheritance::Inherited));
}

} // namespace
} // namespace test
