#pragma once

#include <functional>
#include <string>

namespace test {

/// The calls by which a file is stored: `Write` stands for write and pwrite, `Rename` for rename and renameat2. `Any`
/// is any one of these; `Every` is any file call at all, which adds the ones by which a file is looked at and named:
/// `Status` (stat, lstat, fstat), `Open`, `Read` (read, pread), `Link`, `Remove` (unlink) and `Permissions` (chmod,
/// fchmod).
enum class FileCall { Any, Write, Sync, Truncate, Close, Rename, Every, Status, Open, Read, Link, Remove, Permissions };

/// The error that a call fails with unless another is asked for: ENOSPC for a write, EIO for everything else.
inline constexpr int kUsualError = 0;

/// Whether the call that fails is the only one, or the first of all that follow, as on a disk that has broken.
enum class Lasting { Once, FromThenOn };

/// While it lives, the `ordinal`-th such call (from 1) fails with `error`, as on a full or broken disk.
///
/// The test program defines these functions of the C library itself, so the fault also reaches a library it loads.
/// Calls on descriptors count where they concern a regular file, writes, syncs, truncations and closes only where it
/// is open for writing; the standard streams never count.
class FileFault {
public:
    FileFault(FileCall call, int ordinal, int error = kUsualError, Lasting lasting = Lasting::Once);
    /// Two faults of a disk that fails again: the `ordinal`-th call and the `laterOrdinal`-th, counted alike.
    FileFault(FileCall call, int ordinal, int laterOrdinal, int error);
    FileFault(const FileFault&) = delete;
    FileFault& operator=(const FileFault&) = delete;
    ~FileFault();

    /// Whether the call was reached; with two faults, the later one.
    bool struck() const;
};

/// The path of the file that the latest fault struck; of a rename or a link, its target.
const std::string& LastStruckFile();

/// Runs `operation` with the first call failing, then the second, and so on, and `afterFault` after each such run,
/// with the fault lifted. Ends with the first run that no fault strikes, and answers the number of faults.
int ForEachFileFault(FileCall call, const std::function<void()>& operation, const std::function<void()>& afterFault,
                     int error = kUsualError);

/// The same for every pair of faults: the first call failing together with each later one in turn, then the second
/// with each after it, and so on. Answers the number of runs that both faults struck.
int ForEachPairOfFileFaults(FileCall call, const std::function<void()>& operation,
                            const std::function<void()>& afterFaults, int error = kUsualError);

} // namespace test
