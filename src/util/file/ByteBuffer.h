#pragma once

#include <cstdint>
#include <memory>

namespace ov::util::file {

/// A work buffer that can make do with less when memory is short.
class ByteBuffer {
public:
    /// With `retry`, a size that cannot be had is cut to an eighth until it can, so go by `size()`. Throws `Exception`
    /// when there is no memory.
    ByteBuffer(bool retry, uint32_t size, uint8_t fill = 0);

    uint32_t size() const noexcept { return size_; }
    /// Null for size 0.
    uint8_t* data() const noexcept { return data_.get(); }

private:
    uint32_t size_;
    std::unique_ptr<uint8_t[]> data_;
};

} // namespace ov::util::file
