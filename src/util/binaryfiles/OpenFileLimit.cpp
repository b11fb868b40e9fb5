#include "util/binaryfiles/OpenFileLimit.h"

#include <algorithm>

namespace ov::util::file::bin {
namespace {

/// The process's descriptors belong to the host, so we stay far below any limit.
constexpr size_t kMaxOpenFiles = 16;

} // namespace

void OpenFileLimit::admit(IFileIO& file)
{
    const auto known = std::ranges::find(open_, &file, &IntrusivePtr<IFileIO>::get);
    if (known != open_.end()) {
        std::rotate(known, std::next(known), open_.end());
        return;
    }
    if (open_.size() == kMaxOpenFiles) {
        open_.front()->close();
        open_.erase(open_.begin());
    }
    open_.push_back(IntrusivePtr<IFileIO>::Share(&file));
}

} // namespace ov::util::file::bin
