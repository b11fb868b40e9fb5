/*
 * Measures how ids and keys of exported instances behave as their number grows, through the built
 * plugin library. Each case builds a model with a single entity, hands it over and only then
 * creates instances, so the plugin knows the entity before the first Create. What stands before
 * `measure` is preparation, and the callback is the work under test. The constants at the end tie
 * each function to a title and a size.
 */
#include "BuiltPlugin.h"
#include "Comparison.h"

#include <benchmark/benchmark.h>

namespace bench {
namespace {

using namespace tavhost;

void ResolveEveryKey(const Measure& measure, int count)
{
    DataFile file(BuiltPlugin(), OptionText(WorkFile("keys.atfx")));
    file.model().SetBaseModel(u"ASAM", u"29");
    IEntityKx& entity = *file.model().CreateEntity(u"Sample", u"aoany", DeriveMode::FromBaseModel);
    entity.DeriveAttribute(u"Id", u"id");
    file.HandOverModel();
    std::vector<StringBase> keys(count);
    // The handle from Create is a temporary that ends with the statement. Just the key is kept, so
    // the measured loop has to reach every instance through its key.
    for (StringBase& key : keys)
        file.Call(&Plugin::GetPersistentInstanceKey, file.Create(entity).get(), key);
    measure([&] {
        for (const StringBase& key : keys) {
            IPluginInstanceKx* found = nullptr;
            file.Call(&Plugin::GetInstanceByPersistentInstanceKey, key, &found);
            benchmark::DoNotOptimize(Instance::Adopt(found)->GetId());
        }
    });
}

/// Each pass gives every instance the id that the next one holds, after a key was resolved.
Case WriteIds(int passes)
{
    // Captures `passes` by value, since WriteIds has returned by the time the case runs.
    return [=](const Measure& measure) {
        constexpr int kCount = 20'000;
        DataFile file(BuiltPlugin(), OptionText(WorkFile("ids.atfx")));
        file.model().SetBaseModel(u"ASAM", u"29");
        IEntityKx& entity = *file.model().CreateEntity(u"Sample", u"aoany", DeriveMode::FromBaseModel);
        IAttributeKx& id = *entity.DeriveAttribute(u"Id", u"id");
        file.HandOverModel();
        // Creation is measured too, but it is the same for 1 and for 100 passes, so a difference
        // in peak memory comes from the repeated writes.
        measure([&] {
            std::vector<Instance> instances;
            for (int i = 0; i < kCount; ++i)
                instances.push_back(file.Create(entity));
            IPluginInstanceKx* found = nullptr;
            file.Call(&Plugin::GetInstanceByPersistentInstanceKey, StringBase(u"2 Sample"), &found);
            Instance::Adopt(found);
            for (int pass = 1; pass <= passes; ++pass)
                for (int i = 0; i < kCount; ++i) {
                    // Pass 2 writes 0 + 2 + 2 = 4 to instance 0, the id that pass 1 gave instance
                    // 1 (1 + 1 + 2). Going upwards, the id is still held when it is written. The
                    // type is int64_t because the sequence reads it as a LongLong.
                    const int64_t next = int64_t{i} + pass + 2;
                    file.SetValues(instances[i], id, ValueSequence(DataTypeCode::LongLong, 1, &next));
                }
        });
    };
}

/// Each new instance finds its own number taken, and the largest id + 1 is no float, so it takes the smallest
/// positive id that none holds.
void CreateBelowFloatIds(const Measure& measure, int count)
{
    DataFile file(BuiltPlugin(), OptionText(WorkFile("floatids.atfx")));
    file.model().SetBaseModel(u"ASAM", u"29");
    IEntityKx& entity = *file.model().CreateEntity(u"Sample", u"aoany", DeriveMode::FromBaseModel);
    IAttributeKx& id = *entity.CreateAttribute(u"id", DataTypeCode::Float, 0, 1);
    file.HandOverModel();
    std::vector<Instance> held;
    for (int i = 0; i <= count; ++i)
        held.push_back(file.Create(entity));
    // This is 2^24. The next integer, 16,777,217, has no exact float.
    const double largestFloatId = 16'777'216.0;
    file.SetValues(held[0], id, ValueSequence(DataTypeCode::Double, 1, &largestFloatId));
    // If the last id is 5 and `count` is 3, held[1] to held[3] take 6, 7 and 8, the numbers of the
    // next three instances. The ids they held before become the gaps that the measured loop fills.
    const int32_t next = held.back()->GetId() + 1;
    for (int i = 1; i <= count; ++i) {
        const double taken = next + i - 1;
        file.SetValues(held[i], id, ValueSequence(DataTypeCode::Double, 1, &taken));
    }
    measure([&] {
        for (int i = 0; i < count; ++i)
            benchmark::DoNotOptimize(file.Create(entity)->GetId());
    });
}

const Scaling keys{"exports/keys", "Exports: resolve every key", 100'000, ResolveEveryKey};
const Scaling floatIds{"exports/floatids", "Exports: create instances whose new float id fills a gap", 250'000,
                       CreateBelowFloatIds};
const Comparison ids("exports/ids", "Exports: peak memory of 100 passes of id writes, against one", 1.1, WriteIds(100),
                     WriteIds(1), Quantity::PeakMemory);

} // namespace
} // namespace bench
