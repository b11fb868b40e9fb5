/*
 * Gives entities and attributes aliases and checks that names resolve in both directions, through
 * the store, the entities and maps. The mappings are kept as instances in the same store, with a
 * cache in front of them. Tests therefore clear the cache, or delete the instances or even their
 * entities, and then ask again.
 */
#include "Store.h"

namespace test {
namespace {

using NameMaps = OdsStore;

TEST_F(NameMaps, ReportedNamesStayCurrentAndValid)
{
    ToEntityKx& run = Element(u"Run", u"aomeasurement");
    // Clears the flag left by the setup, so that the check below covers just the new aliases,
    // which must not mark the store as modified.
    store.ClearModified();
    maps.AddEntityAlias(run, u"Lauf");
    // This reference and the next are held across ClearNameMapCache() and read after the loop, so
    // clearing the cache must not destroy the texts that were handed out.
    const StringBase& entityName = run.GetMappedName();
    const StringBase& title = run.DeriveAttribute(u"Title", u"name")->GetMappedName();
    run.DeriveAttribute(u"Comment", u"description");
    EXPECT_FALSE(store.IsModified());

    // First from the maps that were kept up, then from the instances.
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(store.FindEntity(u"LAUF"), &run);
        EXPECT_EQ(store.GetAttributeName(u"Lauf", u"comment"), u"description");
        EXPECT_EQ(store.GetAttributeAlias(u"Run", u"name"), u"Title");
        EXPECT_EQ(store.GetAttributeAlias(u"Run", u"unmapped"), u"unmapped");
        // The question is put with the internal name; Title is an alias itself and has none.
        EXPECT_FALSE(maps.HasAttributeAlias(run, u"Title"));
        maps.ClearNameMapCache();
    }
    EXPECT_EQ(Utf8(entityName), "Lauf");
    EXPECT_EQ(Utf8(title), "Title");
    EXPECT_EQ(maps.LookupEntityNameCopy(u"Run", NameDirection{2}), u"");
}

TEST_F(NameMaps, AliasesAndInternalNamesAreNotConfused)
{
    ToEntityKx& project = Element(u"Project", u"aotest");
    ToEntityKx& run = Element(u"Run", u"aomeasurement");
    // Swaps the names of the two entities, so that each alias is also the internal name of the
    // other.
    maps.AddEntityAlias(project, u"Run");
    maps.AddEntityAlias(run, u"Project");

    IAttributeKx* name = run.DeriveAttribute(u"Title", u"name");
    IAttributeKx* description = run.DeriveAttribute(u"name", u"description");
    EXPECT_EQ(name->GetBaseAttribute()->GetName(), u"name");
    // A lookup by name prefers the alias: name now means description, and the attribute derived
    // from name is reached as Title.
    EXPECT_EQ(run.GetAttributeByName(u"name"), description);

    IAttributeKx* parent = run.CreateRelationTo(u"Parent", u"test", &project);
    run.DeriveAttribute(u"test", u"version");
    // The target is given by its alias, so Project means run here, as the checks below show.
    IAttributeKx* children = project.CreateRelation(u"Runs", u"children", u"Project");
    children->SetInverse(parent);
    EXPECT_EQ(parent->GetReferenceTarget(nullptr), &project);
    EXPECT_EQ(children->GetReferenceTarget(nullptr), &run);
    EXPECT_EQ(children->GetInverseAttribute(), parent);
    // Title is already an alias of name, yet a new attribute of type Long is made instead of the
    // old one being returned.
    EXPECT_EQ(run.CreateAttribute(u"Title", DataTypeCode::Long, 1, 1)->GetDataType(), DataTypeCode::Long);
}

TEST_F(NameMaps, AliasesDoNotPassToASuccessor)
{
    ToEntityKx& old = Element(u"Run", u"aomeasurement");
    maps.AddEntityAlias(old, u"Lauf");
    old.DeriveAttribute(u"Title", u"name");
    // The alias goes with its attribute, which frees Title for an attribute of its own.
    old.RemoveAttribute(u"name");
    IAttributeKx* own = old.CreateAttribute(u"Title", DataTypeCode::Long, 1, 1);
    EXPECT_EQ(old.FindAttributeByName(u"Title"), own);

    store.DeleteEntity(u"Run");
    ToEntityKx& run = Element(u"Run", u"aoany");
    EXPECT_EQ(run.GetName(), u"Run");
    EXPECT_EQ(run.AttributeNameToAlias(u"name"), u"name");
    // Deleting the entity also deleted its mapping instances; otherwise the new Run would inherit
    // Lauf and Title.
    EXPECT_THAT(store.FindEntityByName(u"attribute_map")->instances(), IsEmpty());
}

TEST_F(NameMaps, SurviveTheLossOfTheirInstancesAndEntities)
{
    ToEntityKx& run = Element(u"Run", u"aomeasurement");
    run.DeriveAttribute(u"Title", u"name");
    store.DeleteAllInstances();
    // Losing the instances alone does no lasting harm, since a new alias can be recorded at once.
    EXPECT_EQ(run.DeriveAttribute(u"Comment", u"description")->GetName(), u"Comment");

    store.DeleteAllInstances();
    store.DeleteEntity(u"attribute_map");
    EXPECT_EQ(maps.CreateAttributeMapInstance(run, u"a", u"b"), Code::EntityNotFound);
    store.DeleteAllInstances();
    store.DeleteEntity(u"name_map");
    // The two maps fail differently: without attribute_map the status is EntityNotFound, without
    // name_map it is InvalidInstance.
    EXPECT_EQ(maps.AddEntityAlias(run, u"Lauf"), Code::InvalidInstance);
    EXPECT_EQ(run.GetAttributeByName(u"name")->GetName(), u"name");
}

} // namespace
} // namespace test
