#pragma once

#include "host/Plugin.h"
#include "host/Reports.h"

#include <cstdint>
#include <span>

/// The two scripts of tavwalk. Each writes a transcript to `out` that depends only on its input and on what the plugin
/// answers, so that two builds of the plugin can be compared line by line. Each answers the exit status: 0 when the
/// script ran to its end, whatever the plugin answered on the way.
namespace tavwalk {

/// Loads `file` with `options` ("name=value"), then makes `steps` calls chosen by `seed` through the exports.
int RunWalk(const tavhost::Plugin& plugin, ov::WideView file, std::span<const ov::StringBase> options, uint64_t seed,
            uint32_t steps, const tavhost::Output& out);

/// Runs the file operations of `script`, one a line.
int RunFileScript(const tavhost::Plugin& plugin, ov::WideView script, const tavhost::Output& out);

} // namespace tavwalk
