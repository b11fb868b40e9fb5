/*
 * Constructs the plug-in once per process, on first use, for all callers.
 */
#pragma once

#include "host/DataFile.h"
#include "platform/Utf8.h"

namespace bench {

inline const tavhost::Plugin& BuiltPlugin()
{
    static const tavhost::Plugin plugin(ov::platform::FromUtf8(PLUGIN_PATH));
    return plugin;
}

} // namespace bench
