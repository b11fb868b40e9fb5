#include "platform/Console.h"

#include "platform/Utf8.h"

#include <cstdio>

namespace ov::platform {
namespace {

void WriteTo(std::FILE* stream, std::string_view bytes)
{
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

void WriteStandardError(std::string_view bytes)
{
    WriteTo(stderr, bytes);
}

void WriteStandardError(std::u16string_view text)
{
    WriteTo(stderr, ToUtf8(text));
}

} // namespace ov::platform
