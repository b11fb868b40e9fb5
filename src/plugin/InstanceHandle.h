#pragma once

#include "plugin/Vocabulary.h"
#include "plugin/hosttypes/PluginInstance.h"

namespace PLUGIN {

/// A new handle that holds a reference on the host's entity. Throws `InvalidObject` without one, or `OutOfMemory`.
IntrusivePtr<IPluginInstanceKx> CreatePluginInstance(int64_t id, IEntityKx* hostEntity);

} // namespace PLUGIN
