#pragma once

#include "instances/Channel.h"

#include <algorithm>

namespace Kestrix {

/// The channel of a single-valued attribute: one position, whatever size is asked for.
template <class T>
class ToChaOneKx final : public ToChaAbsKx<T> {
public:
    bool IsSequence() const override { return false; }
    int32_t GetSize() const override { return 1; }
    cErrCodeKx SetSize(int32_t size) override
    {
        defined_ = defined_ && size != 0;
        return cErrCodeKx::Ok;
    }
    void Reserve(int32_t) override {}

    bool IsDefined(int32_t position) const override { return position == 1 && defined_; }
    int32_t GetDefinedCount() const override { return defined_; }
    int32_t GetLastDefined() const override { return defined_; }
    void SetDefined(int32_t, bool defined) override { defined_ = defined; }
    void SetDefinedFrom(int32_t position, bool defined) override { defined_ = position <= 1 ? defined : defined_; }

    void Insert(int32_t, int32_t) override {}
    void Delete(int32_t, int32_t) override { defined_ = false; }

    cErrCodeKx SetValues(int32_t start, int32_t count, const T* values) override
    {
        if (start != 1 || count != 1)
            return cErrCodeKx::OutOfRange;
        value_ = *values;
        defined_ = true;
        return cErrCodeKx::Ok;
    }

    cErrCodeKx GetValues(int32_t start, int32_t count, T* values) const override
    {
        if (start != 1 || count != 1)
            return cErrCodeKx::OutOfRange;
        if (defined_)
            *values = value_;
        else if constexpr (std::is_pointer_v<T>)
            *values = nullptr;
        return cErrCodeKx::Ok;
    }

    void Purge([[maybe_unused]] std::span<ToInstKx* const> sorted) override
    {
        if constexpr (std::is_pointer_v<T>) {
            if (std::ranges::binary_search(sorted, value_)) {
                value_ = nullptr;
                defined_ = false;
            }
        }
    }

private:
    bool defined_ = false;
    T value_{};
};

} // namespace Kestrix
