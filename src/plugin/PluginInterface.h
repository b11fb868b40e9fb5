/*
 * Declares the abstract interface through which driver operations are called. Most operations
 * report their outcome through the status parameter, while the yes-or-no queries return a bool and
 * have no way to give a reason. Results come back through reference or pointer parameters. An
 * implementation must supply everything except the two plugin description queries, which have a
 * default answer.
 */
#pragma once

#include "plugin/hosttypes/Exports.h"

namespace Kestrix {

/// What stands behind a driver handle. Each operation serves the export of its name.
class IPluginInterfaceKx {
public:
    // Virtual, so that an implementation can be deleted through a pointer to this interface.
    virtual ~IPluginInterfaceKx() = default;

    virtual void Initialize(ToIntMsgKx& status) = 0;
    virtual void SetParameter(const StringBase& text, ToIntMsgKx& status) = 0;
    virtual void GetParameter(StringBase& text, ToIntMsgKx& status) = 0;
    virtual void LoadModel(IModelKx* model, LoadMode mode, ToIntMsgKx& status) = 0;
    virtual void SaveModel(IModelKx* model, SaveMode mode, ToIntMsgKx& status) = 0;
    virtual bool DetermineSupportedFilterOp(uint32_t code) = 0;
    virtual bool DetermineSupportedFunctions(uint32_t code) = 0;
    virtual void SetDefaults(ToIntMsgKx& status) = 0;
    virtual void CountInstances(IEntityKx* entity, uint32_t* count, ToIntMsgKx& status) = 0;
    // The start is unsigned but the count is signed, so take care when adding or comparing the
    // two.
    virtual void GetInstance(IEntityKx* entity, uint32_t start, int32_t count, uint32_t* startOut,
                             ValueSequence* handles, ToIntMsgKx& status) = 0;
    // The double pointer lets the implementation hand an instance handle back to the caller.
    virtual void CreateInstance(IPluginInstanceKx** instance, IEntityKx* entity, IValuesRequestSource* values,
                                ToIntMsgKx& status) = 0;
    virtual void MakeExtern(IPluginInstanceKx* instance, IValuesRequestSource* values, ToIntMsgKx& status) = 0;
    // The const covers the array of pointers, not what they point to: an implementation may write
    // into a request but cannot replace one.
    virtual void MakeIntern(IPluginInstanceKx* instance, int32_t count, ValuesRequest* const* requests,
                            ToIntMsgKx& status) = 0;
    virtual void DeleteInstance(IPluginInstanceKx* instance, ToIntMsgKx& status) = 0;
    virtual bool IsInstanceIdValid(IPluginInstanceKx* instance) = 0;
    virtual void GetValues(IPluginInstanceKx* instance, ValuesRequest* request, ToIntMsgKx& status) = 0;
    virtual void SetValues(IPluginInstanceKx* instance, ValuesRequest* request, ToIntMsgKx& status) = 0;
    virtual void CountValues(IPluginInstanceKx* instance, IAttributeKx* attribute, uint32_t* count,
                             ToIntMsgKx& status) = 0;
    virtual void SetChannelLength(IPluginInstanceKx* instance, IAttributeKx* attribute, uint32_t length,
                                  ToIntMsgKx& status) = 0;
    virtual void InsertInChannel(IPluginInstanceKx* instance, IAttributeKx* attribute, uint32_t position,
                                 uint32_t count, ToIntMsgKx& status) = 0;
    virtual void DeleteInChannel(IPluginInstanceKx* instance, IAttributeKx* attribute, uint32_t position,
                                 uint32_t count, ToIntMsgKx& status) = 0;
    virtual void Refresh(ToIntMsgKx& status) = 0;
    virtual void GetPersistentInstanceKey(IPluginInstanceKx* instance, StringBase& key, ToIntMsgKx& status) = 0;
    // The counterpart of GetPersistentInstanceKey: the key goes in and the instance handle comes
    // back.
    virtual void GetInstanceByPersistentInstanceKey(const StringBase& key, IPluginInstanceKx** instance,
                                                    ToIntMsgKx& status) = 0;
    virtual void SwitchLoggingOff(ToIntMsgKx& status) = 0;
    virtual void SetLoggingParameters(ToIntMsgKx& status) = 0;
    // Not pure, so an implementation without a description can leave it out. The default leaves
    // both names untouched and sets NotSupported, so callers must look at the status before they
    // use the names.
    virtual void GetPluginDescription(StringBase& /*shortName*/, StringBase& /*longName*/, ToIntMsgKx& status)
    {
        status = cErrCodeKx::NotSupported;
    }
    // Follows the same pattern as GetPluginDescription: the path stays as the caller passed it.
    virtual void GetPluginFullFilePath(StringBase& /*path*/, ToIntMsgKx& status) { status = cErrCodeKx::NotSupported; }
};

} // namespace Kestrix
