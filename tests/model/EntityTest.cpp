/*
 * Changes entities directly in the store and checks that attributes, recorded values and the
 * supertype graph stay consistent. Records are filled before the attributes are replaced,
 * inherited or erased, so their values show whether they moved along with their attribute. The
 * graph tests walk over diamonds, cycles and a very long chain. The last test clones an entity
 * into another store together with what it refers to.
 */
#include "Store.h"
#include "qkt/Format.h"

namespace test {
namespace {

using Entities = EmptyStore;

TEST_F(Entities, ReplacingRedefinesTheSameAttribute)
{
    ToEntityKx& entity = Entity(u"e", {u"a", u"b"});
    ToAttributeKx* a = entity.GetAttributeByIndex(1);
    a->Set(Inheritance::Unclaimed);
    a->DeclareInverseOf(u"partner");
    ToInstKx* record = entity.CreateInstance();
    record->SetLongValue(u"a", 1);
    record->SetLongValue(u"b", 2);
    // Names match without regard to case, so "A" collides with "a" until replacing is switched on.
    EXPECT_EQ(entity.AddAttributeOfType(u"A", DataTypeCode::String, kOne), Code::AttributeExists);

    entity.SetReplaceAttributes(true);
    ASSERT_EQ(entity.AddAttributeOfType(u"A", DataTypeCode::String, AttributeShape::Sequence(0)), Code::Ok);
    EXPECT_THAT(InternalNames(entity.attributes()), ElementsAre("A", "b"));
    // The attribute object itself is reused: its place and inverse name stay, while spelling, type
    // and shape change. The record can then take text for it, and the value of b is untouched.
    EXPECT_EQ(entity.GetAttributeByIndex(1), a);
    EXPECT_TRUE(a->Is(Inheritance::Redeclared));
    EXPECT_EQ(entity.GetInverseName(1), u"partner");
    EXPECT_EQ(record->SetStringValue(u"a", u"text", 2), Code::Ok);
    EXPECT_EQ(record->Value<StringBase>(u"a", 2), u"text");
    EXPECT_EQ(record->Value<int32_t>(u"b"), 2);
}

TEST_F(Entities, ValuesFollowInheritingAndRemoving)
{
    ToEntityKx& supertype = Entity(u"s", {u"w", u"y", u"later"});
    ToEntityKx& entity = Entity(u"e", {u"x", u"Y", u"z"});
    ToInstKx* record = entity.CreateInstance();
    record->SetLongValue(u"y", 1);
    record->SetLongValue(u"z", 2);

    // Takes the first two attributes of the supertype, so "later" stays out. They move to the
    // front: w is new and without a value, Y was there already and becomes redeclared with its
    // value 1, then x and z follow.
    entity.InheritAttributes(supertype, 2);
    EXPECT_THAT(InternalNames(entity.attributes()), ElementsAre("w", "Y", "x", "z"));
    EXPECT_TRUE(entity.GetAttributeByIndex(1)->Is(Inheritance::Inherited));
    EXPECT_TRUE(entity.GetAttributeByIndex(2)->Is(Inheritance::Redeclared));
    EXPECT_EQ(record->GetValueCount(u"w"), 0);
    EXPECT_EQ(record->Value<int32_t>(u"y"), 1);

    entity.EraseAttribute(u"x");
    entity.EraseAttribute(u"y");
    EXPECT_EQ(entity.EraseAttribute(u"y"), Code::AttributeNotFound);
    // x and y both stood behind w, so w counts two removed followers. z moves from place 4 to 2
    // and still has its value.
    EXPECT_EQ(entity.GetAttributeProperty(1, AttributeProperty::RemovedFollowers), 2U);
    EXPECT_EQ(entity.FindAttributeIndex(u"z"), 2);
    EXPECT_EQ(record->Value<int32_t>(u"z"), 2);
}

TEST_F(Entities, KeywordsCheckTheirRange)
{
    ToEntityKx& entity = Entity(u"e", {u"a"});
    const std::tuple<WideView, uint32_t, Code> keywords[] = {
        {u"aggrtype", 3, Code::NotAvailable},  {u"OPTIONAL", 1, Code::WrongValueType},
        {u"INVERSE", 3, Code::WrongValueType}, {u"INHERITED", 2, Code::WrongValueType},
        {u"DEFTYPE", 2, Code::WrongValueType}, {u"LOGICAL", 2, Code::WrongValueType},
        {u"REFTYPE", 2, Code::WrongValueType},
    };
    for (const auto& [keyword, highest, refusal] : keywords) {
        SCOPED_TRACE(Utf8(keyword));
        EXPECT_EQ(entity.GetAttributePropertyByName(u"a", keyword), 0);
        EXPECT_EQ(entity.SetAttributeProperty(u"a", keyword, highest), Code::Ok);
        // One above the highest value is refused, and the check after it shows that the value set
        // before remains.
        EXPECT_EQ(entity.SetAttributeProperty(u"a", keyword, highest + 1), refusal);
        EXPECT_EQ(entity.GetAttributePropertyByName(u"a", keyword), static_cast<int32_t>(highest));
    }
    EXPECT_EQ(entity.GetAttributeByIndex(1)->shape(), AttributeShape::Optional());
    // An unknown keyword is accepted on setting but reads back as -1.
    EXPECT_EQ(entity.SetAttributeProperty(u"a", u"OTHER", 9), Code::Ok);
    EXPECT_EQ(entity.GetAttributePropertyByName(u"a", u"OTHER"), -1);

    entity.AddAttributeOfType(u"list", DataTypeCode::Long, AttributeShape::Sequence(2));
    entity.SetAttributeProperty(u"list", Presence::Optional);
    // Making a sequence optional does not lower its minimum of 2.
    EXPECT_EQ(entity.GetAttributeByIndex(2)->shape(), AttributeShape::Sequence(2));
}

TEST_F(Entities, WalksEndOnDiamondsAndCycles)
{
    ToEntityKx& top = Entity(u"top");
    ToEntityKx& left = *store.CreateSubEntity(u"left", top, 0);
    ToEntityKx& right = *store.CreateSubEntity(u"right", top, 0);
    ToEntityKx& bottom = *store.CreateSubEntity(u"bottom", left, 0);
    ToEntityKx& stranger = Entity(u"stranger");
    Link(right, bottom);
    // Bottom can be reached through left and through right. Descendants lists it once, whereas
    // DescendantCount counts it on both paths: left, bottom, right, bottom.
    EXPECT_THAT(InternalNames(top.Descendants()), ElementsAre("left", "bottom", "right"));
    EXPECT_EQ(top.DescendantCount(), 4);
    stranger.AddReferenceAttribute(u"to", &right, kOne);
    EXPECT_TRUE(stranger.AcceptsReferenceTarget(1, &bottom));
    EXPECT_FALSE(stranger.AcceptsReferenceTarget(1, &left));

    EXPECT_EQ(top.AddSubtype(right), Code::AlreadyPresent);
    top.SetSubtypesFirst(true);
    // With subtypes first, adding one that is already present moves it to the front instead of
    // being refused.
    EXPECT_EQ(top.AddSubtype(right), Code::Ok);
    EXPECT_THAT(top.subtypes(), ElementsAre(&right, &left));

    // Closes a cycle, since top is now also a subtype of left. The walks below must still end, and
    // the count stays at 4.
    Link(left, top);
    EXPECT_TRUE(top.IsKindOf(&left));
    for (ToEntityKx* entity : {&top, &bottom}) {
        EXPECT_FALSE(entity->IsKindOf(&stranger));
        EXPECT_FALSE(entity->GetBaseEntity());
    }
    EXPECT_EQ(top.DescendantCount(), 4);
    top.CreateAttribute(u"once", DataTypeCode::Long, 1, 1);
    // The attribute comes down to bottom over two paths but is added a single time.
    EXPECT_THAT(InternalNames(bottom.attributes()), ElementsAre("once"));
}

TEST_F(Entities, DepthCostsNoStack)
{
    // A walk that called itself once per level would need 50,000 nested calls here. Cloning the
    // bottom entity brings the whole chain along, hence kDepth + 1 entities.
    constexpr int32_t kDepth = 50'000;
    ToEntityKx& top = Entity(u"top");
    ToEntityKx* bottom = &top;
    for (int32_t level = 0; level < kDepth; ++level)
        bottom = store.CreateSubEntity(ov::Format(u"e%d", level), *bottom, 0);
    EXPECT_EQ(top.DescendantCount(), kDepth);
    EXPECT_TRUE(bottom->IsKindOf(&top));
    ToStructureKx target;
    ASSERT_TRUE(bottom->CloneInto(&target, nullptr));
    EXPECT_EQ(target.EntityCount(), kDepth + 1);
}

using Cloning = OdsStore;

TEST_F(Cloning, BringsTargetsEnumerationsAndAliases)
{
    ToEntityKx& run = Element(u"Run", u"aomeasurement");
    ToEntityKx& rig = Element(u"Rig", u"aoany");
    maps.AddEntityAlias(run, u"Lauf");
    run.DeriveAttribute(u"Title", u"name");
    run.CreateEnumAttribute(u"mode", store.CreateEnum(u"modes"), 1, 1);
    run.CreateReferenceAttributeTo(u"rig", &rig, 0, 1, RelationKind::Info);
    // Run and Rig now refer to each other, so cloning Run has to bring Rig and lead its reference
    // back to the clone rather than start again.
    rig.CreateReferenceAttributeTo(u"runs", &run, 0, kMany, RelationKind::Info);

    ToStructureKx target;
    target.SetBaseModel(u"ASAM", u"29");
    // The target already has an enumeration of this name, and the clone uses it.
    IEnumKx* modes = target.CreateEnum(u"modes");
    Code code = Code::Failed;
    ToEntityKx* clone = run.CloneInto(&target, &code);
    ASSERT_EQ(code, Code::Ok);
    EXPECT_EQ(target.FindEntity(u"Lauf"), clone);
    EXPECT_EQ(clone->GetBaseEntity(), target.FindEntity(u"aomeasurement"));
    EXPECT_EQ(clone->GetAttributeByName(u"Title")->GetInternalName(), u"name");
    EXPECT_EQ(clone->GetAttributeByName(u"mode")->GetEnumeration(), modes);
    EXPECT_EQ(clone->GetReferenceTargetByName(u"rig", 1), target.FindEntityByName(u"Rig"));
    EXPECT_EQ(target.FindEntityByName(u"Rig")->GetReferenceTargetByName(u"runs", 1), clone);

    EXPECT_FALSE(run.CloneInto(&target, &code));
    EXPECT_EQ(code, Code::AlreadyPresent);
    // This store has no base model, so the clone is refused.
    ToStructureKx withoutNamespace;
    EXPECT_FALSE(run.CloneInto(&withoutNamespace, &code));
    EXPECT_EQ(code, Code::ModelChangeRefused);
}

} // namespace
} // namespace test
