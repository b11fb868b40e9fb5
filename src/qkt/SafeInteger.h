#pragma once

#include "qkt/Exception.h"

#include <concepts>
#include <utility>

namespace ov::qkt {

/// Converts between integer types; a value that does not fit throws `OutOfRange`.
template <std::integral To, std::integral From>
constexpr To NumericCast(From value)
{
    if (!std::in_range<To>(value))
        Throw(exception::OutOfRange());
    return static_cast<To>(value);
}

/// An unsigned 32-bit number whose arithmetic is exact or throws `OutOfRange`.
class SafeInteger {
public:
    constexpr explicit SafeInteger(uint32_t value = 0) noexcept : value_(value) {}
    constexpr uint32_t value() const noexcept { return value_; }

    static constexpr uint32_t Add(uint32_t value, uint32_t addend)
    {
        return NumericCast<uint32_t>(uint64_t{value} + addend);
    }
    static constexpr uint32_t Multiply(uint32_t value, uint32_t factor)
    {
        return NumericCast<uint32_t>(uint64_t{value} * factor);
    }
    static constexpr uint32_t Double(uint32_t value) { return Multiply(value, 2); }

    constexpr SafeInteger& AddInPlace(uint32_t addend) { return *this = SafeInteger(Add(value_, addend)); }
    constexpr SafeInteger& MultiplyInPlace(uint32_t factor) { return *this = SafeInteger(Multiply(value_, factor)); }
    constexpr SafeInteger& DoubleInPlace() { return MultiplyInPlace(2); }

    // These answer false on overflow and then leave `value` as it was. They serve 64-bit values too.
    template <std::unsigned_integral T>
    [[nodiscard]] static constexpr bool TryAdd(T& value, std::type_identity_t<T> addend) noexcept
    {
        T sum{};
        if (__builtin_add_overflow(value, addend, &sum))
            return false;
        value = sum;
        return true;
    }
    template <std::unsigned_integral T>
    [[nodiscard]] static constexpr bool TryMultiply(T& value, std::type_identity_t<T> factor) noexcept
    {
        T product{};
        if (__builtin_mul_overflow(value, factor, &product))
            return false;
        value = product;
        return true;
    }
    template <std::unsigned_integral T>
    [[nodiscard]] static constexpr bool TryDouble(T& value) noexcept
    {
        return TryMultiply(value, 2);
    }

private:
    uint32_t value_;
};

} // namespace ov::qkt
