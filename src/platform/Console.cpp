/*
 * Writes bytes or UTF-16 text to the C streams, so the output keeps its order with other stdio
 * output of the process.
 */
#include "platform/Console.h"

#include "platform/Utf8.h"

#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace ov::platform {
namespace {

void WriteTo(std::FILE* stream, std::string_view bytes)
{
    // An empty view may hold a null pointer, which fwrite must not get.
    if (!bytes.empty())
        std::fwrite(bytes.data(), 1, bytes.size(), stream);
}

} // namespace

void WriteStandardOutput(std::string_view bytes)
{
    WriteTo(stdout, bytes);
}

void WriteStandardOutput(std::u16string_view text)
{
    WriteTo(stdout, ToUtf8(text));
}

void FlushStandardOutput()
{
    std::fflush(stdout);
}

File DivertStandardOutput()
{
    // Text still in the buffer would otherwise come out on standard error.
    FlushStandardOutput();
    // The File owns the duplicate and closes it if dup2 fails.
    File original = File::Adopt(::dup(STDOUT_FILENO));
    if (!original.IsOpen() || ::dup2(STDERR_FILENO, STDOUT_FILENO) < 0)
        throw SystemError(errno);
    return original;
}

void WriteStandardError(std::string_view bytes)
{
    WriteTo(stderr, bytes);
}

void WriteStandardError(std::u16string_view text)
{
    WriteTo(stderr, ToUtf8(text));
}

} // namespace ov::platform
