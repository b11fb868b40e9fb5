#pragma once

#include <string_view>

#define TAV_DATA_MODEL_URI(path) u"http://tav.example/DataModels/Tav" path

namespace Kestrix {

/// The namespace of the base model.
inline constexpr std::u16string_view kHostDataModelUri = TAV_DATA_MODEL_URI("/1_0");
/// The host's own application model for measurements.
inline constexpr std::u16string_view kHostQplDataModelUri = TAV_DATA_MODEL_URI("/QPL/1_0");

} // namespace Kestrix

#undef TAV_DATA_MODEL_URI
