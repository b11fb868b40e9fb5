#include "platform/FileFormat.h"

#include "platform/Unicode.h"

#include <algorithm>

namespace ov::platform {
namespace {

constexpr struct {
    PathView extension;
    FileFormat format;
} kFormats[] = {
    {u".atf", FileFormat::Atf},     {u".atm", FileFormat::Atf},  {u".atfx", FileFormat::Atfx},
    {u".xatf", FileFormat::Atfx},   {u".stp", FileFormat::Step}, {u".tsf", FileFormat::Step},
    {u".exp", FileFormat::Express},
};

} // namespace

FileFormat FormatOfExtension(PathView extension)
{
    for (const auto& known : kFormats)
        if (std::ranges::equal(extension, known.extension, {}, FoldCase, FoldCase))
            return known.format;
    return FileFormat::Unknown;
}

} // namespace ov::platform
