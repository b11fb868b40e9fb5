/*
 * Checks the path of a file call before the real function sees it. RaiseFence sets the folder for
 * the calling thread; each `__wrap_` function that takes a path then asks MayRead or MayChange,
 * and either passes the call on to its `__real_` counterpart or returns -1 with errno set.
 */
#include "fuzz/support/Fence.h"

#include <fcntl.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace fuzz {
namespace {

// libFuzzer's own threads stay outside.
thread_local std::string_view fenced;
// Matters only while `fenced` is set, so LowerFence can leave it as it is.
thread_local bool changeAborts = false;

/// The text decides, since an input has no way to make a symbolic link.
bool MayRead(const char* path)
{
    // An empty folder means that the fence is down.
    if (fenced.empty())
        return true;
    // With the folder "/tmp/w", "/tmp/w/../x" becomes "/tmp/x/" and is refused. The added slash
    // lets the folder itself pass, and the test for a slash right after the prefix refuses
    // "/tmp/work". The folder must therefore be given without a trailing slash.
    const std::string normal = std::filesystem::path(path).lexically_normal().native() + '/';
    if (normal.starts_with(fenced) && normal[fenced.size()] == '/')
        return true;
    errno = EACCES;
    return false;
}

bool MayChange(const char* path)
{
    if (MayRead(path))
        return true;
    if (changeAborts) {
        std::fprintf(stderr, "The input made the plugin change a file outside its folder: %s\n", path);
        std::abort();
    }
    return false;
}

} // namespace

void RaiseFence(std::string_view folder, bool abortOnChange)
{
    fenced = folder;
    changeAborts = abortOnChange;
}

void LowerFence()
{
    fenced = {};
}

extern "C" {

// With `--wrap` the linker binds these names to the original functions. C linkage keeps the names
// unmangled, as it needs them.
int __real_open(const char* path, int flags, ...);
int __real_unlink(const char* path);
int __real_rename(const char* from, const char* to);
int __real_link(const char* from, const char* to);
int __real_symlink(const char* target, const char* path);
int __real_chmod(const char* path, mode_t mode);
int __real_mkdir(const char* path, mode_t mode);
int __real_rmdir(const char* path);

int __wrap_open(const char* path, int flags, mode_t mode)
{
    // O_RDONLY has no bit of its own. O_CREAT and O_TRUNC count as changes even without write
    // access, since they can make or empty a file.
    const bool changes = (flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC)) != 0;
    return (changes ? MayChange(path) : MayRead(path)) ? __real_open(path, flags, mode) : -1;
}

int __wrap_unlink(const char* path)
{
    return MayChange(path) ? __real_unlink(path) : -1;
}

int __wrap_rename(const char* from, const char* to)
{
    return MayChange(from) && MayChange(to) ? __real_rename(from, to) : -1;
}

int __wrap_link(const char* from, const char* to)
{
    return MayChange(from) && MayChange(to) ? __real_link(from, to) : -1;
}

int __wrap_symlink(const char* target, const char* path)
{
    // The target is checked as well, because a link to a place outside would make the text of a
    // path misleading to MayRead.
    return MayChange(target) && MayChange(path) ? __real_symlink(target, path) : -1;
}

int __wrap_chmod(const char* path, mode_t mode)
{
    return MayChange(path) ? __real_chmod(path, mode) : -1;
}

int __wrap_mkdir(const char* path, mode_t mode)
{
    return MayChange(path) ? __real_mkdir(path, mode) : -1;
}

int __wrap_rmdir(const char* path)
{
    return MayChange(path) ? __real_rmdir(path) : -1;
}

/// Waiting for the disk would take most of a run's time.
int __wrap_fsync(int)
{
    return 0;
}
}

} // namespace fuzz
