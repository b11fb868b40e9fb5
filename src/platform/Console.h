#pragma once

#include "platform/File.h"

#include <string_view>

/// The process's standard streams, shared with the host's own output. Wide text goes out as UTF-8. Failures are
/// ignored.
namespace ov::platform {

void WriteStandardOutput(std::string_view bytes);
void WriteStandardOutput(std::u16string_view text);
void FlushStandardOutput();
/// Sends all further standard output to standard error, and answers where it went before. Throws `SystemError`.
File DivertStandardOutput();

void WriteStandardError(std::string_view bytes);
void WriteStandardError(std::u16string_view text);

/// Linux has no channel to a debugger, and the standard streams are the host's, so the text is dropped.
inline void WriteDebugOutput(std::u16string_view) {}

} // namespace ov::platform
