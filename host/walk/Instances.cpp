// The walk's operations on instances and their keys.

#include "host/walk/Values.h"
#include "host/walk/Walker.h"

#include <limits>

namespace tavwalk {
namespace {

/// How many attributes a new instance is given values for, at most.
constexpr uint64_t kMostInitialValues = 3;

std::vector<Instance> Adopt(const ValueSequence& handles)
{
    std::vector<Instance> instances;
    if (handles.GetType() == DataTypeCode::Reference)
        for (IPluginInstanceKx* handle : handles.Elements<IPluginInstanceKx*>())
            instances.push_back(Instance::Adopt(handle));
    return instances;
}

} // namespace

IEntityKx* Walker::PickAndCount(Random& random, std::string_view call, uint32_t& count)
{
    IEntityKx* entity = PickEntity(random);
    if (!entity) {
        transcript_.Note(std::string(call) + ": the model has no element");
        return nullptr;
    }
    const ToIntMsgKx status = data_->Try(&Plugin::CountInstances, entity, nullptr, &count);
    transcript_.Call("CountInstances " + NameOf(*entity) + " = " + Number(count), status);
    return entity;
}

void Walker::CountInstances(Random& random)
{
    uint32_t count = 0;
    PickAndCount(random, "CountInstances", count);
}

void Walker::ListInstances(Random& random)
{
    uint32_t count = 0;
    IEntityKx* entity = PickAndCount(random, "GetInstance", count);
    if (!entity)
        return;
    const uint32_t start = static_cast<uint32_t>(DrawStart(random, count) - 1);
    const int32_t most = DrawCount(random, count);
    uint32_t next = 0;
    ValueSequence handles;
    const ToIntMsgKx status = data_->Try(&Plugin::GetInstance, entity, nullptr, start, most, &next, &handles);
    const std::vector<Instance> adopted = Adopt(handles);
    transcript_.Call("GetInstance " + NameOf(*entity) + " from " + Number(start) + " take " + Number(most) + " = " +
                         ValuesText(handles) + " next " + Number(next),
                     status);
}

void Walker::CreateInstance(Random& random)
{
    IEntityKx* entity = PickEntity(random);
    if (!entity)
        return transcript_.Note("CreateInstance: the model has no element");
    std::vector<ValuesRequest> requests;
    std::string given;
    for (uint64_t i = random.Below(kMostInitialValues + 1); i > 0; --i) {
        IAttributeKx* attribute = PickAttribute(random, entity, IsNoReference);
        if (!attribute)
            break;
        requests.emplace_back(attribute, 1,
                              IsIdAttribute(*attribute) ? DrawIds(random, *attribute) : DrawValues(random, *attribute));
        given += " " + NameOf(*attribute) + " " + ValuesText(requests.back().Values());
    }
    IPluginInstanceKx* handle = nullptr;
    RequestSource source(requests);
    const ToIntMsgKx status = data_->Try(&Plugin::CreateInstance, &handle, nullptr, entity, &source);
    const Instance made = Instance::Adopt(handle);
    transcript_.Call("CreateInstance " + NameOf(*entity) + given + " = " + NameOf(made.get()), status);
    // The id that the new instance got depends on those that the others hold.
    if (IAttributeKx* id = made ? PickAttribute(random, made, IsIdAttribute) : nullptr) {
        ValuesRequest request(id, 1, std::numeric_limits<int32_t>::max());
        const ToIntMsgKx read = data_->Try(&Plugin::GetValues, made.get(), &request);
        transcript_.Call("GetValues " + NameOf(made.get()) + " " + NameOf(*id) + " = " + ValuesText(request.Values()),
                         read);
        NoteIds(*id, request.Values());
    }
}

void Walker::DeleteInstance(Random& random)
{
    const Instance instance = PickInstance(random);
    if (!instance)
        return transcript_.Note("DeleteInstance: no instance");
    const ToIntMsgKx status = data_->Try(&Plugin::DeleteInstance, instance.get());
    transcript_.Call("DeleteInstance " + NameOf(instance.get()), status);
    if (status == cErrCodeKx::Ok)
        Remember(deleted_, instance);
}

void Walker::CheckInstance(Random& random)
{
    const Instance instance = PickInstance(random);
    if (!instance)
        return transcript_.Note("IsInstanceIdValid: no instance");
    transcript_.Call("IsInstanceIdValid " + NameOf(instance.get()),
                     data_->Try(&Plugin::IsInstanceIdValid, instance.get()));
}

void Walker::GetKey(Random& random)
{
    const Instance instance = PickInstance(random);
    if (!instance)
        return transcript_.Note("GetPersistentInstanceKey: no instance");
    StringBase key;
    const ToIntMsgKx status = data_->Try(&Plugin::GetPersistentInstanceKey, instance.get(), key);
    transcript_.Call("GetPersistentInstanceKey " + NameOf(instance.get()) + " = " + Quoted(key), status);
    if (status == cErrCodeKx::Ok)
        Remember(keys_, key);
}

void Walker::ResolveKey(Random& random)
{
    StringBase key;
    if (!keys_.empty() && random.OneIn(2)) {
        key = random.Pick(keys_);
    } else {
        IEntityKx* entity = PickEntity(random);
        key = DrawKey(random, entity ? entity->GetMappedName().view() : u"Nothing", ids_);
    }
    IPluginInstanceKx* found = nullptr;
    const ToIntMsgKx status = data_->Try(&Plugin::GetInstanceByPersistentInstanceKey, key, &found);
    const Instance adopted = Instance::Adopt(found);
    transcript_.Call("GetInstanceByPersistentInstanceKey " + Quoted(key) + " = " + NameOf(adopted.get()), status);
}

} // namespace tavwalk
