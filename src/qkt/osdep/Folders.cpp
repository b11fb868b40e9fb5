/*
 * Reads and changes the current folder, and finds names for temporary files. The current folder
 * belongs to the whole process, so changing it also affects how other threads resolve relative
 * paths.
 */
#include "qkt/osdep/Folders.h"

#include "platform/FileSystem.h"
#include "platform/Temporary.h"
#include "qkt/osdep/Failures.h"
#include "qkt/osdep/Path.h"

namespace ov::qkt::osdep {

StringBase GetCurrentDirectoryPath()
{
    return StringBase(FailingAs<WinError>(platform::CurrentDirectory));
}

StringBase SetCurrentDirectoryPath(WideView path)
{
    // Read before the change, so that a caller can pass it back later to restore the folder.
    StringBase previous = GetCurrentDirectoryPath();
    FailingAs<WinError>([&] { platform::SetCurrentDirectory(path); });
    return previous;
}

StringBase MakeAbsolutePath(WideView path)
{
    if (IsAbsolutePath(path))
        return path;
    // With /srv as the current folder, `.` gives /srv and ../x gives /srv/../x.
    return path == u"." ? GetCurrentDirectoryPath() : JoinPath(GetCurrentDirectoryPath(), path);
}

StringBase GetTempDirectoryPath()
{
    return StringBase(platform::TemporaryFolder());
}

StringBase MakeTempFileName(WideView prefix, WideView folder)
{
    if (prefix.empty())
        Throw(exception::InvalidArgument());
    StringBase place = folder.empty() ? GetTempDirectoryPath() : StringBase(folder);
    RequireAbsolute(place);
    if (!platform::IsDirectory(place))
        Throw(exception::NonexistentException());
    // Without the separator, /tmp and the prefix ab would give /tmpab, beside the folder instead
    // of in it.
    AppendBackslash(place);
    return StringBase(FailingAs<WinError>([&] { return platform::UnusedPath(place + prefix); }));
}

} // namespace ov::qkt::osdep
