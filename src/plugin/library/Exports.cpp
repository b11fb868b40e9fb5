#include "plugin/hosttypes/Exports.h"

#include "plugin/Driver.h"
#include "plugin/IFileImp.h"
#include "plugin/hosttypes/HostAllocator.h"
#include "util/xml/XercesShare.h"

namespace Kestrix {
namespace {

/// Given back when the library is unloaded.
ov::util::xml::XercesShare xerces;

/// The last line of defence: runs `action(status)` with a status that exists, and lets nothing escape.
template <class Action>
void Guarded(ToIntMsgKx* status, Action action) noexcept
{
    ToIntMsgKx unwanted;
    ToIntMsgKx& result = status ? *status : unwanted;
    try {
        action(result);
    } catch (cErrCodeKx code) {
        result = code;
    } catch (const std::bad_alloc&) {
        result = cErrCodeKx::OutOfMemory;
    } catch (...) {
        result = cErrCodeKx::Failed;
    }
}

template <class Action>
void WithDriver(const IPluginInterfaceKx* driver, ToIntMsgKx* status, Action action) noexcept
{
    Guarded(status, [&](ToIntMsgKx& result) {
        PLUGIN::Require(driver);
        action(result);
    });
}

template <class Operation, class... Arguments>
void Forward(IPluginInterfaceKx* driver, Operation operation, ToIntMsgKx* status, Arguments&... arguments) noexcept
{
    WithDriver(driver, status, [&](ToIntMsgKx& result) { (driver->*operation)(arguments..., result); });
}

void Determine(IPluginInterfaceKx* driver, bool (IPluginInterfaceKx::*question)(uint32_t), ToIntMsgKx* status,
               const uint32_t* code, uint32_t* answer) noexcept
{
    WithDriver(driver, status, [&](ToIntMsgKx& result) {
        PLUGIN::Require(answer) = (driver->*question)(PLUGIN::Require(code));
        result = cErrCodeKx::Ok;
    });
}

cErrCodeKx Start(void* const* module)
{
    if (const cErrCodeKx code = registerHostAllocator(module ? *module : nullptr); Failed(code))
        return code;
    return xerces.Acquire() ? cErrCodeKx::Ok : cErrCodeKx::Failed;
}

} // namespace

void TAV_102_DriverInit(void* const* module, InitMode mode, ToIntMsgKx* status)
{
    Guarded(status, [&](ToIntMsgKx& result) {
        if (mode == InitMode::Start)
            result = Start(module);
        else
            result = mode == InitMode::Finish ? cErrCodeKx::Ok : cErrCodeKx::UnknownCode;
    });
}

void TAV_102_CreateDriverObject(IPluginInterfaceKx** driver, ToIntMsgKx* status)
{
    Guarded(status, [&](const ToIntMsgKx& result) {
        PLUGIN::Require(driver) = nullptr;
        if (result == cErrCodeKx::Ok)
            *driver = new PLUGIN::ToDriver;
    });
}

void TAV_102_DeleteDriverObject(IPluginInterfaceKx* driver)
{
    delete driver;
}

void TAV_102_QueryInterface(void*, const InterfaceId& id, void** object, ToIntMsgKx* status)
{
    Guarded(status, [&](ToIntMsgKx& result) {
        plugin::IFile* file = object && id == plugin::IFile::kId ? new (std::nothrow) ATFX::IFileImp : nullptr;
        PLUGIN::Require(object) = file;
        result = file ? cErrCodeKx::Ok : cErrCodeKx::MissingObject;
    });
}

void TAV_102_Initialize(IPluginInterfaceKx* driver, ToIntMsgKx* status)
{
    Forward(driver, &IPluginInterfaceKx::Initialize, status);
}

void TAV_102_SetParameter(IPluginInterfaceKx* driver, const StringBase& text, ToIntMsgKx* status)
{
    Forward(driver, &IPluginInterfaceKx::SetParameter, status, text);
}

void TAV_102_GetParameter(IPluginInterfaceKx* driver, StringBase& text, ToIntMsgKx* status)
{
    Forward(driver, &IPluginInterfaceKx::GetParameter, status, text);
}

void TAV_102_LoadModel(IPluginInterfaceKx* driver, IModelKx* model, void*, LoadMode mode, ToIntMsgKx* status)
{
    Forward(driver, &IPluginInterfaceKx::LoadModel, status, model, mode);
}

void TAV_102_SaveModel(IPluginInterfaceKx* driver, IModelKx* model, void*, SaveMode mode, ToIntMsgKx* status)
{
    Forward(driver, &IPluginInterfaceKx::SaveModel, status, model, mode);
}

void TAV_102_DetermineSupportedFilterOp(IPluginInterfaceKx* driver, const uint32_t* code, uint32_t* answer,
                                        ToIntMsgKx* status)
{
    Determine(driver, &IPluginInterfaceKx::DetermineSupportedFilterOp, status, code, answer);
}

void TAV_102_DetermineSupportedFunctions(IPluginInterfaceKx* driver, const uint32_t* code, uint32_t* answer,
                                         ToIntMsgKx* status)
{
    Determine(driver, &IPluginInterfaceKx::DetermineSupportedFunctions, status, code, answer);
}

void TAV_102_SetDefaults(IPluginInterfaceKx* driver, ToIntMsgKx* status)
{
    Forward(driver, &IPluginInterfaceKx::SetDefaults, status);
}

void TAV_102_CountInstances(IPluginInterfaceKx* driver, IEntityKx* entity, void*, uint32_t* count, ToIntMsgKx* status)
{
    Forward(driver, &IPluginInterfaceKx::CountInstances, status, entity, count);
}

void TAV_102_GetInstance(IPluginInterfaceKx* driver, IEntityKx* entity, void*, uint32_t start, int32_t count,
                         uint32_t* startOut, ValueSequence* handles, ToIntMsgKx* status)
{
    Forward(driver, &IPluginInterfaceKx::GetInstance, status, entity, start, count, startOut, handles);
}

void TAV_102_CreateInstance(IPluginInterfaceKx* driver, IPluginInstanceKx** instance, void*, IEntityKx* entity,
                            IValuesRequestSource* values, ToIntMsgKx* status)
{
    Forward(driver, &IPluginInterfaceKx::CreateInstance, status, instance, entity, values);
}

void TAV_102_MakeExtern(IPluginInterfaceKx* driver, IPluginInstanceKx* instance, IValuesRequestSource* values,
                        ToIntMsgKx* status)
{
    Forward(driver, &IPluginInterfaceKx::MakeExtern, status, instance, values);
}

void TAV_102_MakeIntern(IPluginInterfaceKx* driver, IPluginInstanceKx* instance, int32_t count,
                        ValuesRequest* const* requests, ToIntMsgKx* status)
{
    Forward(driver, &IPluginInterfaceKx::MakeIntern, status, instance, count, requests);
}

void TAV_102_DeleteInstance(IPluginInterfaceKx* driver, IPluginInstanceKx* instance, ToIntMsgKx* status)
{
    Forward(driver, &IPluginInterfaceKx::DeleteInstance, status, instance);
}

void TAV_102_IsInstanceIdValid(IPluginInterfaceKx* driver, IPluginInstanceKx* instance, ToIntMsgKx* status)
{
    WithDriver(driver, status, [&](ToIntMsgKx& result) {
        result = driver->IsInstanceIdValid(instance) ? cErrCodeKx::Ok : cErrCodeKx::InvalidInstance;
    });
}

void TAV_102_GetValues(IPluginInterfaceKx* driver, IPluginInstanceKx* instance, ValuesRequest* request,
                       ToIntMsgKx* status)
{
    Forward(driver, &IPluginInterfaceKx::GetValues, status, instance, request);
}

void TAV_102_SetValues(IPluginInterfaceKx* driver, IPluginInstanceKx* instance, ValuesRequest* request,
                       ToIntMsgKx* status)
{
    Forward(driver, &IPluginInterfaceKx::SetValues, status, instance, request);
}

void TAV_102_CountValues(IPluginInterfaceKx* driver, IPluginInstanceKx* instance, IAttributeKx* attribute,
                         uint32_t* count, ToIntMsgKx* status)
{
    Forward(driver, &IPluginInterfaceKx::CountValues, status, instance, attribute, count);
}

void TAV_102_SetChannelLength(IPluginInterfaceKx* driver, IPluginInstanceKx* instance, IAttributeKx* attribute,
                              uint32_t length, ToIntMsgKx* status)
{
    Forward(driver, &IPluginInterfaceKx::SetChannelLength, status, instance, attribute, length);
}

void TAV_102_InsertInChannel(IPluginInterfaceKx* driver, IPluginInstanceKx* instance, IAttributeKx* attribute,
                             uint32_t position, uint32_t count, ToIntMsgKx* status)
{
    Forward(driver, &IPluginInterfaceKx::InsertInChannel, status, instance, attribute, position, count);
}

void TAV_102_DeleteInChannel(IPluginInterfaceKx* driver, IPluginInstanceKx* instance, IAttributeKx* attribute,
                             uint32_t position, uint32_t count, ToIntMsgKx* status)
{
    Forward(driver, &IPluginInterfaceKx::DeleteInChannel, status, instance, attribute, position, count);
}

void TAV_102_Refresh(IPluginInterfaceKx* driver, ToIntMsgKx* status)
{
    Forward(driver, &IPluginInterfaceKx::Refresh, status);
}

void TAV_102_GetPersistentInstanceKey(IPluginInterfaceKx* driver, IPluginInstanceKx* instance, StringBase& key,
                                      ToIntMsgKx* status)
{
    Forward(driver, &IPluginInterfaceKx::GetPersistentInstanceKey, status, instance, key);
}

void TAV_102_GetInstanceByPersistentInstanceKey(IPluginInterfaceKx* driver, const StringBase& key,
                                                IPluginInstanceKx** instance, ToIntMsgKx* status)
{
    Forward(driver, &IPluginInterfaceKx::GetInstanceByPersistentInstanceKey, status, key, instance);
}

void TAV_102_SwitchLoggingOff(IPluginInterfaceKx* driver, ToIntMsgKx* status)
{
    Forward(driver, &IPluginInterfaceKx::SwitchLoggingOff, status);
}

void TAV_102_SetLoggingParameters(IPluginInterfaceKx* driver, ToIntMsgKx* status)
{
    Forward(driver, &IPluginInterfaceKx::SetLoggingParameters, status);
}

void TAV_102_GetPluginDescription(IPluginInterfaceKx* driver, StringBase& shortName, StringBase& longName,
                                  ToIntMsgKx* status)
{
    Forward(driver, &IPluginInterfaceKx::GetPluginDescription, status, shortName, longName);
}

void TAV_102_GetPluginFullFilePath(IPluginInterfaceKx* driver, StringBase& path, ToIntMsgKx* status)
{
    Forward(driver, &IPluginInterfaceKx::GetPluginFullFilePath, status, path);
}

} // namespace Kestrix
