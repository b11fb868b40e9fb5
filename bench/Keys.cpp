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

const Scaling keys{"exports/keys", "Exports: resolve every key", 100'000, ResolveEveryKey};

} // namespace
} // namespace bench
