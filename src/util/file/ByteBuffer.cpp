#include "util/file/ByteBuffer.h"

#include "util/file/Exception.h"

#include <algorithm>
#include <new>

namespace ov::util::file {

ByteBuffer::ByteBuffer(bool retry, uint32_t size, uint8_t fill) : size_(size)
{
    if (size_ == 0)
        return;
    for (;; size_ = std::max(size_ / 8, 1U)) {
        data_.reset(new (std::nothrow) uint8_t[size_]);
        if (data_)
            break;
        if (!retry || size_ == 1)
            throw Exception(ErrorCode::OutOfMemory, u"Unable to allocate memory for block mode operation!");
    }
    std::fill_n(data_.get(), size_, fill);
}

} // namespace ov::util::file
