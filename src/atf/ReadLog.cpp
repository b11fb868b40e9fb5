/*
 * Writes error texts, remembers that there was one, and logs the time passed since the clock was
 * started.
 */
#include "atf/ReadLog.h"

#include "qkt/Format.h"

namespace Kestrix::atf {

void ReadLog::Error(std::string_view text)
{
    Trace(text);
    hasErrors_ = true;
}

void ReadLog::ErrorInFull(std::string_view text)
{
    Write(text);
    hasErrors_ = true;
}

void ReadLog::LogElapsedTime(std::string_view label)
{
    // Cut to whole milliseconds, then to seven characters: 1.2345 s becomes 1.234000 and is logged
    // as 1.23400.
    const auto elapsed = std::chrono::floor<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start_);
    const double seconds = std::chrono::duration<double>(elapsed).count();
    Trace(ov::Format(" %.7s %.36s\n", ov::Format("%f", seconds).view(), label));
}

} // namespace Kestrix::atf
