#pragma once

#include "model/StepFormat.h"

namespace Kestrix::step {

/// What a store is made with to read and write schemas and physical files. It has no state, and lives for ever.
const IStepFormat& StoreFormat();

} // namespace Kestrix::step
