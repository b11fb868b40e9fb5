#pragma once

#include "util/parse/ParseLog.h"

#include <chrono>

namespace Kestrix::atf {

/// The log of one read, and whether it met errors. Without a file it only notes that.
class ReadLog : public ov::util::parse::ParseLog {
public:
    /// A fault that the read survives.
    void Error(std::string_view text);
    /// The same, in the words of another format's reader, whose log cuts no long name short.
    void ErrorInFull(std::string_view text);
    bool HasErrors() const { return hasErrors_; }

    void StartClock() { start_ = std::chrono::steady_clock::now(); }
    void LogElapsedTime(std::string_view label);

private:
    bool hasErrors_ = false;
    std::chrono::steady_clock::time_point start_;
};

} // namespace Kestrix::atf
