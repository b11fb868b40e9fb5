// The fortified headers define some of the functions below inline.
#undef _FORTIFY_SOURCE

#include "support/FileFault.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

namespace test {
namespace {

FileCall watchedCall = FileCall::Any;
/// How many more calls until the one that fails; 0 once it has, and while no fault is set.
int countdown = 0;
std::string struckFile;

bool Watches(FileCall call)
{
    return countdown > 0 && (watchedCall == FileCall::Any || watchedCall == call);
}

bool IsBeingStored(int descriptor)
{
    struct stat status = {};
    return descriptor > STDERR_FILENO && fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) &&
           (fcntl(descriptor, F_GETFL) & O_ACCMODE) != O_RDONLY;
}

bool Strikes(FileCall call, int descriptor)
{
    if (!Watches(call) || !IsBeingStored(descriptor) || --countdown != 0)
        return false;
    struckFile = std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(descriptor));
    return true;
}

bool StrikesRename(const char* target)
{
    if (!Watches(FileCall::Rename) || --countdown != 0)
        return false;
    struckFile = target;
    return true;
}

int Fail(int error)
{
    errno = error;
    return -1;
}

/// The definition that ours hides: the sanitizer's, or else the C library's.
template <class Function>
Function* Next(const char* name)
{
    return reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
}

} // namespace

FileFault::FileFault(FileCall call, int ordinal)
{
    watchedCall = call;
    countdown = ordinal;
}

FileFault::~FileFault()
{
    countdown = 0;
}

bool FileFault::struck() const
{
    return countdown == 0;
}

const std::string& LastStruckFile()
{
    return struckFile;
}

int ForEachFileFault(FileCall call, const std::function<void()>& operation, const std::function<void()>& afterFault)
{
    for (int faults = 0;; ++faults) {
        {
            const FileFault fault(call, faults + 1);
            operation();
            if (!fault.struck())
                return faults;
        }
        afterFault();
    }
}

} // namespace test

using test::Fail, test::FileCall, test::Next, test::Strikes;

// The linker exports these from the program because the C library defines the same names.
extern "C" {

[[gnu::visibility("default")]] ssize_t write(int descriptor, const void* data, size_t count)
{
    static const auto next = Next<decltype(write)>("write");
    return Strikes(FileCall::Write, descriptor) ? Fail(ENOSPC) : next(descriptor, data, count);
}

[[gnu::visibility("default")]] ssize_t pwrite(int descriptor, const void* data, size_t count, off_t offset)
{
    static const auto next = Next<decltype(pwrite)>("pwrite");
    return Strikes(FileCall::Write, descriptor) ? Fail(ENOSPC) : next(descriptor, data, count, offset);
}

[[gnu::visibility("default")]] int fsync(int descriptor)
{
    static const auto next = Next<decltype(fsync)>("fsync");
    return Strikes(FileCall::Sync, descriptor) ? Fail(EIO) : next(descriptor);
}

[[gnu::visibility("default")]] int ftruncate(int descriptor, off_t size) noexcept
{
    static const auto next = Next<decltype(ftruncate)>("ftruncate");
    return Strikes(FileCall::Truncate, descriptor) ? Fail(EIO) : next(descriptor, size);
}

/// As in the kernel, the descriptor is closed even when the call fails.
[[gnu::visibility("default")]] int close(int descriptor)
{
    static const auto next = Next<decltype(close)>("close");
    const bool fails = Strikes(FileCall::Close, descriptor);
    const int result = next(descriptor);
    return fails ? Fail(EIO) : result;
}

[[gnu::visibility("default")]] int rename(const char* from, const char* to) noexcept
{
    static const auto next = Next<decltype(rename)>("rename");
    return test::StrikesRename(to) ? Fail(EIO) : next(from, to);
}

} // extern "C"
