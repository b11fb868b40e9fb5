/*
 * Builds a source model in the inherited store, copies it into a second structure and compares the
 * two by name and by pointer. Copying supplies the target, host, and Copy(), which names the same
 * base model that the source was set up with. The source has to be complete before Copy() runs,
 * and so does whatever host is meant to hold beforehand. Expected partners, enumerations and
 * supertypes are looked up in host, so a copy that still pointed into the source would fail.
 */
#include "model/ModelCopy.h"
#include "Store.h"

namespace test {
namespace {

class Copying : public OdsStore {
protected:
    void Copy() { ModelCopy(store, host, u"ASAM", u"29"); }

    ToStructureKx host;
};

TEST_F(Copying, CarriesAnApplicationModel)
{
    ToEntityKx& lap = Entity(u"Lap");
    ToEntityKx& project = Element(u"Project", u"aotest");
    ToEntityKx& run = Element(u"Run1", u"aomeasurement");
    maps.AddEntityAlias(run, u"Run");
    Link(run, lap);
    // The Blob attribute does not reach the copy, which goes on without it: at the end Loose is
    // expected to have only instance_attributes and count.
    Entity(u"Loose", {u"count"}).AddAttributeOfType(u"refused", DataTypeCode::Blob, kOne);
    IEnumKx* modes = store.CreateEnum(u"modes");
    modes->AddItemWithValue(u"fast", 5);
    // The aliases cross on purpose: Title stands for name, while name stands for description. A
    // copy that took an alias for a base name would derive the wrong attribute.
    run.DeriveAttribute(u"Title", u"name");
    run.DeriveAttribute(u"name", u"description");
    // The bounds 2 and kMany are expected back as the shape Sequence(2).
    run.CreateEnumAttribute(u"mode", modes, 2, kMany);
    run.CreateRelationTo(u"Parent", u"test", &project)
        ->SetInverse(project.CreateRelationTo(u"Runs", u"children", &run));

    Copy();
    ToEntityKx* copy = host.FindEntityByName(u"Run");
    ASSERT_TRUE(copy);
    EXPECT_THAT(InternalNames(copy->attributes()),
                ElementsAre("instance_attributes", "name", "description", "mode", "test"));
    EXPECT_EQ(copy->FindStoredAttribute(u"mode")->shape(), AttributeShape::Sequence(2));
    EXPECT_EQ(copy->GetAttributeByName(u"mode")->GetEnumeration(), host.GetEnum(u"modes"));
    EXPECT_EQ(host.GetEnum(u"modes")->GetItemValue(u"fast"), 5);

    IEntityKx* lapCopy = host.GetEntity(u"Lap");
    EXPECT_EQ(lapCopy->GetSupertype(), copy);
    EXPECT_EQ(lapCopy->GetAttributeByName(u"Parent")->GetInverseAttribute(),
              host.GetEntity(u"Project")->GetAttributeByName(u"Runs"));
    ToEntityKx* loose = host.FindEntityByName(u"Loose");
    // Loose was created without a supertype; its copy is placed below aoany.
    EXPECT_EQ(loose->GetSupertype()->GetName(), u"aoany");
    EXPECT_THAT(InternalNames(loose->attributes()), ElementsAre("instance_attributes", "count"));
}

TEST_F(Copying, APrefixIsNotDoubled)
{
    IModelNamespaceKx* space = store.CreateNamespace(u"x", u"urn:x");
    space->CreateEntity(u"Test", u"aotest", DeriveMode::FromBaseModel)
        ->CreateEnumAttribute(u"kind", space->CreateEnum(u"kinds"), 1, 1);
    Copy();
    IModelNamespaceKx* copy = host.GetNamespaceByUri(u"urn:x");
    // Both lookups use the short names inside the copied namespace, and the attribute must refer
    // to the enumeration of that copy.
    EXPECT_EQ(copy->GetEntity(u"Test")->GetAttributeByName(u"kind")->GetEnumeration(), copy->GetEnum(u"kinds"));
}

TEST_F(Copying, DeletesOnlyAnEnvironmentThatItMadeItself)
{
    FakeStepFormat schema;
    schema.declared = u"environment";
    // This structure has no base model yet, so the copy loads one through schema, whose only
    // entity is environment. As the copy itself brought that entity in, it is gone afterwards.
    ToStructureKx fresh(&schema);
    ModelCopy(store, fresh, u"EXP", u"base.exp");
    EXPECT_THAT(schema.paths, ElementsAre("base.exp"));
    EXPECT_FALSE(fresh.HasEntity(u"environment"));

    host.SetBaseModel(u"ASAM", u"29");
    // Here the entity exists in host before the copy starts, so it must survive.
    host.CreateEntity(u"Environment", u"aoenvironment", DeriveMode::FromBaseModel);
    Copy();
    EXPECT_TRUE(host.HasEntity(u"environment"));
}

TEST_F(Copying, LeavesOutAnInverseThatEitherSideLacks)
{
    ToEntityKx& run = Element(u"Run", u"aomeasurement");
    ToEntityKx& channel = Element(u"Channel", u"aomeasurementquantity");
    ToEntityKx& test = Element(u"Test", u"aotest");
    run.CreateRelationTo(u"Channels", u"measurement_quantities", &channel)
        ->SetInverse(channel.CreateRelationTo(u"Run", u"measurement", &run));
    run.CreateRelationTo(u"Test", u"test", &test)->SetInverse(test.CreateRelationTo(u"Runs", u"children", &run));
    // Takes away the partner of Run.Channels but leaves the attribute Channels itself. The pair
    // Run.Test and Test.Runs stays whole, as the case that must still be copied.
    channel.RemoveAttribute(u"measurement");
    // A partner name that names nothing.
    run.CreateReferenceAttribute(u"Owner", u"Test", 0, 1, RelationKind::Info);
    run.SetInverseAttribute(u"Owner", u"absent");

    std::vector<std::string> skipped;
    // A missing partner does not stop the copy. The callback gets one message for each inverse
    // left out, here in the order in which the attributes were created.
    ModelCopy(store, host, u"ASAM", u"29", [&](const StringBase& why) { skipped.push_back(Utf8(why)); });
    EXPECT_THAT(skipped, ElementsAre("The inverse of Run.Channels is not copied (status 35).",
                                     "The inverse of Run.Owner is not copied (status 35)."));
    IEntityKx& copy = *host.GetEntity(u"Run");
    EXPECT_EQ(copy.GetAttributeByName(u"Test")->GetInverseAttribute(),
              host.GetEntity(u"Test")->GetAttributeByName(u"Runs"));
    // Owner itself is copied; only its inverse stays empty.
    EXPECT_EQ(copy.GetAttributeByName(u"Owner")->GetInverseAttribute(), nullptr);
}

TEST_F(Copying, MakesEntitiesInTheOrderOfPassesOverTheSource)
{
    // Each waits for the one after it, except "d".
    ToEntityKx& c = Entity(u"c");
    ToEntityKx& b = Entity(u"b");
    ToEntityKx& a = Element(u"a", u"aoany");
    ToEntityKx& d = Entity(u"d");
    ToEntityKx& e = Entity(u"e");
    // An entity can be made only once its supertype exists. The first pass over c, b, a, d, e
    // makes a and then d, the second makes b, and the third makes c and then e, which gives a, d,
    // b, c, e.
    Link(b, c);
    Link(a, b);
    Link(a, d);
    Link(c, e);
    Copy();
    std::vector<std::string> order;
    for (const auto& entity : host.entities()) {
        // The length of the name picks these five out from the entities of the base model.
        if (entity->GetInternalName().size() == 1)
            order.push_back(Utf8(entity->GetInternalName()));
    }
    EXPECT_THAT(order, ElementsAre("a", "d", "b", "c", "e"));
}

TEST_F(Copying, RefusesCyclesAndModelsWithoutABase)
{
    ToEntityKx& a = Entity(u"a");
    // CreateSubEntity puts b below a, and Link then puts a below b, so neither can ever be made
    // after its supertype.
    Link(*store.CreateSubEntity(u"b", a, 0), a);
    Element(u"Run", u"aomeasurement");
    EXPECT_THROW(Copy(), ToIntMsgKx);
    // The copy is not undone when it throws: Run, which is not part of the cycle, stays in host.
    EXPECT_TRUE(host.HasEntity(u"Run"));

    ToStructureKx bare;
    EXPECT_CODE_THROWN(ModelCopy(bare, host, u"ASAM", u"29"), Code::EntityNotFound);
    // With no entity at all the source fails as EntityNotFound; with aoany alone the status
    // changes to ModelChangeRefused.
    bare.CreateEntity(u"aoany", 0);
    EXPECT_CODE_THROWN(ModelCopy(bare, host, u"ASAM", u"29"), Code::ModelChangeRefused);
}

TEST_F(Copying, EnumerationsAloneKeepTheirSchema)
{
    store.CreateEnum(u"own")->AddItem(u"item");
    store.CreateEnum(u"Taken")->AddItem(u"item");
    // With equal schema names the copied enumeration own counts as host's own, while the one in
    // the namespace stays foreign.
    host.SetSchemaName(store.GetSchemaName());
    // An enumeration that host already has is left as it is: Taken keeps its 0 items although the
    // source has one.
    host.CreateEnum(u"Taken");
    CopyNamespaces(store, host);
    CopyEnumerationsIntoStore(store, host);
    EXPECT_EQ(host.GetEnumCount(), store.GetEnumCount());
    EXPECT_EQ(host.GetEnum(u"Taken")->GetItemCount(), 0);
    EXPECT_TRUE(host.GetEnum(u"own")->HasItemName(u"item"));
    EXPECT_FALSE(host.GetEnum(u"own")->IsForeignSchema());
    EXPECT_TRUE(host.GetNamespaceAt(0)->GetEnumAt(0)->IsForeignSchema());
}

} // namespace
} // namespace test
