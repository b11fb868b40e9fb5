#pragma once

#include "platform/TextFile.h"

#include <optional>

namespace ov::platform {

/// A log in 8-bit text that its writer can do without. While it is not open, and from the first error on, text is
/// dropped.
class OptionalLog {
public:
    OptionalLog() = default;
    OptionalLog(const OptionalLog&) = delete;
    OptionalLog& operator=(const OptionalLog&) = delete;
    ~OptionalLog();

    /// Replaces an old file.
    void Open(PathView path);
    bool IsOpen() const { return writer_.has_value(); }
    void Write(std::string_view text);

private:
    File file_;
    std::optional<BufferedWriter> writer_;
};

} // namespace ov::platform
