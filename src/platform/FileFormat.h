#pragma once

#include "platform/Path.h"

#include <cstdint>
#include <span>

namespace ov::platform {

/// The kinds of data file that the plugin reads and writes.
enum class FileFormat : uint32_t { Unknown = 0, Atfx = 1, Atf = 2, Express = 3, Step = 4 };

struct FormatExtension {
    PathView extension;
    FileFormat format;
};

/// Every extension that chooses a format, with a dot and in lower case, those of ATFX first.
std::span<const FormatExtension> FormatExtensions();

/// The format that an extension such as `.atfx` chooses, in any case; `Unknown` for any other.
FileFormat FormatOfExtension(PathView extension);

} // namespace ov::platform
