#pragma once

#include "model/ModelCopy.h"
#include "plugin/logging/Log.h"

namespace PLUGIN {

/// Host and plugin exchange models on this base, whatever version a file names.
inline constexpr const char16_t* kBaseModelNamespace = u"ASAM";
inline constexpr const char16_t* kBaseModelVersion = u"29";

inline void SetAsamBaseModel(Kestrix::IModelKx& model)
{
    model.SetBaseModel(kBaseModelNamespace, kBaseModelVersion);
}

/// Warns in `log` of each inverse link that the copy leaves out.
inline Kestrix::SkippedLinks WarningIn(Kestrix::Logging::ILog& log)
{
    return [&log](const Kestrix::StringBase& why) { log.Warning() << why << u"\n"; };
}

inline void CopyModel(Kestrix::ToStructureKx& store, Kestrix::IModelKx& destination, Kestrix::Logging::ILog& log)
{
    ModelCopyFromStore(store, destination, kBaseModelNamespace, kBaseModelVersion, WarningIn(log));
}

inline void CopyModel(Kestrix::IModelKx& source, Kestrix::ToStructureKx& store, Kestrix::Logging::ILog& log)
{
    ModelCopyIntoStore(source, store, kBaseModelNamespace, kBaseModelVersion, WarningIn(log));
}

} // namespace PLUGIN
