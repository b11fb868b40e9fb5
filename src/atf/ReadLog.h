#pragma once

#include "platform/TextFile.h"

#include <chrono>
#include <optional>

namespace Kestrix::atf {

/// Ends the parse, which then counts as failed.
struct ParseStopped {};

/// The log of one read, and whether it met errors. Without a file it only notes that; a file that cannot be opened or
/// written is done without.
class ReadLog {
public:
    static constexpr size_t kMaxMessage = 127;

    ReadLog() = default;
    ReadLog(const ReadLog&) = delete;
    ReadLog& operator=(const ReadLog&) = delete;
    ~ReadLog();

    void Open(ov::platform::PathView path);

    /// Writes a text of any length.
    void Write(std::string_view text);
    /// Writes the first `kMaxMessage` bytes.
    void AtfLogMessage(std::string_view text)
    {
        if (writer_)
            Write(text.substr(0, kMaxMessage));
    }
    /// A fault that the read survives.
    void Error(std::string_view text);
    /// A fault that it does not: throws `ParseStopped`.
    [[noreturn]] void Stop(std::string_view text);
    bool HasErrors() const { return hasErrors_; }

    void StartClock() { start_ = std::chrono::steady_clock::now(); }
    void LogElapsedTime(std::string_view label);

private:
    ov::platform::File file_;
    std::optional<ov::platform::BufferedWriter> writer_;
    bool hasErrors_ = false;
    std::chrono::steady_clock::time_point start_;
};

} // namespace Kestrix::atf
