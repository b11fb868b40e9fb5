/*
 * Finds the file format for an extension by a linear search through one constant table, which is
 * also handed out as it stands.
 */
#include "platform/FileFormat.h"

#include "platform/Unicode.h"

#include <algorithm>

namespace ov::platform {
namespace {

constexpr FormatExtension kFormats[] = {
    {u".atfx", FileFormat::Atfx},   {u".xatf", FileFormat::Atfx}, {u".atf", FileFormat::Atf},
    {u".atm", FileFormat::Atf},     {u".stp", FileFormat::Step},  {u".tsf", FileFormat::Step},
    {u".exp", FileFormat::Express},
};

} // namespace

std::span<const FormatExtension> FormatExtensions()
{
    return kFormats;
}

FileFormat FormatOfExtension(PathView extension)
{
    // Both sides are case-folded and the whole length must match, so ".ATF" finds ".atf" but not
    // ".atfx".
    for (const auto& known : kFormats)
        if (std::ranges::equal(extension, known.extension, {}, FoldCase, FoldCase))
            return known.format;
    return FileFormat::Unknown;
}

} // namespace ov::platform
