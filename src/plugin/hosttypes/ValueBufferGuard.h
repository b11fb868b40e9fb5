#pragma once

#include "plugin/hosttypes/ValueSequence.h"

namespace Kestrix {

/// Fills a sequence in place. Unless `Commit` is reached, the buffer is freed and the sequence left empty.
class ValueBufferGuard {
public:
    /// Throws `OutOfMemory` when the sequence gives no buffer, as it does for a count below 1.
    ValueBufferGuard(ValueSequence& target, DataTypeCode type, int32_t count)
        : buffer_(target.GetBuffer(type, count)), target_(target)
    {
        if (!buffer_)
            throw cErrCodeKx::OutOfMemory;
    }
    ValueBufferGuard(const ValueBufferGuard&) = delete;
    ValueBufferGuard& operator=(const ValueBufferGuard&) = delete;
    ~ValueBufferGuard()
    {
        if (buffer_)
            target_.FreeBuffer();
    }

    /// Throws `Failed` after `Commit`.
    template <class T = void>
    T* Buffer() const
    {
        if (!buffer_)
            throw cErrCodeKx::Failed;
        return static_cast<T*>(buffer_);
    }

    /// Keeps the first `count` elements. Throws `MissingObject` the second time.
    void Commit(int32_t count)
    {
        if (!std::exchange(buffer_, nullptr))
            throw cErrCodeKx::MissingObject;
        target_.ReleaseBuffer(count);
    }

private:
    void* buffer_;
    ValueSequence& target_;
};

} // namespace Kestrix
