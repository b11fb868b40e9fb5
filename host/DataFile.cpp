/*
 * Wraps the plugin's exports as typed calls on one driver and its model. Most methods go through
 * Call, which turns a bad status into an exception, and results arrive in local variables whose
 * addresses the plugin receives. Option text is set once in the constructor and can be replaced
 * later.
 */
#include "host/DataFile.h"

#include "qkt/Format.h"
#include "qkt/TextTools.h"

namespace tavhost {
namespace {

IPluginInterfaceKx* CreateDriver(const Plugin& plugin)
{
    IPluginInterfaceKx* driver = nullptr;
    ToIntMsgKx status;
    plugin.CreateDriverObject(&driver, &status);
    // The driver pointer decides, not the status: a status is thrown only when no driver came
    // back.
    if (!driver)
        throw status;
    return driver;
}

std::vector<Instance> Adopt(const ValueSequence& handles)
{
    std::vector<Instance> instances;
    for (IPluginInstanceKx* handle : handles.Elements<IPluginInstanceKx*>())
        instances.push_back(Instance::Adopt(handle));
    return instances;
}

} // namespace

StringBase OptionText(WideView path, std::span<const StringBase> options)
{
    StringBase text = ov::Format(u"<filename>%s</filename>", ov::qkt::XmlEscape(path));
    for (const StringBase& option : options) {
        // Only the first equals sign splits, so a value may hold more of them: "components=yes"
        // becomes <components>yes</components>.
        const uint32_t equals = option.Find(u'=');
        const StringBase name = option.Substr(0, equals);
        // Not escaped: the plugin would take the entities for part of the value.
        ov::AppendFormat(text, u"<%s>%s</%s>", name, option.view().substr(equals + 1), name);
    }
    return text;
}

DataFile::DataFile(const Plugin& plugin, const StringBase& optionText)
    : plugin_(plugin), model_(plugin.folder()), driver_(CreateDriver(plugin), plugin.DeleteDriverObject)
{
    // If this throws, the members already built are destroyed, and the driver goes back through
    // DeleteDriverObject.
    SetOptions(optionText);
}

uint32_t DataFile::CountInstances(IEntityKx& entity)
{
    uint32_t count = 0;
    Call(&Plugin::CountInstances, &entity, nullptr, &count);
    return count;
}

std::vector<Instance> DataFile::Instances(IEntityKx& entity, uint32_t start, int32_t count)
{
    ValueSequence handles;
    // `start` goes in by value and again by address; what the plugin writes there ends in this
    // local copy.
    Call(&Plugin::GetInstance, &entity, nullptr, start, count, &start, &handles);
    return Adopt(handles);
}

Instance DataFile::Create(IEntityKx& entity, std::span<ValuesRequest> values)
{
    IPluginInstanceKx* handle = nullptr;
    RequestSource source(values);
    // Try instead of Call, which would throw before the handle could be adopted.
    const ToIntMsgKx status = Try(&Plugin::CreateInstance, &handle, nullptr, &entity, &source);
    // The instance exists even when one of its values was refused.
    Instance instance = Instance::Adopt(handle);
    if (status != cErrCodeKx::Ok)
        throw ToIntMsgKx(status);
    return instance;
}

uint32_t DataFile::CountValues(const Instance& instance, IAttributeKx& attribute)
{
    uint32_t count = 0;
    Call(&Plugin::CountValues, instance.get(), &attribute, &count);
    return count;
}

ValueSequence DataFile::Values(const Instance& instance, IAttributeKx& attribute, int32_t start, int32_t count)
{
    ValuesRequest request(&attribute, start, count);
    Call(&Plugin::GetValues, instance.get(), &request);
    return std::move(request.Values());
}

std::vector<Instance> DataFile::References(const Instance& instance, IAttributeKx& attribute, int32_t start,
                                           int32_t count)
{
    // The adopted pointers take over the handles, so ReleaseReferences must not be called on this
    // sequence as well.
    return Adopt(Values(instance, attribute, start, count));
}

void DataFile::SetValues(const Instance& instance, IAttributeKx& attribute, ValueSequence values, int32_t start)
{
    ValuesRequest request(&attribute, start, std::move(values));
    Call(&Plugin::SetValues, instance.get(), &request);
}

} // namespace tavhost
