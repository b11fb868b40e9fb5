#include "qkt/Fixed128.h"

#include "qkt/RealCompare.h"

#include <cmath>

namespace ov::qkt {
namespace {

using Bits = Fixed128::Bits;
constexpr int32_t kWidth = 128;
constexpr int32_t kFractionWidth = 64;

Fixed128 NegateIf(bool negate, Fixed128 value)
{
    return negate ? NegateInt128(value) : value;
}

/// To be read as unsigned, since the smallest value has no positive counterpart.
Fixed128 Magnitude(Fixed128 value)
{
    return NegateIf(value.IsNegative(), value);
}

Fixed128 EndOfRange(bool negative)
{
    return negative ? Fixed128::Min() : Fixed128::Max();
}

struct Product {
    Bits bits;
    bool wrapped;
};

Product MultiplyUnsigned(Fixed128 a, Fixed128 b)
{
    const Bits aHigh = static_cast<uint64_t>(a.integer);
    const Bits bHigh = static_cast<uint64_t>(b.integer);
    const Bits high = aHigh * bHigh;
    const Bits low = Bits{a.fraction} * b.fraction;
    const Bits lowRounded = (low >> kFractionWidth) + ((low >> (kFractionWidth - 1)) & 1);

    Product product{high << kFractionWidth, (high >> kFractionWidth) != 0};
    for (const Bits term : {aHigh * b.fraction, bHigh * a.fraction, lowRounded})
        product.wrapped |= __builtin_add_overflow(product.bits, term, &product.bits);
    return product;
}

/// Long division: the integer half at once, then one fraction bit a step.
Bits DivideUnsigned(Bits dividend, Bits divisor)
{
    if (divisor == 0)
        return dividend == 0 ? 0 : ~Bits{0};
    Bits quotient = dividend / divisor;
    Bits rest = dividend % divisor;
    for (int32_t step = 0; step < kFractionWidth; ++step) {
        const bool fits = rest >= divisor - rest;
        rest = 2 * rest - (fits ? divisor : 0);
        quotient = 2 * quotient + (fits ? 1 : 0);
    }
    return quotient;
}

} // namespace

Fixed128 ShiftInt128(Fixed128 value, int32_t count, bool isSigned)
{
    if (count < 0)
        return count <= -kWidth ? Fixed128{} : Fixed128::FromBits(value.bits() << -count);
    if (isSigned && value.IsNegative())
        return ~ShiftInt128(~value, count, false);
    return count >= kWidth ? Fixed128{} : Fixed128::FromBits(value.bits() >> count);
}

Fixed128 ShiftInt128Modulo(Fixed128 value, uint32_t count)
{
    return ShiftInt128(value, static_cast<int32_t>(count % kWidth), true);
}

Fixed128 DoubleToInt128(double value)
{
    const double magnitude = std::abs(value);
    if (!(magnitude < 0x1p63))
        return EndOfRange(std::signbit(value));
    const auto integer = static_cast<int64_t>(magnitude);
    const auto fraction = static_cast<uint64_t>((magnitude - static_cast<double>(integer)) * 0x1p64);
    return NegateIf(std::signbit(value), {fraction, integer});
}

Fixed128 Int128FromDoubles(double a, double b)
{
    const Fixed128 first = DoubleToInt128(a);
    const Fixed128 second = DoubleToInt128(b);
    const Fixed128 sum = first + second;
    const bool wrapped = first.IsNegative() == second.IsNegative() && sum.IsNegative() != first.IsNegative();
    return wrapped ? EndOfRange(first.IsNegative()) : sum;
}

double Fixed128ToDouble(Fixed128 value)
{
    // Stored reals depend on the order of these additions.
    const auto words = Magnitude(value).words();
    const double magnitude = words[3] * 0x1p-64 + words[2] * 0x1p-32 + words[1] + words[0] * 0x1p32;
    return value.IsNegative() ? -magnitude : magnitude;
}

double FractionToDoubleRaw(Fixed128 value)
{
    return Fixed128ToDouble({value.fraction, 0});
}

double Int128FractionToDouble(Fixed128 value)
{
    const double fraction = FractionToDoubleRaw(value);
    return IsClearlyBelowOne(fraction) ? fraction : 0.0;
}

Fixed128 Fixed128MultiplyUnsigned(Fixed128 a, Fixed128 b)
{
    return Fixed128::FromBits(MultiplyUnsigned(a, b).bits);
}

Fixed128 Fixed128Multiply(Fixed128 a, Fixed128 b)
{
    return NegateIf(a.IsNegative() != b.IsNegative(), Fixed128MultiplyUnsigned(Magnitude(a), Magnitude(b)));
}

bool Fixed128MultiplyOverflows(Fixed128 a, Fixed128 b)
{
    const Product product = MultiplyUnsigned(Magnitude(a), Magnitude(b));
    return product.wrapped || product.bits > EndOfRange(a.IsNegative() != b.IsNegative()).bits();
}

Fixed128 Fixed128DivideUnsigned(Fixed128 dividend, Fixed128 divisor, Fixed128* remainder)
{
    const Fixed128 quotient = Fixed128::FromBits(DivideUnsigned(dividend.bits(), divisor.bits()));
    if (remainder)
        *remainder = dividend - Fixed128MultiplyUnsigned(quotient, divisor);
    return quotient;
}

Fixed128 Fixed128Divide(Fixed128 dividend, Fixed128 divisor, Fixed128* remainder)
{
    const Fixed128 quotient = Fixed128DivideUnsigned(Magnitude(dividend), Magnitude(divisor), remainder);
    if (remainder)
        *remainder = NegateIf(dividend.IsNegative(), *remainder);
    if (divisor.IsZero() && !dividend.IsZero())
        return EndOfRange(dividend.IsNegative());
    return NegateIf(dividend.IsNegative() != divisor.IsNegative(), quotient);
}

} // namespace ov::qkt
