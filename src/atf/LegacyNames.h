#pragma once

#include "plugin/hosttypes/Interface.h"

namespace Kestrix::atf {

enum class LegacyNames { BaseElement, Attribute, TestAttribute };

/// What a name of older files is called now; any other name stays.
StringBase TranslateLegacyName(WideView name, LegacyNames kind);

} // namespace Kestrix::atf
