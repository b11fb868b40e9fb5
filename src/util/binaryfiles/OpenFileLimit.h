#pragma once

#include "util/file/IFileIO.h"

#include <vector>

namespace ov::util::file::bin {

/// Keeps only the most recently used of any number of files open. The others reopen themselves when needed.
class OpenFileLimit {
public:
    /// Call before every use of the file.
    void admit(IFileIO& file);

private:
    /// The most recent one last.
    std::vector<IntrusivePtr<IFileIO>> open_;
};

} // namespace ov::util::file::bin
