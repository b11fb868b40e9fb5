/*
 * Maps an application model onto the built base model and checks how names, attributes and
 * relations are translated. Each test starts from a store that the builder has just filled;
 * application elements are then created through the builder, which keeps the aliases, and their
 * effect is read back from the store. Creation comes before mapping, since an attribute is mapped
 * on an existing element, but a reference may name an element that follows later.
 */
#include "model/BaseModelBuilder.h"

#include "instances/Instance.h"
#include "model/Structure.h"

#include <gtest/gtest.h>

namespace Kestrix {
namespace {

using enum ToBaseModelBuilderKx::Translation;

class BaseModelMapping : public testing::Test {
protected:
    // A failed assertion in SetUp makes gtest skip the test body, so no test runs on a half-built
    // store.
    void SetUp() override { ASSERT_EQ(builder.BuildAsamBaseModel(&store), ToBaseModelBuilderKx::kBuilt); }

    ToStructureKx store;
    ToBaseModelBuilderKx builder{29};
};

TEST_F(BaseModelMapping, FindsBaseIdsAndNames)
{
    // The numbers of these lookups are not interchangeable: aoenvironment is 995 here but 1 for
    // FindBaseName, and aotest is 36 here but 13 for GetEntityName.
    EXPECT_EQ(builder.FindBaseId(u"AoTest"), 36);
    EXPECT_EQ(builder.FindBaseId(u"aoenvironment"), 995);
    EXPECT_EQ(builder.FindBaseId(u"nothing"), 0);
    EXPECT_TRUE(builder.FindBaseName(1) == u"aoenvironment");
    EXPECT_TRUE(builder.FindBaseName(0) == u"aoany");
    EXPECT_TRUE(builder.GetEntityName(13) == u"aotest");
    EXPECT_TRUE(builder.GetEntityName(64).empty());
    EXPECT_EQ(builder.CreateApplicationElementById(777, u"Unknown"), nullptr);
    EXPECT_EQ(builder.CreateApplicationElement(u"aoquery", u"NeverBuilt"), nullptr);
}

TEST_F(BaseModelMapping, ATakenNameBecomesTheAlias)
{
    EXPECT_TRUE(builder.TranslateEntityName(u"ACL", ToInternalName) == u"ACL");
    // The store already holds an entity ACL, so the element is stored as ACL1 and keeps ACL as its
    // alias. Instances are made by alias, which is why ACL1 yields null below.
    ToEntityKx* element = builder.CreateApplicationElementById(36, u"ACL");
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element, store.FindEntityByName(u"ACL1"));
    EXPECT_EQ(element->GetId(), 36);
    EXPECT_TRUE(builder.TranslateEntityName(u"acl", ToInternalName) == u"ACL1");
    EXPECT_TRUE(builder.TranslateEntityName(u"ACL1", ToAlias) == u"ACL");
    EXPECT_TRUE(builder.CreateInstanceForAlias(u"ACL")->IsOfEntity(element));
    EXPECT_EQ(builder.CreateInstanceForAlias(u"ACL1"), nullptr);
}

TEST_F(BaseModelMapping, AReferenceToALaterElementEndsAtThatElement)
{
    ToEntityKx& run = *builder.CreateApplicationElement(u"aomeasurement", u"Run");
    ASSERT_EQ(builder.MapAttribute(run, u"submatrices", u"Table", DataTypeCode::Reference, AttributeShape::Sequence(0)),
              cErrCodeKx::Ok);
    const ToAttributeKx& tables = *run.FindStoredAttribute(u"submatrices");
    EXPECT_TRUE(tables.Is(RelationKind::Child));

    ToEntityKx& table = *builder.CreateApplicationElement(u"aosubmatrix", u"Table");
    // The attribute was mapped before Table existed and is not mapped again; creating Table is
    // enough to make it the target. Targets count from 1.
    EXPECT_EQ(tables.GetReferenceTargetByIndex(1), &table);
    EXPECT_EQ(table.SupertypeCount(), 1);
    EXPECT_EQ(table.category(), EntityCategory::SubMatrix);
    EXPECT_EQ(table.AttributeCount(), store.FindEntityByName(u"aosubmatrix")->AttributeCount());
    EXPECT_EQ(store.FindEntityByName(u"asam_appl_entity")->SubtypeCount(), 0);
}

TEST_F(BaseModelMapping, OnlyMappedAttributesAndRelationsRemain)
{
    const auto mapName = [&](ToEntityKx& entity) {
        return builder.MapAttribute(entity, u"name", u"Title", DataTypeCode::String, AttributeShape::Mandatory());
    };
    // The base entity itself cannot be mapped, only an element derived from it.
    EXPECT_EQ(mapName(*store.FindEntityByName(u"aoany")), cErrCodeKx::EntityNotFound);
    ToEntityKx& note = *builder.CreateApplicationElement(u"aoany", u"Note");
    ASSERT_EQ(mapName(note), cErrCodeKx::Ok);
    EXPECT_TRUE(builder.HasAttributeAlias(note, u"name"));
    EXPECT_TRUE(builder.TranslateAttributeName(&note, u"name", ToAlias) == u"Title");
    EXPECT_TRUE(builder.FindAttributeNameByAlias(note, u"title") == u"name");
    EXPECT_TRUE(builder.FindAttributeNameByAlias(note, u"other") == u"other");

    ToEntityKx& memo = *builder.CreateApplicationElement(u"Note", u"Memo");
    // Seven attributes go from each of the two elements and four stay. Memo keeps name without a
    // mapping of its own, because it derives from Note.
    EXPECT_EQ(builder.RemoveMappedAttributes(), 2 * 7);
    for (const ToEntityKx* entity : {&note, &memo}) {
        EXPECT_EQ(entity->AttributeCount(), 4);
        EXPECT_TRUE(entity->HasAttribute(u"name") && entity->HasAttribute(u"children"));
    }
}

TEST_F(BaseModelMapping, BackReferencesAreAddedOnce)
{
    ToEntityKx& runs = *builder.CreateApplicationElement(u"aomeasurement", u"Run");
    ToEntityKx& tables = *builder.CreateApplicationElement(u"aosubmatrix", u"Table");
    ToInstKx* run = runs.CreateInstance();
    ToInstKx* const linked[] = {tables.CreateInstance(), tables.CreateInstance()};
    for (ToInstKx* table : linked)
        table->SetReferenceValue(u"measurement", run);
    // This table refers to no run, so linking adds two references and not three.
    tables.CreateInstance();

    const auto link = [&](WideView owner) {
        return builder.LinkBackReferences(owner, u"submatrices", u"aosubmatrix", u"measurement");
    };
    EXPECT_EQ(link(u"absent"), -1);
    EXPECT_EQ(link(u"aomeasurement"), 2);
    // The links exist by now, so a repeated call adds none.
    EXPECT_EQ(link(u"aomeasurement"), 0);
    EXPECT_EQ(run->Value<ToInstKx*>(u"submatrices", 2), linked[1]);
    EXPECT_EQ(runs.GetReferenceTargetByName(u"submatrices", 1), &tables);
}

} // namespace
} // namespace Kestrix
