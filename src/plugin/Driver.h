#pragma once

#include "model/Structure.h"
#include "plugin/Dispatch.h"
#include "plugin/DriverOptions.h"
#include "plugin/InstanceIds.h"
#include "plugin/PluginInterface.h"
#include "plugin/Vocabulary.h"
#include "plugin/logging/LogImp.h"
#include "util/xml/XercesShare.h"

#include <exception>

namespace PLUGIN {

/// One data file as the host sees it: the options, the log, the store, and a reference on the host's model.
/// Whatever an operation throws ends in its status and in the log, and the driver stays usable.
class ToDriver final : public IPluginInterfaceKx {
public:
    ToDriver();
    ~ToDriver() override;

    void Initialize(ToIntMsgKx&) override {}
    void SetParameter(const StringBase& text, ToIntMsgKx& status) override;
    void GetParameter(StringBase& text, ToIntMsgKx& status) override;
    void LoadModel(IModelKx* model, LoadMode mode, ToIntMsgKx& status) override;
    void SaveModel(IModelKx* model, SaveMode mode, ToIntMsgKx& status) override;
    bool DetermineSupportedFilterOp(uint32_t code) override;
    bool DetermineSupportedFunctions(uint32_t code) override;
    void SetDefaults(ToIntMsgKx&) override {}
    void CountInstances(IEntityKx* entity, uint32_t* count, ToIntMsgKx& status) override;
    void GetInstance(IEntityKx* entity, uint32_t start, int32_t count, uint32_t* startOut, ValueSequence* handles,
                     ToIntMsgKx& status) override;
    void CreateInstance(IPluginInstanceKx** instance, IEntityKx* entity, IValuesRequestSource* values,
                        ToIntMsgKx& status) override;
    void MakeExtern(IPluginInstanceKx* instance, IValuesRequestSource* values, ToIntMsgKx& status) override;
    void MakeIntern(IPluginInstanceKx* instance, int32_t count, ValuesRequest* const* requests,
                    ToIntMsgKx& status) override;
    void DeleteInstance(IPluginInstanceKx* instance, ToIntMsgKx& status) override;
    bool IsInstanceIdValid(IPluginInstanceKx* instance) override;
    void GetValues(IPluginInstanceKx* instance, ValuesRequest* request, ToIntMsgKx& status) override;
    void SetValues(IPluginInstanceKx* instance, ValuesRequest* request, ToIntMsgKx& status) override;
    void CountValues(IPluginInstanceKx* instance, IAttributeKx* attribute, uint32_t* count,
                     ToIntMsgKx& status) override;
    void SetChannelLength(IPluginInstanceKx* instance, IAttributeKx* attribute, uint32_t length,
                          ToIntMsgKx& status) override;
    void InsertInChannel(IPluginInstanceKx* instance, IAttributeKx* attribute, uint32_t position, uint32_t count,
                         ToIntMsgKx& status) override;
    void DeleteInChannel(IPluginInstanceKx* instance, IAttributeKx* attribute, uint32_t position, uint32_t count,
                         ToIntMsgKx& status) override;
    void Refresh(ToIntMsgKx&) override {}
    void GetPersistentInstanceKey(IPluginInstanceKx* instance, StringBase& key, ToIntMsgKx& status) override;
    void GetInstanceByPersistentInstanceKey(const StringBase& key, IPluginInstanceKx** instance,
                                            ToIntMsgKx& status) override;
    void SwitchLoggingOff(ToIntMsgKx&) override {}
    void SetLoggingParameters(ToIntMsgKx&) override {}
    void GetPluginDescription(StringBase& shortName, StringBase& longName, ToIntMsgKx& status) override;
    void GetPluginFullFilePath(StringBase& path, ToIntMsgKx& status) override;

private:
    cErrCodeKx NiceDescriptionGet(StringBase& text);

    void HoldHostModel(IModelKx* model);
    void takeHostModel();
    /// Reads the data file the first time; later calls repeat the outcome.
    ToIntMsgKx ReadOnce();
    cErrCodeKx LoadSchemaAlone();

    ToEntityKx& MapEntity(const StringBase& name);
    ToInstKx& MapInstance(const IPluginInstanceKx* handle);
    IntrusivePtr<IPluginInstanceKx> MakeInstanceHandle(const ToInstKx* record);
    /// Fills the sequence with a new handle for each record, or leaves it as it is.
    void WrapRecordsAsHandles(std::span<ToInstKx* const> records, ValueSequence& handles);
    ToInstKx* FindByKey(const StringBase& key);

    void ReadValues(const ToInstKx& record, ValuesRequest& request);
    /// Answers how many values were written.
    int32_t WriteValues(ToInstKx& record, int32_t index, const ValuesRequest& request);
    void SetValuesCore(IPluginInstanceKx* instance, ValuesRequest* request, bool truncate, ToIntMsgKx& status);
    void ApplyValueRequests(IPluginInstanceKx* instance, IValuesRequestSource& source, ToIntMsgKx& status);

    /// A share of its own, for a host that goes on after `DriverInit` failed or never calls it.
    ov::util::xml::XercesShare xerces_;
    DriverOptions options_;
    Logging::ILogImp log_;
    ToStructureKx store_;
    InstanceIds ids_;
    KvPluginLib::ToDispatch dispatch_;
    IntrusivePtr<IModelKx> hostModel_;
    bool modelRead_ = false;
    ToIntMsgKx readResult_;
    std::exception_ptr readException_;
    /// The file whose read failed, while the store holds nothing but a part of it.
    StringBase halfReadFile_;
};

} // namespace PLUGIN
