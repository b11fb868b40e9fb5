#include "BuiltPlugin.h"
#include "Comparison.h"

#include "instances/Instance.h"

#include <benchmark/benchmark.h>

namespace bench {
namespace {

using namespace tavhost;

void CreateFindAndRead(const Measure& measure, int count)
{
    ToStructureKx store;
    ToEntityKx& entity = *store.CreateEntity(u"sample", 1);
    entity.AddAttributeOfType(u"value", DataTypeCode::Double, AttributeShape::Optional());
    measure([&] {
        for (int i = 0; i < count; ++i)
            entity.CreateInstance()->SetDoubleValue(u"value", i);
        for (const auto& record : entity.instances())
            benchmark::DoNotOptimize(entity.FindInstanceById(record->GetId())->Value<double>(u"value"));
    });
}

void AppendOneByOne(const Measure& measure, int count)
{
    ToStructureKx store;
    ToEntityKx& entity = *store.CreateEntity(u"column", 1);
    entity.AddAttributeOfType(u"values", DataTypeCode::Double, AttributeShape::Sequence(0));
    ToInstKx& column = *entity.CreateInstance();
    measure([&] {
        for (int i = 0; i < count; ++i)
            column.AddDoubleValue(u"values", i);
    });
}

void PageThroughExports(const Measure& measure, int count)
{
    constexpr int kPage = 100;
    DataFile file(BuiltPlugin(), OptionText(WorkFile("paging.atfx")));
    file.model().SetBaseModel(u"ASAM", u"29");
    IEntityKx& entity = *file.model().CreateEntity(u"Sample", u"aoany", DeriveMode::FromBaseModel);
    IAttributeKx& id = *entity.DeriveAttribute(u"Id", u"id");
    file.HandOverModel();
    for (int i = 0; i < count; ++i)
        file.Create(entity);
    measure([&] {
        for (int start = 0; start < count; start += kPage)
            for (const Instance& instance : file.Instances(entity, start, kPage))
                benchmark::DoNotOptimize(file.Values(instance, id).GetLong());
    });
}

const Scaling instances{"store/instances", "Store: create, find and read instances", 100'000, CreateFindAndRead};
const Scaling values{"store/append", "Store: append values one by one", 1'000'000, AppendOneByOne};
const Scaling paging{"store/paging", "Exports: page through instances and read one value", 100'000, PageThroughExports};

} // namespace
} // namespace bench
