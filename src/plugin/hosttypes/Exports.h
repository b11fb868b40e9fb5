#pragma once

/// Everything a host needs: the plugin's 32 functions, and through the includes every type that crosses the boundary.
///
/// No exception leaves a function. Hand each a status whose code is `Ok`; a failure replaces it. A null driver,
/// model, handle or request answers `MissingObject`. One driver serves one file and one thread at a time.

#include "plugin/hosttypes/FileInterface.h"
#include "plugin/hosttypes/ModelInterfaces.h"
#include "plugin/hosttypes/PluginInstance.h"
#include "plugin/hosttypes/Status.h"
#include "plugin/hosttypes/ValuesRequest.h"

namespace Kestrix {

class IPluginInterfaceKx;

enum class InitMode : int16_t { Start = 0, Finish = 1 };
enum class LoadMode : uint32_t { Read = 1 };
enum class SaveMode : uint32_t {
    Write = 0,
    /// Copies the host's model into the driver and writes nothing.
    TakeModel = 1,
};

#pragma GCC visibility push(default)
extern "C" {

/// `module` points to the `dlopen` handle of the module that exports `KxNew` and `KxDelete`.
void TAV_102_DriverInit(void* const* module, InitMode mode, ToIntMsgKx* status);
void TAV_102_CreateDriverObject(IPluginInterfaceKx** driver, ToIntMsgKx* status);
void TAV_102_DeleteDriverObject(IPluginInterfaceKx* driver);
/// Serves `plugin::IFile`.
void TAV_102_QueryInterface(void* unused, const InterfaceId& id, void** object, ToIntMsgKx* status);

/// Takes option elements, or a bare file name.
void TAV_102_SetParameter(IPluginInterfaceKx* driver, const StringBase& text, ToIntMsgKx* status);
/// Replaces a `method` element by its response.
void TAV_102_GetParameter(IPluginInterfaceKx* driver, StringBase& text, ToIntMsgKx* status);
void TAV_102_GetPluginDescription(IPluginInterfaceKx* driver, StringBase& shortName, StringBase& longName,
                                  ToIntMsgKx* status);
void TAV_102_GetPluginFullFilePath(IPluginInterfaceKx* driver, StringBase& path, ToIntMsgKx* status);
void TAV_102_DetermineSupportedFilterOp(IPluginInterfaceKx* driver, const uint32_t* code, uint32_t* answer,
                                        ToIntMsgKx* status);
void TAV_102_DetermineSupportedFunctions(IPluginInterfaceKx* driver, const uint32_t* code, uint32_t* answer,
                                         ToIntMsgKx* status);

/// Reads the file, once for each driver, and copies its application model into `model`, which the driver then holds.
void TAV_102_LoadModel(IPluginInterfaceKx* driver, IModelKx* model, void* unused, LoadMode mode, ToIntMsgKx* status);
void TAV_102_SaveModel(IPluginInterfaceKx* driver, IModelKx* model, void* unused, SaveMode mode, ToIntMsgKx* status);

// Every handle that these give out holds a reference for the host to release.
void TAV_102_CountInstances(IPluginInterfaceKx* driver, IEntityKx* entity, void* unused, uint32_t* count,
                            ToIntMsgKx* status);
/// At most `count` handles, from the 0-based `start` on.
void TAV_102_GetInstance(IPluginInterfaceKx* driver, IEntityKx* entity, void* unused, uint32_t start, int32_t count,
                         uint32_t* startOut, ValueSequence* handles, ToIntMsgKx* status);
/// `values` may be null.
void TAV_102_CreateInstance(IPluginInterfaceKx* driver, IPluginInstanceKx** instance, void* unused, IEntityKx* entity,
                            IValuesRequestSource* values, ToIntMsgKx* status);
void TAV_102_DeleteInstance(IPluginInterfaceKx* driver, IPluginInstanceKx* instance, ToIntMsgKx* status);
void TAV_102_IsInstanceIdValid(IPluginInterfaceKx* driver, IPluginInstanceKx* instance, ToIntMsgKx* status);
/// A text that finds the instance again in a later run.
void TAV_102_GetPersistentInstanceKey(IPluginInterfaceKx* driver, IPluginInstanceKx* instance, StringBase& key,
                                      ToIntMsgKx* status);
void TAV_102_GetInstanceByPersistentInstanceKey(IPluginInterfaceKx* driver, const StringBase& key,
                                                IPluginInstanceKx** instance, ToIntMsgKx* status);

// Positions count from 1. Enumeration values travel as item names, references as handles.
void TAV_102_GetValues(IPluginInterfaceKx* driver, IPluginInstanceKx* instance, ValuesRequest* request,
                       ToIntMsgKx* status);
void TAV_102_SetValues(IPluginInterfaceKx* driver, IPluginInstanceKx* instance, ValuesRequest* request,
                       ToIntMsgKx* status);
/// Reads several attributes.
void TAV_102_MakeIntern(IPluginInterfaceKx* driver, IPluginInstanceKx* instance, int32_t count,
                        ValuesRequest* const* requests, ToIntMsgKx* status);
/// Writes several attributes, and ends each behind the values written.
void TAV_102_MakeExtern(IPluginInterfaceKx* driver, IPluginInstanceKx* instance, IValuesRequestSource* values,
                        ToIntMsgKx* status);
void TAV_102_CountValues(IPluginInterfaceKx* driver, IPluginInstanceKx* instance, IAttributeKx* attribute,
                         uint32_t* count, ToIntMsgKx* status);
void TAV_102_SetChannelLength(IPluginInterfaceKx* driver, IPluginInstanceKx* instance, IAttributeKx* attribute,
                              uint32_t length, ToIntMsgKx* status);
void TAV_102_InsertInChannel(IPluginInterfaceKx* driver, IPluginInstanceKx* instance, IAttributeKx* attribute,
                             uint32_t position, uint32_t count, ToIntMsgKx* status);
void TAV_102_DeleteInChannel(IPluginInterfaceKx* driver, IPluginInstanceKx* instance, IAttributeKx* attribute,
                             uint32_t position, uint32_t count, ToIntMsgKx* status);

// Hosts call these on every plugin; this one has nothing to do for them.
void TAV_102_Initialize(IPluginInterfaceKx* driver, ToIntMsgKx* status);
void TAV_102_SetDefaults(IPluginInterfaceKx* driver, ToIntMsgKx* status);
void TAV_102_Refresh(IPluginInterfaceKx* driver, ToIntMsgKx* status);
void TAV_102_SwitchLoggingOff(IPluginInterfaceKx* driver, ToIntMsgKx* status);
void TAV_102_SetLoggingParameters(IPluginInterfaceKx* driver, ToIntMsgKx* status);
}
#pragma GCC visibility pop

} // namespace Kestrix
