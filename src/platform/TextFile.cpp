/*
 * Reads files in one piece and writes them through a buffer. Text has LF line ends in memory and
 * CR LF in the file: ReadTextFile drops the CR of a pair and WriteText puts it back, while the
 * other functions pass bytes as they are.
 */
#include "platform/TextFile.h"

#include <cstring>

namespace ov::platform {
namespace {

constexpr size_t kBufferSize = size_t{256} << 10;
constexpr std::string_view kLineEnd = "\r\n";

} // namespace

std::string ReadWholeFile(PathView path)
{
    const File file(path);
    std::string content(file.Size(), '\0');
    // The file may have become shorter since its size was asked, so the string keeps what was
    // really read.
    content.resize(file.Read(content.data(), content.size()));
    return content;
}

std::string ReadTextFile(PathView path)
{
    std::string text = ReadWholeFile(path);
    size_t length = 0;
    for (size_t start = 0; start < text.size();) {
        const size_t end = std::min(text.find(kLineEnd, start), text.size());
        // Closes the gaps in place. For "a\r\nb" the first round copies "a" and goes on at the LF,
        // the second copies "\nb", and the length is 3.
        std::memmove(&text[length], &text[start], end - start);
        length += end - start;
        start = end + 1;
    }
    text.resize(length);
    return text;
}

BufferedWriter::BufferedWriter(FileHandle file) : file_(file)
{
    buffer_.reserve(kBufferSize);
}

void BufferedWriter::Write(std::string_view bytes)
{
    if (buffer_.size() + bytes.size() > kBufferSize)
        Flush();
    // A block of the full size or more finds the buffer empty, as the flush above ran if it held
    // anything; so the bytes keep their order.
    if (bytes.size() < kBufferSize) {
        buffer_ += bytes;
    } else {
        file_.Write(bytes.data(), bytes.size());
        flushed_ += bytes.size();
    }
}

void BufferedWriter::WriteText(std::string_view text)
{
    for (size_t end = text.find('\n'); end != std::string_view::npos; end = text.find('\n')) {
        Write(text.substr(0, end));
        Write(kLineEnd);
        text.remove_prefix(end + 1);
    }
    Write(text);
}

void BufferedWriter::Flush()
{
    file_.Write(buffer_.data(), buffer_.size());
    flushed_ += buffer_.size();
    buffer_.clear();
}

} // namespace ov::platform
