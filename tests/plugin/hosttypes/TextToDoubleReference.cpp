#include "plugin/hosttypes/TextToDoubleReference.h"

#include "qkt/Ascii.h"

#include <bit>
#include <limits>

namespace Kestrix::reference {
namespace {

using Wide = unsigned __int128;

// Seventeen digits stay below 10^17 and so fit in 64 bits.
constexpr int kMaxDigits = 17;
// Bounds both the exponent read from text and the lowest scale. Even 17 nines times 10^-341 stay
// below 1e-324, less than half the smallest subnormal, and so round to 0.
constexpr int64_t kMaxExponentText = 340;
constexpr int64_t kMaxDecimalExponent = 308;
constexpr double kInfinity = std::numeric_limits<double>::infinity();

/// `significand * 2^(exponent - 64)`, with the top bit of the significand set.
struct Extended {
    // 10 is stored as 0xA000000000000000 with exponent 4, which is 0.625 * 2^4.
    uint64_t significand;
    int32_t exponent;
};

constexpr int32_t kStride = 28;

/// 10^1 to 10^27, exact.
constexpr Extended kSmallPowers[] = {
    {0xA000000000000000, 4},  {0xC800000000000000, 7},  {0xFA00000000000000, 10}, {0x9C40000000000000, 14},
    {0xC350000000000000, 17}, {0xF424000000000000, 20}, {0x9896800000000000, 24}, {0xBEBC200000000000, 27},
    {0xEE6B280000000000, 30}, {0x9502F90000000000, 34}, {0xBA43B74000000000, 37}, {0xE8D4A51000000000, 40},
    {0x9184E72A00000000, 44}, {0xB5E620F480000000, 47}, {0xE35FA931A0000000, 50}, {0x8E1BC9BF04000000, 54},
    {0xB1A2BC2EC5000000, 57}, {0xDE0B6B3A76400000, 60}, {0x8AC7230489E80000, 64}, {0xAD78EBC5AC620000, 67},
    {0xD8D726B7177A8000, 70}, {0x878678326EAC9000, 74}, {0xA968163F0A57B400, 77}, {0xD3C21BCECCEDA100, 80},
    {0x84595161401484A0, 84}, {0xA56FA5B99019A5C8, 87}, {0xCECB8F27F4200F3A, 90},
};
/// 10^27, 10^55 and so on to 10^307.
constexpr Extended kLargePowers[] = {
    {0xCECB8F27F4200F3A, 90},  {0xD0CF4B50CFE20766, 183}, {0xD2D80DB02AABD62C, 276},  {0xD4E5E2CDC1D1EA96, 369},
    {0xD6F8D7509292D603, 462}, {0xD910F7FF28069DA4, 555}, {0xDB2E51BFE9D0696A, 648},  {0xDD50F1996B947519, 741},
    {0xDF78E4B2BD342CF7, 834}, {0xE1A63853BBD26451, 927}, {0xE3D8F9E563A198E5, 1020},
};
/// 10^-28, 10^-56 and so on to 10^-364.
constexpr Extended kNegativePowers[] = {
    {0xFD87B5F28300CA0E, -93},   {0xFB158592BE068D2F, -186}, {0xF8A95FCF88747D94, -279},  {0xF64335BCF065D37D, -372},
    {0xF3E2F893DEC3F126, -465},  {0xF18899B1BC3F8CA2, -558}, {0xEF340A98172AACE5, -651},  {0xECE53CEC4A314EBE, -744},
    {0xEA9C227723EE8BCB, -837},  {0xE858AD248F5C22CA, -930}, {0xE61ACF033D1A45DF, -1023}, {0xE3E27A444D8D98B8, -1116},
    {0xE1AFA13AFBD14D6E, -1209},
};

/// Drops 1 to 64 low bits, rounding to nearest and ties to even.
Wide ShiftRounded(Wide value, int32_t count)
{
    // `count` must be at least 1 for this shift. With a count of 2, 6 (1.5) becomes 2 and 10 (2.5)
    // also becomes 2, the even neighbour.
    const Wide half = Wide{1} << (count - 1);
    const Wide dropped = value & (2 * half - 1);
    const Wide kept = value >> count;
    return kept + (dropped > half || (dropped == half && (kept & 1) != 0));
}

Extended Multiply(Extended a, Extended b)
{
    const Wide product = Wide{a.significand} * b.significand;
    // Two significands with their top bits set give a product of at least 2^126, so one shift at
    // most restores the top bit.
    const int32_t shift = product >> 127 ? 0 : 1;
    const Wide rounded = ShiftRounded(product << shift, 64);
    // A carry to 2^64 happens only after a shift of 1, since an unshifted product rounds to 2^64 -
    // 2 at most. The carry's extra one cancels the shift, hence the plain sum of exponents.
    if (rounded >> 64)
        return {uint64_t{1} << 63, a.exponent + b.exponent};
    return {static_cast<uint64_t>(rounded), a.exponent + b.exponent - shift};
}

// Takes powers from -340 to 308; outside them a row could leave its table. -5 becomes 10^-28 times
// 10^23, and 308 becomes 10^307 times 10^1.
Extended ScaleByPowerOfTen(Extended value, int32_t power)
{
    if (power < 0) {
        const int32_t row = (-power - 1) / kStride;
        value = Multiply(value, kNegativePowers[row]);
        power += (row + 1) * kStride;
    } else if (power >= kStride) {
        const int32_t row = (power + 1) / kStride - 1;
        value = Multiply(value, kLargePowers[row]);
        power -= (row + 1) * kStride - 1;
    }
    return power == 0 ? value : Multiply(value, kSmallPowers[power - 1]);
}

double ToDouble(Extended value)
{
    // The significand stands for a fraction in [0.5, 1), so the bias is one less than the 1023 of
    // a double.
    constexpr int32_t kBias = 1022;
    constexpr int32_t kSpareBits = 11;
    const int32_t biased = value.exponent + kBias;
    if (biased >= 2047)
        return kInfinity;
    // A normal double keeps 53 of the 64 bits. Below that range each further step down drops one
    // more bit, which yields subnormals; past 64 the value is under half the smallest one.
    const int32_t dropped = biased > 0 ? kSpareBits : kSpareBits + 1 - biased;
    if (dropped > 64)
        return 0.0;
    // The significand's leading bit adds one to the exponent field, and a rounding carry another.
    const uint64_t exponentField = biased > 0 ? static_cast<uint64_t>(biased - 1) << 52 : 0;
    // For 1.0 the field holds 1022 and the kept bits are 2^52, which together make 1023. A
    // rounding carry out of the largest finite exponent gives the bits of infinity.
    return std::bit_cast<double>(exponentField + static_cast<uint64_t>(ShiftRounded(value.significand, dropped)));
}

double ScaleInteger(uint64_t integer, int64_t exponent)
{
    // Zero must leave here, because shifting it by its 64 leading zeros would be undefined.
    if (integer == 0 || exponent < -kMaxExponentText)
        return 0.0;
    if (exponent > kMaxDecimalExponent)
        return kInfinity;
    const int32_t spare = std::countl_zero(integer);
    return ToDouble(ScaleByPowerOfTen({integer << spare, 64 - spare}, static_cast<int32_t>(exponent)));
}

/// Walks a text that ends at `end` or, without one, at its NUL.
template <class Char>
class NumberReader {
public:
    NumberReader(const Char* text, const Char* end) : next_(text), end_(end) {}

    double Read()
    {
        while (ov::qkt::IsAsciiSpace(Peek()))
            ++next_;
        // At most one sign is taken, so "+-1" has no digit next and reads as 0.
        const bool negative = !Take('+') && Take('-');
        // A sign without digits gives a positive 0, whereas "-0.0" goes on and keeps its sign.
        if (!ReadDigits())
            return 0.0;
        if (digits_ != 0)
            ReadExponent();
        const double magnitude = ScaleInteger(digits_, exponent_);
        return negative ? -magnitude : magnitude;
    }

private:
    // With a null `end_` a real text never meets it and its NUL stops the reader. A null text
    // equals it at once and reads as empty.
    Char Peek() const { return next_ == end_ ? Char{} : *next_; }
    bool AtDigit() const { return ov::qkt::IsAsciiDigit(Peek()); }
    int TakeDigit() { return *next_++ - '0'; }
    bool Take(char character)
    {
        const bool found = Peek() == character;
        next_ += found;
        return found;
    }

    /// False when the digit is beyond the significant ones.
    bool Keep(int digit)
    {
        if (kept_ == kMaxDigits)
            return false;
        digits_ = digits_ * 10 + digit;
        // Leading zeros use up none of the 17 places, yet count as kept, so in a fraction they
        // still lower the exponent: "0.05" gives 5 and -2.
        kept_ += digits_ != 0;
        return true;
    }

    bool ReadDigits()
    {
        bool any = AtDigit();
        // Integer digits beyond the 17th are dropped without rounding, and each raises the
        // exponent: 12345678901234567890 becomes 12345678901234567 and 3.
        while (AtDigit())
            exponent_ += !Keep(TakeDigit());
        if (Take('.')) {
            any |= AtDigit();
            while (AtDigit())
                exponent_ -= Keep(TakeDigit());
        }
        return any;
    }

    void ReadExponent()
    {
        if (!Take('e') && !Take('E') && !Take('d') && !Take('D'))
            return;
        // One blank may take the place of the sign, so "1e 3" is 1000.
        const bool negative = !Take('+') && !Take(' ') && Take('-');
        int64_t value = 0;
        // Stopping once the value passes 340 keeps it at 3409 or less, however long the exponent
        // is.
        while (AtDigit() && value <= kMaxExponentText)
            value = value * 10 + TakeDigit();
        // Past 340 the written exponent alone decides between infinity and 0. Otherwise both parts
        // add up, so 330 zeros after the point, a 1 and e331 give exactly 1.
        exponent_ = (value <= kMaxExponentText ? exponent_ : 0) + (negative ? -value : value);
    }

    const Char* next_;
    const Char* end_;
    uint64_t digits_ = 0;
    int kept_ = 0;
    int64_t exponent_ = 0;
};

} // namespace

double TextToDouble(std::string_view text) noexcept
{
    return NumberReader<char>(text.data(), text.data() + text.size()).Read();
}

double TextToDouble(std::u16string_view text) noexcept
{
    return NumberReader<char16_t>(text.data(), text.data() + text.size()).Read();
}

double TextToDouble(const char* text) noexcept
{
    return NumberReader<char>(text, nullptr).Read();
}

double TextToDouble(const char16_t* text) noexcept
{
    return NumberReader<char16_t>(text, nullptr).Read();
}

double DecimalDigitsToDouble(const int8_t* digits, int32_t count, int32_t exponent) noexcept
{
    // The digits are values from 0 to 9, not characters, and up to 19 of them fit. A count of 0
    // gives 0.0.
    uint64_t integer = 0;
    for (int32_t i = 0; i < count; ++i)
        integer = integer * 10 + digits[i];
    return ScaleInteger(integer, exponent);
}

} // namespace Kestrix::reference
