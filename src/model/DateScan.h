#pragma once

#include "qkt/StringBase.h"

#include <array>
#include <cstdint>

namespace Kestrix {

/// Year, month, day, hour, minute, second, milli-, micro- and nanoseconds; the tenth field stays 0.
using ScannedDate = std::array<uint16_t, 10>;

/// Reads `24.12.2020 15:30:00.5` when the text holds a point, otherwise `20201224153000`. Stops at the first field that
/// is missing or no number, leaves the rest 0, and answers how many fields it read.
int32_t ScanDateFields(ov::WideView text, ScannedDate& fields);

} // namespace Kestrix
