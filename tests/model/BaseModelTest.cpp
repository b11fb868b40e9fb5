/*
 * Builds base models in a store, from the built-in tables or from a schema file, and checks the
 * result and what a refusal leaves behind. The version text selects a variant, whose differences
 * are compared row by row; other tests walk through the finished entities to verify references and
 * inverses. For schema files a small reader stands in, with one file that succeeds and one that
 * fails halfway. Building needs an empty, writable store, so a store that was rolled back
 * completely can be built again.
 */
#include "model/BaseModelBuilder.h"

#include "model/ModelCopy.h"
#include "model/StepFormat.h"
#include "model/Structure.h"
#include "plugin/hosttypes/DataModelUri.h"

#include <gtest/gtest.h>

namespace Kestrix {
namespace {

// Dereferences both lookups unchecked, so the entity and the attribute must exist.
ToAttributeKx& AttributeOf(const ToStructureKx& store, WideView entity, WideView name)
{
    return *store.FindEntityByName(entity)->FindStoredAttribute(name);
}

TEST(BaseModel, EachVersionGetsItsVariant)
{
    // The version is read leniently: " +17b" counts as 17, -3 falls to the lowest variant and
    // "latest" gives ASAM19. With the host's URI as the name, version 15 still gives ASAM23.
    const struct {
        WideView space, version, schema;
        int32_t sequenceValuesIndex, columnAttributes;
        DataTypeCode idType;
    } cases[] = {
        {u"ASAM", u"-3", u"ASAM15", 2, 17, DataTypeCode::Long},
        {u"ASAM", u"15", u"ASAM15", 2, 17, DataTypeCode::Long},
        {u"ASAM", u"16", u"ASAM16", 1, 17, DataTypeCode::Long},
        {u"asam", u" +17b", u"ASAM17", 1, 21, DataTypeCode::Long},
        {u"ASAM", u"latest", u"ASAM19", 1, 21, DataTypeCode::Long},
        {u"ASAM", u"22", u"ASAM22", 1, 21, DataTypeCode::Long},
        {u"ASAM", u"23", u"ASAM23", 1, 21, DataTypeCode::LongLong},
        {kHostDataModelUri, u"15", u"ASAM23", 1, 21, DataTypeCode::LongLong},
    };
    for (const auto& c : cases) {
        // The difference of the pointers is the row number, which gtest prints with a failure.
        SCOPED_TRACE(&c - cases);
        ToStructureKx store;
        store.SetBaseModel(c.space, c.version);
        ASSERT_EQ(store.EntityCount(), 63);
        EXPECT_TRUE(store.GetSchemaName().view() == u"Application_Model");
        for (const auto& entity : store.entities()) {
            EXPECT_TRUE(entity->GetSchemaName().view() == c.schema);
            EXPECT_EQ(entity->GetNamespace(), store.GetNamespaceByUri(kHostDataModelUri));
        }
        EXPECT_TRUE(store.GetEnum(u"datatype")->IsForeignSchema());
        EXPECT_EQ(store.FindEntityByName(u"string_sequence")->FindAttributeIndex(u"values"), c.sequenceValuesIndex);
        EXPECT_EQ(store.FindEntityByName(u"aolocalcolumn")->AttributeCount(), c.columnAttributes);
        EXPECT_EQ(AttributeOf(store, u"aosubtest", u"id").type(), c.idType);

        // The rows with 21 column attributes are also the ones with the extra enumeration and the
        // changed inverse, so the count serves as the switch.
        const bool hasComponents = c.columnAttributes == 21;
        EXPECT_EQ(store.FindEnum(u"seq_rep_enum") != nullptr, hasComponents);
        EXPECT_EQ(AttributeOf(store, u"aoattributemap", u"name_mapping").Get<InverseRole>(),
                  hasComponents ? InverseRole::Partner : InverseRole::Inverse);
    }
}

TEST(BaseModel, EveryNameInTheTablesResolves)
{
    ToStructureKx store;
    store.SetBaseModel(u"ASAM", u"29");
    int enumerated = 0;
    for (const auto& entity : store.entities()) {
        for (const auto& attribute : entity->attributes()) {
            SCOPED_TRACE(NarrowStringBase((entity->GetInternalName() + u'.' + attribute->name()).view()).c_str());
            // This must stop the test on failure, since the lookup of the partner below takes the
            // first target without asking whether there is one.
            ASSERT_EQ(attribute->IsReference(), !attribute->targets().empty());
            enumerated += attribute->enumeration() != nullptr;
            if (!attribute->Is(InverseRole::Inverse))
                continue;
            // An inverse pair has two unequal ends: the one marked Inverse names its partner, and
            // that one is marked Partner and names it back.
            const ToAttributeKx* partner = attribute->targets()[0]->FindStoredAttribute(attribute->GetInverseName());
            ASSERT_NE(partner, nullptr);
            EXPECT_TRUE(partner->Is(InverseRole::Partner) && partner->GetInverseName() == attribute->name());
            // Kind-of rather than equal, because a subtype holds copies of inverse attributes
            // whose partner points to the supertype.
            EXPECT_TRUE(entity->IsKindOf(partner->targets()[0]));
        }
    }
    // Shows that the loops did meet enumerated attributes and did not pass for lack of anything to
    // check.
    EXPECT_EQ(enumerated, 10);
}

TEST(BaseModel, SubtypesCopyOnlyWhatIsPassedOn)
{
    ToStructureKx store;
    store.SetBaseModel(u"ASAM", u"29");
    EXPECT_EQ(store.FindEntityByName(u"aotestdevice")->AttributeCount(), 11);
    // Both attributes belong to the same subtype, yet one has its inverse role and the other has
    // none.
    EXPECT_TRUE(AttributeOf(store, u"aotestdevice", u"measurement").Is(InverseRole::Inverse));
    EXPECT_TRUE(AttributeOf(store, u"aotestdevice", u"measurement_quantities").Is(InverseRole::None));
    EXPECT_TRUE(AttributeOf(store, u"aotest", u"children").Is(RelationKind::Child));
    EXPECT_EQ(AttributeOf(store, u"aotest", u"children").GetReferenceTargetCount(), 2);
    EXPECT_EQ(store.FindEntityByName(u"time_sequence")->category(), EntityCategory::ValueSequence);
}

TEST(BaseModel, NeedsAnEmptyWritableStoreAndAKnownName)
{
    // Codes are thrown by value, so the catch turns one into a result; an exception of another
    // type would escape and fail the test.
    const auto refusal = [](ToStructureKx& store, WideView space) {
        try {
            store.SetBaseModel(space, u"29");
        } catch (cErrCodeKx code) {
            return code;
        }
        return cErrCodeKx::Ok;
    };
    ToStructureKx store;
    EXPECT_EQ(refusal(store, u"XYZ"), cErrCodeKx::UnknownBaseModel);
    EXPECT_EQ(refusal(store, u"exp"), cErrCodeKx::NotSupported);
    store.SetReadOnly(true);
    EXPECT_EQ(refusal(store, u"ASAM"), cErrCodeKx::ModelChangeRefused);
    store.SetReadOnly(false);

    ToBaseModelBuilderKx builder(29);
    store.CreateEntity(u"mine", 0);
    EXPECT_EQ(builder.BuildAsamBaseModel(nullptr), 0);
    // The refusal comes before any change: the one entity is still alone and no namespace was
    // added.
    EXPECT_EQ(builder.BuildAsamBaseModel(&store), 0);
    EXPECT_EQ(store.EntityCount(), 1);
    EXPECT_EQ(store.GetNamespaceCount(), 0);
}

/// Has one tiny schema file, "base.exp", and "broken.exp", whose read fails after it took in the same and more.
class TinySchema final : public IStepFormat {
    cErrCodeKx ReadExpressFile(ToStructureKx& store, WideView path, bool) const override
    {
        if (path != u"base.exp" && path != u"broken.exp")
            return cErrCodeKx::CannotOpenFile;
        if (path == u"broken.exp") {
            // Takes in the whole of base.exp first, so the failure below finds entities, an
            // enumeration and a schema name already in the store.
            ReadExpressFile(store, u"base.exp", false);
            store.CreateNamespace(u"t", u"urn:tiny");
            store.AddDefinedTypeMember(store.AddDefinedType(DefinedTypeKind::Alias), u"label");
            // With an entity "mine" already in the store, the failed read also ties new things to
            // it: a subtype "later" and a reference to that subtype. Undoing the read must then
            // cut links in an entity that survives.
            if (ToEntityKx* mine = store.FindEntityByName(u"mine"))
                mine->AddReferenceAttribute(u"any", store.CreateDerivedEntity(u"later", *mine, 0),
                                            AttributeShape::Mandatory());
            return cErrCodeKx::Failed;
        }
        store.SetSchemaName(u"TINY");
        store.CreateEnum(u"datatype")->AddItem(u"DT_UNKNOWN");
        ToEntityKx& root = *store.CreateEntity(u"asam_base_entity", 0);
        root.AddReferenceAttribute(u"instance_attributes", store.CreateEntity(u"instance_attribute", 0),
                                   AttributeShape::Sequence(0));
        store.CreateDerivedEntity(u"AoAny", root, 7);
        store.CreateDerivedEntity(u"double_sequence", *store.CreateEntity(u"value_sequence", 0), 0);
        return cErrCodeKx::Ok;
    }
    cErrCodeKx ReadExpressFile(ToStructureKx& store, WideView path, ov::util::parse::ParseLog*) const override
    {
        return ReadExpressFile(store, path, false);
    }
    cErrCodeKx ReadStepFile(ToStructureKx&, std::FILE*, bool) const override { return cErrCodeKx::NotSupported; }
    cErrCodeKx WriteExpressSchema(ToStructureKx&, WideView, uint32_t) const override
    {
        return cErrCodeKx::NotSupported;
    }
    cErrCodeKx WriteStepFile(ToStructureKx&, WideView, uint32_t) const override { return cErrCodeKx::NotSupported; }
};

TEST(BaseModel, ASchemaFileThatFailsLeavesTheStoreAsItWas)
{
    // Declared before the stores, which are given its address, so it is destroyed after them.
    const TinySchema format;
    ToStructureKx store(&format);
    const ToBaseModelBuilderKx failed(store, u"broken.exp", nullptr);
    // SchemaWasRead and SchemaWasDamaged tell three outcomes apart: read, damaged, and absent, for
    // which both are false.
    EXPECT_FALSE(failed.SchemaWasRead());
    EXPECT_TRUE(failed.SchemaWasDamaged());
    EXPECT_EQ(store.EntityCount(), 0);
    EXPECT_EQ(store.GetEnumCount(), 0);
    EXPECT_EQ(store.GetNamespaceCount(), 0);
    EXPECT_EQ(store.DefinedTypeCount(), 0);
    EXPECT_EQ(store.GetSchemaName(), ToStructureKx().GetSchemaName());
    // Building refuses a store that holds an entity, so success shows that the failed read left
    // none.
    EXPECT_EQ(ToBaseModelBuilderKx(29).BuildAsamBaseModel(&store), ToBaseModelBuilderKx::kBuilt);

    ToStructureKx held(&format);
    ToEntityKx& mine = *held.CreateEntity(u"mine", 0);
    mine.AddAttributeOfType(u"count", DataTypeCode::Long, AttributeShape::Mandatory());
    held.CreateEnum(u"colours");
    (void)ToBaseModelBuilderKx(held, u"broken.exp", nullptr);
    EXPECT_EQ(held.EntityCount(), 1);
    EXPECT_EQ(held.FindEntityByName(u"mine"), &mine);
    EXPECT_FALSE(held.FindEntityByName(u"later"));
    // The subtype "later" is gone and so is the link to it. The attribute "any" is still found on
    // mine, but without a target.
    EXPECT_TRUE(mine.subtypes().empty());
    EXPECT_TRUE(mine.FindStoredAttribute(u"any")->targets().empty());
    EXPECT_TRUE(held.FindEnum(u"colours"));
    EXPECT_EQ(held.GetEnumCount(), 1);
}

TEST(BaseModel, FromASchemaFileServesLikeABuiltOne)
{
    const TinySchema format;
    ToStructureKx store(&format);
    const ToBaseModelBuilderKx absent(store, u"absent.exp", nullptr);
    EXPECT_FALSE(absent.SchemaWasRead());
    EXPECT_FALSE(absent.SchemaWasDamaged());
    EXPECT_EQ(store.EntityCount(), 0);

    const ToBaseModelBuilderKx builder(store, u"base.exp", nullptr);
    ASSERT_TRUE(builder.SchemaWasRead());
    EXPECT_EQ(builder.GetUsedCount(), 1);
    EXPECT_EQ(builder.FindBaseId(u"aoany"), 7);
    // The file does not define this entity; the builder adds it.
    EXPECT_TRUE(store.FindEntityByName(u"asam_appl_entity")->IsAbstract());
    // The reader gives no category; it follows from the supertype value_sequence.
    EXPECT_EQ(store.FindEntityByName(u"double_sequence")->category(), EntityCategory::ValueSequence);

    ToEntityKx& any = *store.FindEntityByName(u"aoany");
    EXPECT_EQ(store.CreateDerivedEntity(u"Note", any, 0)->GetBaseEntity(), &any);
    ToStructureKx host;
    // A model based on a schema file can be copied onto the built-in base model, and the derived
    // Note goes with it.
    ASSERT_NO_THROW(ModelCopy(store, host, u"ASAM", u"29"));
    EXPECT_TRUE(host.HasEntity(u"Note"));
}

} // namespace
} // namespace Kestrix
