// The fortified headers define some of the functions below inline.
#undef _FORTIFY_SOURCE

#include "support/FileFault.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <utility>

namespace test {
namespace {

// These variables hold the one fault in force: FileFault sets them, and the replaced C functions
// at the end read them through Strikes. They have no lock, and a second FileFault would overwrite
// the first, so set one at a time and run the operation on the same thread.
FileCall watchedCall = FileCall::Any;
int watchedError = kUsualError;
Lasting watchedLasting = Lasting::Once;
/// A lasting fault has struck.
bool broken = false;
/// How many more calls until the one that fails; 0 once it has, and while no fault is set.
int countdown = 0;
/// How many calls after the first fault the second one strikes; 0 for none.
int secondFaultAfter = 0;
// Outlives the fault: the destructor leaves it alone, so a test can still ask which file was hit.
std::string struckFile;

// Serves two ends: it says what `Any` covers, and which descriptor calls need a file open for
// writing.
bool Stores(FileCall call)
{
    return call == FileCall::Write || call == FileCall::Sync || call == FileCall::Truncate || call == FileCall::Close ||
           call == FileCall::Rename;
}

// With no fault set, countdown is 0 and broken is false, so calls pass without further checks.
// Under `Any` a read is not watched, under `Every` it is.
bool Watches(FileCall call)
{
    return (countdown > 0 || broken) &&
           (watchedCall == call || watchedCall == FileCall::Every || (watchedCall == FileCall::Any && Stores(call)));
}

/// The definition that ours hides: the sanitizer's, or else the C library's.
template <class Function>
Function* Next(const char* name)
{
    // RTLD_NEXT searches only the objects loaded after this one. A plain lookup could find our own
    // definition, which would then call itself.
    return reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
}

// Reads a status without counting it. Were Concerns to call our fstat, a watched `Status` would
// lead through Strikes back into Concerns without end.
int RealStatus(int descriptor, struct stat* status)
{
    // Looked up on the first call only; the replaced functions below do the same.
    static const auto next = Next<decltype(fstat)>("fstat");
    return next(descriptor, status);
}

/// A regular file, and for the calls that store, one that is open for writing.
bool Concerns(FileCall call, int descriptor)
{
    struct stat status = {};
    // A descriptor that is not open fails the status call and so never counts. The access mode
    // matters only to storing calls, so reads count on files opened read-only.
    return descriptor > STDERR_FILENO && RealStatus(descriptor, &status) == 0 && S_ISREG(status.st_mode) &&
           (!Stores(call) || (fcntl(descriptor, F_GETFL) & O_ACCMODE) != O_RDONLY);
}

/// Counts the call down, and answers whether it fails.
bool CountsDown()
{
    // After a lasting fault the countdown rests at 0 and every watched call fails until the
    // FileFault is destroyed.
    if (broken)
        return true;
    // With ordinal 3 the counter goes 3, 2, 1, 0, and the third call is the one that fails.
    if (--countdown != 0)
        return false;
    broken = watchedLasting == Lasting::FromThenOn;
    // Arms the second fault, if there is one. For ordinals 2 and 5, secondFaultAfter is 3: call 2
    // fails, the countdown restarts at 3, calls 3 and 4 pass, and call 5 fails. With a single
    // fault it becomes 0, which ends the watching.
    countdown = std::exchange(secondFaultAfter, 0);
    return true;
}

bool Strikes(FileCall call, int descriptor)
{
    // CountsDown must come last because it changes the counter: a call that is not watched, or
    // does not concern a regular file, must not use up a turn.
    if (!Watches(call) || !Concerns(call, descriptor) || !CountsDown())
        return false;
    // Not through std::filesystem, whose calls would count as well.
    char path[PATH_MAX];
    // The link is read while the descriptor is still open. readlink adds no terminating zero, so
    // the length bounds the text; its -1 on failure becomes an empty path.
    const ssize_t length = readlink(("/proc/self/fd/" + std::to_string(descriptor)).c_str(), path, sizeof path);
    struckFile.assign(path, std::max<ssize_t>(length, 0));
    return true;
}

// Calls that take a path count whatever it names, even a folder or nothing at all, as no status is
// asked for.
bool Strikes(FileCall call, const char* path)
{
    if (!Watches(call) || !CountsDown())
        return false;
    // The path is kept as the caller wrote it, so it may be relative, unlike one found through a
    // descriptor.
    struckFile = path;
    return true;
}

// Sets errno last, after the system calls that Strikes makes, which may change it. With
// kUsualError a write gets ENOSPC and a sync EIO; an explicit error applies to all calls alike.
int Fail(FileCall call)
{
    errno = watchedError != kUsualError ? watchedError : call == FileCall::Write ? ENOSPC : EIO;
    return -1;
}

} // namespace

FileFault::FileFault(FileCall call, int ordinal, int error, Lasting lasting)
{
    watchedCall = call;
    watchedError = error;
    watchedLasting = lasting;
    // The ordinal must be at least 1: with 0 nothing would be watched, and struck() would be true
    // from the start.
    countdown = ordinal;
}

FileFault::FileFault(FileCall call, int ordinal, int laterOrdinal, int error) : FileFault(call, ordinal, error)
{
    // Stored as a distance, since the countdown restarts at the first fault. laterOrdinal must be
    // the greater: equal ordinals give 0, which means a single fault.
    secondFaultAfter = laterOrdinal - ordinal;
}

FileFault::~FileFault()
{
    countdown = 0;
    secondFaultAfter = 0;
    broken = false;
}

bool FileFault::struck() const
{
    // Between two faults the countdown is above 0, and before the first secondFaultAfter is too,
    // so this turns true only at the last one.
    return countdown == 0 && secondFaultAfter == 0;
}

const std::string& LastStruckFile()
{
    return struckFile;
}

int ForEachFileFault(FileCall call, const std::function<void()>& operation, const std::function<void()>& afterFault,
                     int error)
{
    // If a run without faults makes three watched calls, ordinals 1 to 3 strike, the fourth run is
    // not struck, and the answer is 3. The operation must start from the same state each time,
    // which afterFault can restore.
    for (int faults = 0;; ++faults) {
        {
            // The inner block ends the fault before afterFault runs, so file calls made there
            // succeed and are not counted.
            const FileFault fault(call, faults + 1, error);
            operation();
            if (!fault.struck())
                return faults;
        }
        afterFault();
    }
}

int ForEachPairOfFileFaults(FileCall call, const std::function<void()>& operation,
                            const std::function<void()>& afterFaults, int error)
{
    int runs = 0;
    // With three calls that are all made despite failures, the pairs (1,2), (1,3) and (2,3) strike
    // fully. The pairs (1,4), (2,4) and (3,4) strike once and end their inner loop, and (4,5) ends
    // the whole search with the answer 3.
    for (int first = 1;; ++first)
        for (int second = first + 1;; ++second) {
            bool bothStruck = false;
            {
                const FileFault faults(call, first, second, error);
                operation();
                // Not even the first was reached: there are no more calls to fail.
                if (secondFaultAfter > 0)
                    return runs;
                // Must be read inside the block, because the destructor clears the counters behind
                // it.
                bothStruck = faults.struck();
            }
            afterFaults();
            // The second ordinal lay past the last call, and a later one would too, so go on to
            // the next first ordinal. afterFaults has still run, as one fault did strike.
            if (!bothStruck)
                break;
            ++runs;
        }
}

} // namespace test

using test::Fail, test::FileCall, test::Next, test::Strikes;

// The linker exports these from the program because the C library defines the same names.
extern "C" {

[[gnu::visibility("default")]] ssize_t write(int descriptor, const void* data, size_t count)
{
    static const auto next = Next<decltype(write)>("write");
    // A struck write stores nothing: the real function is not called at all. The other
    // replacements work alike, except close.
    return Strikes(FileCall::Write, descriptor) ? Fail(FileCall::Write) : next(descriptor, data, count);
}

[[gnu::visibility("default")]] ssize_t pwrite(int descriptor, const void* data, size_t count, off_t offset)
{
    static const auto next = Next<decltype(pwrite)>("pwrite");
    return Strikes(FileCall::Write, descriptor) ? Fail(FileCall::Write) : next(descriptor, data, count, offset);
}

[[gnu::visibility("default")]] int fsync(int descriptor)
{
    static const auto next = Next<decltype(fsync)>("fsync");
    return Strikes(FileCall::Sync, descriptor) ? Fail(FileCall::Sync) : next(descriptor);
}

// The C library declares this function noexcept, and a redefinition must agree; write, fsync and
// close are declared without it.
[[gnu::visibility("default")]] int ftruncate(int descriptor, off_t size) noexcept
{
    static const auto next = Next<decltype(ftruncate)>("ftruncate");
    return Strikes(FileCall::Truncate, descriptor) ? Fail(FileCall::Truncate) : next(descriptor, size);
}

/// As in the kernel, the descriptor is closed even when the call fails.
[[gnu::visibility("default")]] int close(int descriptor)
{
    static const auto next = Next<decltype(close)>("close");
    // Asked before the real close, while the descriptor still leads to its path; Fail comes after
    // it, so that the real call cannot overwrite errno.
    const bool fails = Strikes(FileCall::Close, descriptor);
    const int result = next(descriptor);
    return fails ? Fail(FileCall::Close) : result;
}

[[gnu::visibility("default")]] int rename(const char* from, const char* to) noexcept
{
    static const auto next = Next<decltype(rename)>("rename");
    return Strikes(FileCall::Rename, to) ? Fail(FileCall::Rename) : next(from, to);
}

[[gnu::visibility("default")]] int renameat2(int fromFolder, const char* from, int toFolder, const char* to,
                                             unsigned flags) noexcept
{
    static const auto next = Next<decltype(renameat2)>("renameat2");
    // The target is recorded as given, without toFolder, to which a relative path refers.
    return Strikes(FileCall::Rename, to) ? Fail(FileCall::Rename) : next(fromFolder, from, toFolder, to, flags);
}

[[gnu::visibility("default")]] int stat(const char* path, struct stat* status) noexcept
{
    static const auto next = Next<decltype(stat)>("stat");
    return Strikes(FileCall::Status, path) ? Fail(FileCall::Status) : next(path, status);
}

[[gnu::visibility("default")]] int lstat(const char* path, struct stat* status) noexcept
{
    static const auto next = Next<decltype(lstat)>("lstat");
    return Strikes(FileCall::Status, path) ? Fail(FileCall::Status) : next(path, status);
}

[[gnu::visibility("default")]] int fstat(int descriptor, struct stat* status) noexcept
{
    return Strikes(FileCall::Status, descriptor) ? Fail(FileCall::Status) : test::RealStatus(descriptor, status);
}

/// A mode follows only where the flags create a file.
[[gnu::visibility("default")]] int open(const char* path, int flags, ...)
{
    static const auto next = Next<decltype(open)>("open");
    mode_t mode = 0;
    // O_TMPFILE contains the bits of O_DIRECTORY, so all its bits are compared; a test for any of
    // them would take a plain folder open for one. Reading an argument that was not passed is
    // undefined, hence the check.
    if ((flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE) {
        va_list arguments;
        va_start(arguments, flags);
        mode = va_arg(arguments, mode_t);
        va_end(arguments);
    }
    return Strikes(FileCall::Open, path) ? Fail(FileCall::Open) : next(path, flags, mode);
}

[[gnu::visibility("default")]] ssize_t read(int descriptor, void* buffer, size_t count)
{
    static const auto next = Next<decltype(read)>("read");
    return Strikes(FileCall::Read, descriptor) ? Fail(FileCall::Read) : next(descriptor, buffer, count);
}

[[gnu::visibility("default")]] ssize_t pread(int descriptor, void* buffer, size_t count, off_t offset)
{
    static const auto next = Next<decltype(pread)>("pread");
    return Strikes(FileCall::Read, descriptor) ? Fail(FileCall::Read) : next(descriptor, buffer, count, offset);
}

[[gnu::visibility("default")]] int link(const char* from, const char* to) noexcept
{
    static const auto next = Next<decltype(link)>("link");
    return Strikes(FileCall::Link, to) ? Fail(FileCall::Link) : next(from, to);
}

[[gnu::visibility("default")]] int unlink(const char* path) noexcept
{
    static const auto next = Next<decltype(unlink)>("unlink");
    return Strikes(FileCall::Remove, path) ? Fail(FileCall::Remove) : next(path);
}

[[gnu::visibility("default")]] int chmod(const char* path, mode_t mode) noexcept
{
    static const auto next = Next<decltype(chmod)>("chmod");
    return Strikes(FileCall::Permissions, path) ? Fail(FileCall::Permissions) : next(path, mode);
}

// Shares its count with chmod, but only descriptors of regular files take part.
[[gnu::visibility("default")]] int fchmod(int descriptor, mode_t mode) noexcept
{
    static const auto next = Next<decltype(fchmod)>("fchmod");
    return Strikes(FileCall::Permissions, descriptor) ? Fail(FileCall::Permissions) : next(descriptor, mode);
}

} // extern "C"
