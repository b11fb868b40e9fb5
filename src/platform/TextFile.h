#pragma once

#include "platform/File.h"

#include <string>
#include <string_view>

namespace ov::platform {

/// The whole file, byte for byte. Throws `SystemError`.
std::string ReadWholeFile(PathView path);

/// The whole file with every CR LF turned into LF.
std::string ReadTextFile(PathView path);

/// Gathers small writes into large ones at the file's position. Any operation may throw `SystemError`.
/// **The destructor does not flush**: an error there could not be reported.
class BufferedWriter {
public:
    /// The file must stay open as long as the writer is used.
    explicit BufferedWriter(FileHandle file);

    /// The bytes as they are.
    void Write(std::string_view bytes);
    void Write(const void* data, size_t count) { Write({static_cast<const char*>(data), count}); }
    /// Text, with every LF written as CR LF.
    void WriteText(std::string_view text);
    void Flush();

    /// How many bytes were written so far, flushed or not.
    uint64_t size() const noexcept { return flushed_ + buffer_.size(); }

private:
    FileHandle file_;
    std::string buffer_;
    uint64_t flushed_ = 0;
};

} // namespace ov::platform
