/*
 * Loads a library and turns its exports into function pointer members that are called like
 * methods. All of them are looked up while the object is built, so a missing one makes
 * construction fail instead of a later call.
 */
#pragma once

#include "platform/Module.h"
#include "plugin/hosttypes/Exports.h"

namespace tavhost {

/// The plugin's library, loaded and initialised, with its exports under their bare names.
class Plugin {
    // The cast checks nothing; the type is right because the macro takes it from the declaration
    // of the same export.
    template <class Function>
    Function* Find(const char* name) const
    {
        return reinterpret_cast<Function*>(RequireSymbol(name));
    }
    void* RequireSymbol(const char* name) const;

    // Must stay above the exports: members are initialised in the order of declaration, and each
    // lookup needs the loaded library.
    ov::platform::Module library_;
    ov::StringBase folder_;

public:
    /// Throws `SystemError` when the library cannot be loaded, and the status when it does not start.
    explicit Plugin(ov::WideView path);

    const ov::StringBase& folder() const { return folder_; }

// TAV_EXPORT(LoadModel) declares a member LoadModel with the type of Kestrix::TAV_102_LoadModel,
// filled from the symbol "TAV_102_LoadModel".
#define TAV_EXPORT(name)                                                                                               \
    decltype(Kestrix::TAV_102_##name)* const name = Find<decltype(Kestrix::TAV_102_##name)>("TAV_102_" #name)
    TAV_EXPORT(DriverInit);
    TAV_EXPORT(CreateDriverObject);
    TAV_EXPORT(DeleteDriverObject);
    TAV_EXPORT(QueryInterface);
    TAV_EXPORT(SetParameter);
    TAV_EXPORT(GetParameter);
    TAV_EXPORT(GetPluginDescription);
    TAV_EXPORT(GetPluginFullFilePath);
    TAV_EXPORT(DetermineSupportedFilterOp);
    TAV_EXPORT(DetermineSupportedFunctions);
    TAV_EXPORT(LoadModel);
    TAV_EXPORT(SaveModel);
    TAV_EXPORT(CountInstances);
    TAV_EXPORT(GetInstance);
    TAV_EXPORT(CreateInstance);
    TAV_EXPORT(DeleteInstance);
    TAV_EXPORT(IsInstanceIdValid);
    TAV_EXPORT(GetPersistentInstanceKey);
    TAV_EXPORT(GetInstanceByPersistentInstanceKey);
    TAV_EXPORT(GetValues);
    TAV_EXPORT(SetValues);
    TAV_EXPORT(MakeIntern);
    TAV_EXPORT(MakeExtern);
    TAV_EXPORT(CountValues);
    TAV_EXPORT(SetChannelLength);
    TAV_EXPORT(InsertInChannel);
    TAV_EXPORT(DeleteInChannel);
    TAV_EXPORT(Initialize);
    TAV_EXPORT(SetDefaults);
    TAV_EXPORT(Refresh);
    TAV_EXPORT(SwitchLoggingOff);
    TAV_EXPORT(SetLoggingParameters);
#undef TAV_EXPORT
};

} // namespace tavhost
