#include "platform/Path.h"

#include "platform/SystemError.h"
#include "platform/Utf8.h"

#include <unicode/utf16.h>

#include <algorithm>
#include <cerrno>

namespace ov::platform {
namespace {

constexpr char16_t kBackslashInName = EscapeByte('\\');

} // namespace

bool HasDrive(PathView path)
{
    return path.size() >= 2 && path[1] == u':' &&
           ((path[0] >= u'A' && path[0] <= u'Z') || (path[0] >= u'a' && path[0] <= u'z'));
}

bool IsAbsolute(PathView path)
{
    if (HasDrive(path))
        return path.size() > 2 && IsSeparator(path[2]);
    return path.starts_with(u'/') || path.starts_with(u"\\\\");
}

char16_t SeparatorOf(PathView path)
{
    const bool onlyBackslashes = path.find(u'\\') != PathView::npos && path.find(u'/') == PathView::npos;
    return HasDrive(path) || onlyBackslashes ? u'\\' : u'/';
}

std::string ToNativePath(PathView path)
{
    if (HasDrive(path))
        throw SystemError(ENOENT);
    if (path.find(u'\0') != PathView::npos)
        throw SystemError(EINVAL);

    std::u16string text(path);
    char16_t previous = 0;
    for (char16_t& unit : text) {
        if (unit == u'\\')
            unit = u'/';
        else if (unit == kBackslashInName && !U16_IS_LEAD(previous))
            unit = u'\\';
        previous = unit;
    }
    return ToUtf8(text);
}

std::u16string FromNativePath(std::string_view native)
{
    std::u16string path = FromUtf8(native);
    std::ranges::replace(path, u'\\', kBackslashInName);
    return path;
}

} // namespace ov::platform
