#pragma once

#include "plugin/hosttypes/ErrCode.h"

#include <string_view>

namespace tavhost {

/// A few words for a user who meets the code.
std::string_view MeaningOf(Kestrix::cErrCodeKx code);

} // namespace tavhost
