#pragma once

#include <functional>
#include <string>

namespace test {

/// The calls by which a file is stored. `Write` stands for write and pwrite.
enum class FileCall { Any, Write, Sync, Truncate, Close, Rename };

/// While it lives, the `ordinal`-th such call (from 1) fails once, as on a full or broken disk.
///
/// The test program defines these functions of the C library itself, so the fault also reaches a library it loads.
/// Counted are renames and calls on regular files that are open for writing, but never the standard streams.
class FileFault {
public:
    FileFault(FileCall call, int ordinal);
    FileFault(const FileFault&) = delete;
    FileFault& operator=(const FileFault&) = delete;
    ~FileFault();

    /// Whether the call was reached.
    bool struck() const;
};

/// The path of the file that the latest fault struck; of a rename, its target.
const std::string& LastStruckFile();

/// Runs `operation` with the first call failing, then the second, and so on, and `afterFault` after each such run,
/// with the fault lifted. Ends with the first run that no fault strikes, and answers the number of faults.
int ForEachFileFault(FileCall call, const std::function<void()>& operation, const std::function<void()>& afterFault);

} // namespace test
