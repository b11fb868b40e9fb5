#pragma once

#include "plugin/hosttypes/ValueSequence.h"

namespace Kestrix {

/// Values under a name, with two numbers that only the host gives a meaning.
class NamedValues {
public:
    NamedValues() = default;
    NamedValues(StringBase name, int32_t first, int32_t second, DataTypeCode type = DataTypeCode::Unknown)
        : values_(type, 0, nullptr), first_(first), second_(second), name_(std::move(name))
    {}

    StringBase GetName() const { return name_; }
    int32_t GetFirst() const { return first_; }
    int32_t GetSecond() const { return second_; }
    ValueSequence& Values() { return values_; }
    const ValueSequence& Values() const { return values_; }

    void Swap(NamedValues& other) noexcept { std::swap(*this, other); }

private:
    ValueSequence values_;
    int32_t first_ = 0;
    int32_t second_ = 0;
    StringBase name_;
};

} // namespace Kestrix
