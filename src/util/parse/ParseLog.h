#pragma once

#include "platform/TextFile.h"
#include "util/parse/Parse.h"

#include <optional>

namespace ov::util::parse {

/// The log of one read, in 8-bit text. The read can do without it. While it is not open, and from the first error on,
/// text is dropped.
class ParseLog {
public:
    ParseLog() = default;
    ParseLog(const ParseLog&) = delete;
    ParseLog& operator=(const ParseLog&) = delete;
    ~ParseLog();

    /// Replaces an old file.
    void Open(platform::PathView path);
    void Write(std::string_view text);
    /// Writes a token or a message, cut to 127 bytes.
    void Trace(std::string_view text)
    {
        if (writer_)
            Write(text.substr(0, kMaxTrace));
    }
    /// Writes why the read cannot go on, and throws `ParseStopped`.
    [[noreturn]] void Stop(std::string_view reason);
    void WriteStatus(ParseResult result);

private:
    static constexpr size_t kMaxTrace = 127;

    platform::File file_;
    std::optional<platform::BufferedWriter> writer_;
};

} // namespace ov::util::parse
