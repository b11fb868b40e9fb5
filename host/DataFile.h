#pragma once

#include "host/HostModel.h"
#include "host/Plugin.h"

#include <span>
#include <vector>

namespace tavhost {

using namespace Kestrix;

using Instance = IntrusivePtr<IPluginInstanceKx>;

/// Hands the plugin a list of requests, which must outlive it.
class RequestSource final : public IValuesRequestSource {
public:
    explicit RequestSource(std::span<ValuesRequest> requests) : requests_(requests) {}
    ValuesRequest* Next() override { return next_ < requests_.size() ? &requests_[next_++] : nullptr; }

private:
    std::span<ValuesRequest> requests_;
    size_t next_ = 0;
};

/// The option text for a file; each of `options` is "name=value".
StringBase OptionText(WideView path, std::span<const StringBase> options = {});

/// One driver of the plugin with its model object. A failed call throws its status.
/// The plugin must outlive it, and it must outlive the instances it hands out.
class DataFile {
public:
    DataFile(const Plugin& plugin, const StringBase& optionText);
    DataFile(const DataFile&) = delete;
    DataFile& operator=(const DataFile&) = delete;

    IModelKx& model() { return model_; }

    /// Calls an export between the driver and a fresh status: `Try(&Plugin::DeleteInstance, handle)`.
    template <class Export, class... Arguments>
    ToIntMsgKx Try(Export Plugin::*function, Arguments&&... arguments)
    {
        ToIntMsgKx status;
        (plugin_.*function)(driver_.get(), std::forward<Arguments>(arguments)..., &status);
        return status;
    }
    template <class Export, class... Arguments>
    void Call(Export Plugin::*function, Arguments&&... arguments)
    {
        if (const ToIntMsgKx status = Try(function, std::forward<Arguments>(arguments)...); status != cErrCodeKx::Ok)
            throw ToIntMsgKx(status);
    }

    void SetOptions(const StringBase& optionText) { Call(&Plugin::SetParameter, optionText); }
    void Load() { Call(&Plugin::LoadModel, &model_, nullptr, LoadMode::Read); }
    /// Gives the plugin the model that the host has built.
    void HandOverModel() { Call(&Plugin::SaveModel, &model_, nullptr, SaveMode::TakeModel); }
    void Save() { Call(&Plugin::SaveModel, &model_, nullptr, SaveMode::Write); }

    uint32_t CountInstances(IEntityKx& entity);
    std::vector<Instance> Instances(IEntityKx& entity, uint32_t start = 0, int32_t count = kAll);
    Instance Create(IEntityKx& entity, std::span<ValuesRequest> values = {});

    uint32_t CountValues(const Instance& instance, IAttributeKx& attribute);
    /// For every type but references.
    ValueSequence Values(const Instance& instance, IAttributeKx& attribute, int32_t start = 1, int32_t count = kAll);
    std::vector<Instance> References(const Instance& instance, IAttributeKx& attribute, int32_t start = 1,
                                     int32_t count = kAll);
    void SetValues(const Instance& instance, IAttributeKx& attribute, ValueSequence values, int32_t start = 1);

private:
    static constexpr int32_t kAll = std::numeric_limits<int32_t>::max();

    const Plugin& plugin_;
    HostModel model_;
    std::unique_ptr<IPluginInterfaceKx, void (*)(IPluginInterfaceKx*)> driver_;
};

} // namespace tavhost
