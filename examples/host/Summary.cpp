// A small host: prints the name of every instance in a file.
//
//     summary build/release/lib/libtvpAtf.so examples/engine.atfx

#include "host/HostModel.h"
#include "host/Plugin.h"
#include "platform/Utf8.h"

#include <iostream>

using namespace Kestrix;
using ov::platform::FromUtf8;
using ov::platform::ToUtf8;

namespace {

// Plugin calls report through a status argument. This turns anything but Ok into an exception,
// which main prints.
void Check(const ToIntMsgKx& status)
{
    if (status != cErrCodeKx::Ok)
        throw ToIntMsgKx(status);
}

void PrintNames(const tavhost::Plugin& plugin, IPluginInterfaceKx* driver, IEntityKx& entity, IAttributeKx& name)
{
    ToIntMsgKx status;
    ValueSequence handles;
    // Asks for the instances in one call, from 0 with INT32_MAX as the limit, so no paging loop is
    // needed.
    plugin.GetInstance(driver, &entity, nullptr, 0, INT32_MAX, nullptr, &handles, &status);
    for (IPluginInstanceKx* instance : handles.Elements<IPluginInstanceKx*>()) {
        // A new request for each instance, so that no values carry over from the one before.
        ValuesRequest request(&name, 1, 1);
        plugin.GetValues(driver, instance, &request, &status);
        for (const StringBase& text : request.Values().Elements<StringBase>())
            std::cout << ToUtf8(entity.GetName()) << ": " << ToUtf8(text) << '\n';
    }
    // Comes before Check, which may throw and would then skip the release.
    handles.ReleaseReferences();
    Check(status);
}

void Summarise(const tavhost::Plugin& plugin, const StringBase& path)
{
    // The driver holds the model, so the model is made first and goes last.
    tavhost::HostModel model(plugin.folder());
    ToIntMsgKx status;
    IPluginInterfaceKx* driver = nullptr;
    plugin.CreateDriverObject(&driver, &status);
    Check(status);
    // Takes over the driver only once its creation has succeeded. From here on a throwing Check
    // still deletes it, and since `owner` is declared after `model`, it is destroyed first.
    const std::unique_ptr<IPluginInterfaceKx, decltype(plugin.DeleteDriverObject)> owner(driver,
                                                                                         plugin.DeleteDriverObject);

    // The path goes in ahead of LoadModel, which is itself given no path.
    plugin.SetParameter(driver, path, &status);
    plugin.LoadModel(driver, &model, nullptr, LoadMode::Read, &status);
    Check(status);

    for (int32_t position = 0; position < model.GetEntityCount(); ++position) {
        IEntityKx& entity = *model.GetEntityAt(position);
        IAttributeKx* name = entity.FindAttributeByInternalName(u"name");
        // Skips an entity that is its own base entity, and one without the attribute. The null
        // test also guards `*name`.
        if (name && entity.GetBaseEntity() != &entity)
            PrintNames(plugin, driver, entity, *name);
    }
}

} // namespace

// Returns 2 for a wrong number of arguments, 1 when an exception was reported and 0 otherwise.
int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: summary LIBRARY FILE\n";
        return 2;
    }
    try {
        // The temporary Plugin lives until Summarise has returned, so it outlasts the driver and
        // the model made with it.
        Summarise(tavhost::Plugin(FromUtf8(argv[1])), StringBase(FromUtf8(argv[2])));
        return 0;
    } catch (const ToIntMsgKx& status) {
        std::cerr << "status " << static_cast<int>(status.GetCode()) << ": " << ToUtf8(status.GetMessage()) << '\n';
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
    }
    return 1;
}
