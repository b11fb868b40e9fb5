#pragma once

#include "model/ModelCopy.h"

namespace PLUGIN {

/// Host and plugin exchange models on this base, whatever version a file names.
inline constexpr const char16_t* kBaseModelNamespace = u"ASAM";
inline constexpr const char16_t* kBaseModelVersion = u"29";

inline void SetAsamBaseModel(Kestrix::IModelKx& model)
{
    model.SetBaseModel(kBaseModelNamespace, kBaseModelVersion);
}

inline void CopyModel(Kestrix::IModelKx& source, Kestrix::IModelKx& destination)
{
    ModelCopy(source, destination, kBaseModelNamespace, kBaseModelVersion);
}

} // namespace PLUGIN
