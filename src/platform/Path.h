#pragma once

#include <string>
#include <string_view>

/// The rules of path text. Files travel between Windows and Linux users, so both spellings are understood.
namespace ov::platform {

using PathView = std::u16string_view;

inline constexpr PathView kSeparators = u"/\\";

constexpr bool IsSeparator(char16_t character)
{
    return character == u'/' || character == u'\\';
}

/// One letter and a colon at the start. A colon anywhere else is part of a name.
bool HasDrive(PathView path);

/// Starts with `/`, with two backslashes, or with a drive and a separator.
bool IsAbsolute(PathView path);

/// The separator that continues the path: `\` after a drive or when the path uses no other, else `/`.
char16_t SeparatorOf(PathView path);

/// The path as a system call takes it. Throws `SystemError` for one that names nothing here: a drive path, or a
/// text with a NUL in it.
std::string ToNativePath(PathView path);

/// The inverse, for a path or name that came from the system. A backslash in it is no separator, so it is escaped
/// like an invalid byte (see `FromUtf8`).
std::u16string FromNativePath(std::string_view native);

} // namespace ov::platform
