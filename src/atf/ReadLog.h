#pragma once

#include "platform/OptionalLog.h"

#include <chrono>

namespace Kestrix::atf {

/// Ends the parse, which then counts as failed.
struct ParseStopped {};

/// The log of one read, and whether it met errors. Without a file it only notes that.
class ReadLog : public ov::platform::OptionalLog {
public:
    static constexpr size_t kMaxMessage = 127;

    /// Writes the first `kMaxMessage` bytes.
    void AtfLogMessage(std::string_view text)
    {
        if (IsOpen())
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
    bool hasErrors_ = false;
    std::chrono::steady_clock::time_point start_;
};

} // namespace Kestrix::atf
