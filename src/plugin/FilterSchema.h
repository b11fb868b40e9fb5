#pragma once

#include "model/Structure.h"

namespace PLUGIN {

inline constexpr ov::WideView kFilterSchemaName = u"FILTER11";

/// Adds the model in which hosts keep their queries: filters made of elements, each with an operand of some type.
/// An empty name means `kFilterSchemaName`. A name clash answers `OutOfMemory`, and what was built stays.
Kestrix::cErrCodeKx buildFilterSchema(ov::WideView name, Kestrix::ToStructureKx& store);

} // namespace PLUGIN
