#include "plugin/HeaderElements.h"

#include "model/Structure.h"
#include "step/Header.h"

#include <algorithm>
#include <mutex>
#include <new>

namespace PLUGIN::header_elements {
namespace {

struct Told {
    const void* driver;
    /// Only compared: the driver's reference keeps it alive, so no other model takes its address meanwhile.
    const IModelKx* model;
    std::vector<StringBase> names;
};

struct Registry {
    std::mutex guard;
    std::vector<Told> told;
};

/// Never destroyed, as a driver that a host keeps until it exits may be destroyed after the library's statics. It lies
/// in the library's own storage and lets go of its list once it is empty, so unloading the library leaks nothing.
Registry& TheRegistry()
{
    alignas(Registry) static unsigned char storage[sizeof(Registry)];
    static Registry* registry = new (storage) Registry;
    return *registry;
}

void Erase(Registry& registry, const void* driver)
{
    std::erase_if(registry.told, [&](const Told& each) { return each.driver == driver; });
    if (registry.told.empty())
        std::vector<Told>().swap(registry.told);
}

} // namespace

void Tell(const void* driver, IModelKx& model, const ToStructureKx& store)
{
    std::vector<StringBase> names;
    for (const auto& entity : store.entities()) {
        if (entity->GetSchemaName().view() == Kestrix::step::kHeaderSchema)
            names.push_back(entity->GetInternalName());
    }
    Registry& registry = TheRegistry();
    const std::scoped_lock lock(registry.guard);
    Erase(registry, driver);
    if (!names.empty())
        registry.told.push_back({driver, &model, std::move(names)});
}

void Forget(const void* driver)
{
    Registry& registry = TheRegistry();
    const std::scoped_lock lock(registry.guard);
    Erase(registry, driver);
}

std::vector<StringBase> Of(IModelKx& model)
{
    Registry& registry = TheRegistry();
    const std::scoped_lock lock(registry.guard);
    const auto found = std::ranges::find(registry.told, &model, &Told::model);
    return found == registry.told.end() ? std::vector<StringBase>() : found->names;
}

} // namespace PLUGIN::header_elements
