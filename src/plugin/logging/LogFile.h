#pragma once

#include "platform/TextFile.h"
#include "qkt/StringBase.h"

#include <optional>

namespace Kestrix::Logging {

/// A UTF-16LE file that is opened for appending by the first write. Failures of the file system are ignored.
class LogFile {
public:
    explicit LogFile(ov::WideView path) : path_(path) {}
    ~LogFile() { Close(); }

    void Write(ov::WideView text);
    void Flush() noexcept;
    void Close() noexcept;
    void CloseAndDelete();
    /// Stays open when the path is the present one.
    void SetPath(ov::WideView path);
    ov::WideView path() const { return path_.view(); }

private:
    void Open();

    ov::StringBase path_;
    ov::platform::File file_;
    std::optional<ov::platform::BufferedWriter> writer_;
};

} // namespace Kestrix::Logging
