#pragma once

/// The interfaces of an application model. Host and plugin each keep a model of their own and see the other's
/// through these alone.
///
/// Positions count from 0. A `Get...` throws a bare `cErrCodeKx` where its `Find...` answers null. Objects are handed
/// out without a reference added. Names are *reported* names, which are aliases where the model's name maps hold one,
/// unless an operation speaks of *internal* names. Changing a read-only model throws `ModelChangeRefused`.

#include "plugin/hosttypes/AttributeInterface.h"
#include "plugin/hosttypes/EntityInterface.h"
#include "plugin/hosttypes/EnumInterface.h"
#include "plugin/hosttypes/ModelInterface.h"
