#include "platform/FileSystem.h"

#include "platform/FileFormat.h"
#include "platform/Unicode.h"
#include "platform/Utf8.h"

#include <algorithm>
#include <cerrno>
#include <utility>

namespace ov::platform {
namespace {

/// Builds an absolute path one component at a time.
class PathWalk {
public:
    explicit PathWalk(Links links) : links_(links) {}

    std::u16string Resolve(PathView path)
    {
        if (HasDrive(path))
            return std::u16string(path);
        path_ = path;
        if (!StartsAtRoot(path))
            Walk(CurrentDirectory());
        Walk(path);
        if (walked_.empty() || (!path.empty() && IsSeparator(path.back())))
            walked_ += u'/';
        return walked_;
    }

private:
    /// The kernel's own limit.
    static constexpr int kMaxLinks = 40;

    static bool StartsAtRoot(PathView path) { return !path.empty() && IsSeparator(path.front()); }

    void Walk(PathView path)
    {
        if (StartsAtRoot(path))
            walked_.clear();
        for (size_t start = 0; start < path.size();) {
            const size_t end = std::min(path.find_first_of(kSeparators, start), path.size());
            Step(path.substr(start, end - start));
            start = end + 1;
        }
    }

    void Step(PathView name)
    {
        if (name.empty() || name == u".")
            return;
        // The system goes on from a link only into the folder that it leads to. Taking a `..` after one that leads
        // nowhere as text would name a file that no system call reaches.
        if (std::exchange(afterLink_, false) && !IsDirectory(walked_))
            throw SystemError(ENOENT, path_);
        if (name == u".." && !walked_.ends_with(u"/..") && !IsSymbolicLink(walked_)) {
            DropLast();
            return;
        }
        walked_.append(1, u'/').append(name);
        if (links_ == Links::Follow && IsSymbolicLink(walked_))
            FollowLink();
    }

    void FollowLink()
    {
        if (++linksFollowed_ > kMaxLinks)
            throw SystemError(ELOOP, path_);
        const std::u16string target = ReadSymbolicLink(walked_);
        DropLast();
        Walk(target);
        afterLink_ = true;
    }

    void DropLast()
    {
        if (!walked_.empty())
            walked_.resize(walked_.rfind(u'/'));
    }

    Links links_;
    PathView path_;
    int linksFollowed_ = 0;
    /// The last name was a link, and `walked_` is where it leads.
    bool afterLink_ = false;
    /// Without a final separator, so the root is the empty text.
    std::u16string walked_;
};

/// From the last `.` of the last name on; empty where that name has none.
PathView ExtensionOf(PathView path)
{
    const PathView name = path.substr(std::min(path.find_last_of(kSeparators) + 1, path.size()));
    const size_t dot = name.rfind(u'.');
    return dot == PathView::npos ? PathView() : name.substr(dot);
}

/// The same extension in any case, or two that choose one format, such as `.atfx` and `.xatf`.
bool AreOfOneKind(PathView first, PathView second)
{
    const PathView one = ExtensionOf(first);
    const PathView other = ExtensionOf(second);
    if (std::ranges::equal(one, other, {}, FoldCase, FoldCase))
        return true;
    const FileFormat format = FormatOfExtension(one);
    return format != FileFormat::Unknown && format == FormatOfExtension(other);
}

} // namespace

std::u16string FullPath(PathView path)
{
    return PathWalk(Links::Keep).Resolve(path);
}

std::u16string RealPath(PathView path)
{
    return PathWalk(Links::Follow).Resolve(path);
}

std::u16string DocumentPath(PathView path)
{
    std::u16string real = RealPath(path);
    if (!AreOfOneKind(path, real))
        throw SystemError(
            EINVAL,
            ToUtf8(u"'" + FullPath(path) + u"' is a link to a file of another extension, '" + real + u"'").c_str());
    return real;
}

bool IsBeneath(PathView path, PathView folder)
try {
    std::u16string prefix = RealPath(folder);
    if (!prefix.ends_with(u'/'))
        prefix += u'/';
    const std::u16string real = RealPath(path);
    return !HasDrive(path) && real.size() > prefix.size() && real.starts_with(prefix);
} catch (const SystemError& error) {
    // A path whose links lead nowhere or on without end is beneath nothing; any other failure leaves the question
    // open.
    if (error.number() != ELOOP && error.number() != ENOENT)
        throw;
    return false;
}

std::u16string CompanionPath(PathView document, PathView name)
{
    const std::u16string full = FullPath(document);
    const auto beside = [name](const std::u16string& file) {
        return FullPath(std::u16string(file, 0, file.rfind(u'/') + 1).append(name));
    };
    const std::u16string named = beside(full);
    try {
        const std::u16string real = beside(RealPath(full));
        if (real == named || StatusOf(real, Links::Keep) || !StatusOf(named, Links::Keep))
            return real;
    } catch (const SystemError&) {
        // Where the link leads cannot be looked at; the name's own folder is all there is to go by.
    }
    return named;
}

} // namespace ov::platform
