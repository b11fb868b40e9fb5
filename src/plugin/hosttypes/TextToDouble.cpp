#include "plugin/hosttypes/TextToDouble.h"

#include "qkt/Ascii.h"
#include "qkt/ByteOrder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <limits>
#include <optional>

#if defined(__SSE2__) && defined(__x86_64__)
#include <emmintrin.h>
#endif

namespace Kestrix {
namespace {

using Wide = unsigned __int128;

constexpr size_t kMaxDigits = 17;
constexpr int64_t kMaxExponentText = 340;
constexpr int64_t kMaxDecimalExponent = 308;
constexpr double kInfinity = std::numeric_limits<double>::infinity();

/// `significand * 2^(exponent - 64)`, with the top bit of the significand set.
struct Extended {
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

/// Drops 12 to 64 low bits, rounding to nearest and ties to even.
uint64_t ShiftRounded(uint64_t value, int32_t count)
{
    const Wide half = Wide{1} << (count - 1);
    const Wide dropped = value & (2 * half - 1);
    const Wide kept = Wide{value} >> count;
    return static_cast<uint64_t>(kept + (dropped > half || (dropped == half && (kept & 1) != 0)));
}

/// 1 when the dropped low bits round the kept ones up, to nearest and ties to even. The low bits of a product are as
/// good as random, so this takes no branch.
constexpr uint64_t RoundsUp(uint64_t kept, uint64_t dropped, uint64_t half)
{
    return static_cast<uint64_t>(dropped > half) | (static_cast<uint64_t>(dropped == half) & kept & 1);
}

/// The upper half of the product of two significands with their top bits set, rounded to 64 bits. When the product's
/// top bit is clear it is taken one place further, which `exponent` counts.
[[gnu::always_inline]] inline uint64_t MultiplySignificands(uint64_t a, uint64_t b, int32_t& exponent)
{
    const Wide product = Wide{a} * b;
    const auto productHigh = static_cast<uint64_t>(product >> 64);
    const auto productLow = static_cast<uint64_t>(product);
    const uint64_t shift = ~productHigh >> 63;
    const uint64_t high = productHigh << shift | (productLow >> 63 & shift);
    const uint64_t low = productLow << shift;
    // Just under a half, or a half when the kept bits are odd, carries into them exactly where rounding to nearest
    // with ties to even goes up.
    const uint64_t rounded = high + static_cast<uint64_t>(low + ((uint64_t{1} << 63) - 1 + (high & 1)) < low);
    // Only a significand of all ones carries out, and it becomes the next power of two.
    if (rounded == 0)
        return uint64_t{1} << 63;
    exponent -= static_cast<int32_t>(shift);
    return rounded;
}

/// The same for a factor `b` so close to 2^64 that the product's top bit is nearly always set, which saves the steps
/// that would move it up.
[[gnu::always_inline]] inline uint64_t MultiplyByNearlyOne(uint64_t a, uint64_t b, int32_t& exponent)
{
    const Wide product = Wide{a} * b;
    const auto high = static_cast<uint64_t>(product >> 64);
    const auto low = static_cast<uint64_t>(product);
    // The product is at most (2^64 - 1)^2, so its upper half is below 2^64 - 1 and rounding cannot carry out of it.
    if (__builtin_expect(high >> 63 != 0, 1))
        return high + static_cast<uint64_t>(low + ((uint64_t{1} << 63) - 1 + (high & 1)) < low);
    return MultiplySignificands(a, b, exponent);
}

/// Rounded to 64 bits.
[[gnu::always_inline]] inline Extended Multiply(Extended a, Extended b)
{
    int32_t exponent = a.exponent + b.exponent;
    const uint64_t significand = MultiplySignificands(a.significand, b.significand, exponent);
    return {significand, exponent};
}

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
    constexpr int32_t kBias = 1022;
    constexpr int32_t kSpareBits = 11;
    const int32_t biased = value.exponent + kBias;
    if (biased >= 2047)
        return kInfinity;
    if (biased <= 0) {
        const int32_t dropped = kSpareBits + 1 - biased;
        return dropped > 64 ? 0.0 : std::bit_cast<double>(ShiftRounded(value.significand, dropped));
    }
    // The significand's leading bit adds one to the exponent field, and a rounding carry another.
    const uint64_t kept = value.significand >> kSpareBits;
    const uint64_t dropped = value.significand & ((uint64_t{1} << kSpareBits) - 1);
    const uint64_t exponentField = static_cast<uint64_t>(biased - 1) << 52;
    return std::bit_cast<double>(exponentField + kept + RoundsUp(kept, dropped, uint64_t{1} << (kSpareBits - 1)));
}

double ScaleInteger(uint64_t integer, int64_t exponent)
{
    if (integer == 0 || exponent < -kMaxExponentText)
        return 0.0;
    if (exponent > kMaxDecimalExponent)
        return kInfinity;
    const int32_t spare = std::countl_zero(integer);
    return ToDouble(ScaleByPowerOfTen({integer << spare, 64 - spare}, static_cast<int32_t>(exponent)));
}

/// 10^0 to 10^19.
constexpr auto kTens = [] {
    std::array<uint64_t, 20> tens{1};
    for (size_t i = 1; i < tens.size(); ++i)
        tens[i] = tens[i - 1] * 10;
    return tens;
}();

/// Eight bytes of digit values, the first and most significant in the lowest byte, as the number they spell. Each
/// step joins neighbouring lanes into one of twice the width.
constexpr uint64_t EightDigitValues(uint64_t lanes)
{
    lanes = (lanes * 10 + (lanes >> 8)) & 0x00FF00FF00FF00FF;
    lanes = (lanes * 100 + (lanes >> 16)) & 0x0000FFFF0000FFFF;
    return (lanes * 10000 + (lanes >> 32)) & 0xFFFFFFFF;
}

/// Eight characters looked at together: how many of them are digits from the first on, and what those digits spell.
/// Where there is no such way, `kAvailable` is false and digits are read one by one.
template <class Char>
class EightCharacters {
public:
    static constexpr bool kAvailable = false;

    explicit EightCharacters(const Char*) {}
    int LeadingDigits() const { return 0; }
    uint64_t Values() const { return 0; }
};

template <>
class EightCharacters<char> {
public:
    static constexpr bool kAvailable = std::endian::native == std::endian::little;

    explicit EightCharacters(const char* text)
        : values_(ov::qkt::LoadNumber<uint64_t>(text, std::endian::native) ^ 0x3030303030303030)
    {
        // A byte's high bit is set where it holds no digit value; no carry crosses a byte.
        nonDigits_ = (((values_ & 0x7F7F7F7F7F7F7F7F) + 0x7676767676767676) | values_) & 0x8080808080808080;
    }

    int LeadingDigits() const { return nonDigits_ == 0 ? 8 : std::countr_zero(nonDigits_) / 8; }

    /// The characters less '0', one a byte, the first in the lowest.
    uint64_t Values() const { return values_; }

private:
    uint64_t values_;
    uint64_t nonDigits_;
};

#if defined(__SSE2__) && defined(__x86_64__)
template <>
class EightCharacters<char16_t> {
public:
    static constexpr bool kAvailable = true;

    explicit EightCharacters(const char16_t* text)
    {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text));
        const __m128i values = _mm_sub_epi16(units, _mm_set1_epi16('0'));
        // Moved to the bottom of the signed range, the digits are the ten smallest values.
        const __m128i lowest = _mm_set1_epi16(std::numeric_limits<int16_t>::min());
        const __m128i nonDigits =
            _mm_cmpgt_epi16(_mm_xor_si128(values, lowest), _mm_add_epi16(lowest, _mm_set1_epi16(9)));
        nonDigits_ = static_cast<uint32_t>(_mm_movemask_epi8(nonDigits));
        values_ = static_cast<uint64_t>(_mm_cvtsi128_si64(_mm_packus_epi16(values, values)));
    }

    int LeadingDigits() const { return nonDigits_ == 0 ? 8 : std::countr_zero(nonDigits_) / 2; }
    uint64_t Values() const { return values_; }

private:
    uint64_t values_;
    uint32_t nonDigits_;
};
#endif

/// `value` followed by the `count` digits at `digits`, which are known to be digits. At most 19 digits in all.
template <class Char>
uint64_t AppendDigits(uint64_t value, const Char* digits, size_t count)
{
    if constexpr (EightCharacters<Char>::kAvailable) {
        for (; count >= 8; count -= 8, digits += 8)
            value = value * kTens[8] + EightDigitValues(EightCharacters<Char>(digits).Values());
    }
    for (; count > 0; --count)
        value = value * 10 + static_cast<uint64_t>(*digits++ - '0');
    return value;
}

/// Walks a text that ends at `end` or, when `kBounded` is false, at its NUL. Without `kBlankSign`, a blank behind the
/// exponent letter ends the number.
template <class Char, bool kBounded, bool kBlankSign = true>
class NumberReader {
public:
    NumberReader(const Char* text, const Char* end) : next_(text), end_(end) {}

    /// After `Read`, the first character that is not part of the number: the start of the text when there is none.
    const Char* NumberEnd() const { return numberEnd_; }

    double Read()
    {
        const Char* const start = next_;
        while (ov::qkt::IsAsciiSpace(Peek()))
            ++next_;
        const Char sign = Peek();
        next_ += sign == '+' || sign == '-';
        const std::optional<Decimal> decimal = ReadDigits();
        if (!decimal) {
            numberEnd_ = start;
            return 0.0;
        }
        const auto [digits, exponent] = *decimal;
        const double magnitude = ScaleInteger(digits, ReadExponent(digits != 0 ? exponent : 0));
        numberEnd_ = next_;
        const auto signBit = static_cast<uint64_t>(sign == '-') << 63;
        return std::bit_cast<double>(std::bit_cast<uint64_t>(magnitude) | signBit);
    }

private:
    /// The kept digits as an integer and the power of ten that scales it.
    struct Decimal {
        uint64_t digits;
        int64_t exponent;
    };

    /// Consecutive digits: where they start, how many there are and, while there are at most 19, what they spell.
    struct Run {
        const Char* first;
        size_t count;
        uint64_t value;
    };

    static constexpr size_t kMaxRunValue = 19;

    Char Peek() const { return !kBounded || next_ != end_ ? *next_ : Char{}; }
    bool AtDigit() const { return ov::qkt::IsAsciiDigit(Peek()); }

    /// Eight characters at a time while the text has room for them.
    Run ReadRun()
    {
        // Kept in plain variables rather than in the run, so that they stay in registers.
        const Char* const first = next_;
        size_t count = 0;
        uint64_t value = 0;
        if constexpr (kBounded && EightCharacters<Char>::kAvailable) {
            while (end_ - next_ >= 8) {
                const EightCharacters<Char> eight(next_);
                const int leading = eight.LeadingDigits();
                // The digits move to the top, behind as many zeros as there are other characters.
                if (leading != 0 && count + static_cast<size_t>(leading) <= kMaxRunValue)
                    value = value * kTens[leading] + EightDigitValues(eight.Values() << (8 * (8 - leading)));
                count += static_cast<size_t>(leading);
                next_ += leading;
                if (leading < 8)
                    return {first, count, value};
            }
        }
        for (; AtDigit(); ++next_, ++count) {
            if (count < kMaxRunValue)
                value = value * 10 + static_cast<uint64_t>(*next_ - '0');
        }
        return {first, count, value};
    }

    /// Leading zeros are not kept, and of the digits from the first other one on the first 17. A digit that is not
    /// kept still moves the point when it stands before it. Nothing without any digit.
    std::optional<Decimal> ReadDigits()
    {
        const Run integer = ReadRun();
        Run fraction{next_, 0, 0};
        if (Peek() == '.') {
            ++next_;
            fraction = ReadRun();
        }
        if (integer.count == 0 && fraction.count == 0)
            return std::nullopt;
        // All digits are kept when there are at most 17 from the first that is not zero.
        if (integer.count + fraction.count <= kMaxRunValue) {
            const uint64_t digits = integer.value * kTens[fraction.count] + fraction.value;
            if (digits < kTens[kMaxDigits])
                return Decimal{digits, -static_cast<int64_t>(fraction.count)};
        }
        return Significant(integer, fraction);
    }

    /// The slow way, for more than 17 significant digits or more than 19 digits in all: the digits are counted out
    /// from the first that is not zero.
    static Decimal Significant(Run integer, Run fraction)
    {
        const Char* const integerEnd = integer.first + integer.count;
        while (integer.first != integerEnd && *integer.first == '0')
            ++integer.first;
        integer.count = static_cast<size_t>(integerEnd - integer.first);
        if (integer.count >= kMaxDigits)
            return {AppendDigits(0, integer.first, kMaxDigits), static_cast<int64_t>(integer.count - kMaxDigits)};
        // Zeros that lead the fraction only move the point.
        int64_t exponent = 0;
        for (; integer.count == 0 && fraction.count != 0 && *fraction.first == '0'; --fraction.count, --exponent)
            ++fraction.first;
        const size_t kept = std::min(fraction.count, kMaxDigits - integer.count);
        const uint64_t digits = AppendDigits(AppendDigits(0, integer.first, integer.count), fraction.first, kept);
        return {digits, exponent - static_cast<int64_t>(kept)};
    }

    /// The power of ten after an exponent, if one follows. Its digits are read to the end, but those after the
    /// value has passed what any double needs do not count. A blank after the letter reads as a plus.
    int64_t ReadExponent(int64_t exponent)
    {
        const Char letter = Peek();
        if ((letter | 0x20) != 'e' && (letter | 0x20) != 'd')
            return exponent;
        const Char* const mark = next_++;
        const Char sign = Peek();
        next_ += sign == '+' || (kBlankSign && sign == ' ') || sign == '-';
        if (!AtDigit()) {
            next_ = mark;
            return exponent;
        }
        int64_t value = 0;
        while (AtDigit() && value <= kMaxExponentText)
            value = value * 10 + (*next_++ - '0');
        while (AtDigit())
            ++next_;
        return (value <= kMaxExponentText ? exponent : 0) + (sign == '-' ? -value : value);
    }

    const Char* next_;
    const Char* end_;
    const Char* numberEnd_ = nullptr;
};

#if defined(__SSE2__) && defined(__x86_64__)
/// For a decimal with `places` digits after the point, the two steps by which `ScaleByPowerOfTen` scales it: 10^-28,
/// then 10^(28 - places), and the sum of their exponents. A whole number takes none, so both become multiplications
/// by one.
struct FractionScale {
    uint64_t first;
    uint64_t second;
    int32_t exponent;
};

constexpr auto kFractionScales = [] {
    constexpr Extended kOne = {uint64_t{1} << 63, 1};
    std::array<FractionScale, 16> scales{};
    scales[0] = {kOne.significand, kOne.significand, 2 * kOne.exponent};
    for (size_t places = 1; places < scales.size(); ++places) {
        const Extended first = kNegativePowers[0];
        const Extended second = kSmallPowers[kStride - places - 1];
        scales[places] = {first.significand, second.significand, first.exponent + second.exponent};
    }
    return scales;
}();

/// The inverses of 5^0 to 5^15 modulo 2^64: a multiple of 10^k is divided by it exactly with a shift by k and a
/// multiplication by the k-th.
constexpr auto kInverseFives = [] {
    std::array<uint64_t, 16> inverses{};
    uint64_t power = 1;
    for (uint64_t& inverse : inverses) {
        // Each step of Newton's iteration doubles the correct low bits, from the three that any odd number gives.
        inverse = power;
        for (int step = 0; step < 5; ++step)
            inverse *= 2 - power * inverse;
        power *= 5;
    }
    return inverses;
}();

/// A short token of fewer digits and places than these, the form of most measured values, is the quotient of two
/// exact doubles, which one division rounds to the nearest. The two scaling steps below round it the same way, as a
/// comparison over every such token shows; from five places on they do not always.
constexpr uint64_t kQuotientDigitsBelow = 100'000'000;
constexpr uint32_t kQuotientPlaces = 4;
constexpr double kDecimalPowers[kQuotientPlaces + 1] = {1.0, 1e1, 1e2, 1e3, 1e4};

/// Sixteen byte lanes, the first `count` of them all ones.
struct LeadingBytes {
    alignas(16) uint8_t lanes[16];

    __m128i Load() const { return _mm_load_si128(reinterpret_cast<const __m128i*>(lanes)); }
};

constexpr auto kLeadingBytes = [] {
    std::array<LeadingBytes, 17> masks{};
    for (size_t count = 0; count < masks.size(); ++count)
        for (size_t lane = 0; lane < count; ++lane)
            masks[count].lanes[lane] = 0xFF;
    return masks;
}();

/// The number that sixteen digit values spell, one a byte, the first in the lowest lane and most significant.
[[gnu::always_inline]] inline uint64_t SixteenDigitValues(__m128i digits)
{
    // A 16-bit lane of digits a and b holds a + 256 b; times 1 + 2560 that is a + 256 (10 a + b) modulo 2^16, and
    // 10 a + b fills the upper byte without a carry into it or out of it.
    // Hidden from the compiler, which would otherwise spell the one multiplication as four shifts and additions.
    __m128i pairFactor = _mm_set1_epi16(0x0A01);
    asm("" : "+x"(pairFactor));
    const __m128i pairs = _mm_srli_epi16(_mm_mullo_epi16(digits, pairFactor), 8);
    const __m128i fours = _mm_madd_epi16(pairs, _mm_set1_epi32(0x00010064));
    const __m128i eights = _mm_madd_epi16(_mm_packs_epi32(fours, fours), _mm_set1_epi32(0x00012710));
    return static_cast<uint64_t>(static_cast<uint32_t>(_mm_cvtsi128_si32(eights))) * kTens[8] +
           static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(eights, 4)));
}

/// The token most files hold, such as `-352.33`: an optional sign, then digits with at most one point among them in at
/// most sixteen code units, which have one more behind them. Reads such a token as the number reader would when the
/// character at `numberEnd` cannot go on with the number, without a branch on where the point is or how many digits
/// there are; false for a token of any other form. The end may be that character only because the sixteen are read:
/// the caller tells it from a digit.
[[gnu::always_inline]] inline bool ReadShortToken(const char16_t* token, double& value, const char16_t*& numberEnd)
{
    const bool negative = token[0] == '-';
    const char16_t* const text = token + (negative || token[0] == '+');
    // As bytes, a code unit above 255 becomes 0 or 255, neither of which is a digit.
    const __m128i units = _mm_packus_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(text)),
                                           _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + 8)));
    // A digit less '0' is below 10, and then nothing is left of it when 9 is taken away without wrapping.
    const __m128i values = _mm_sub_epi8(units, _mm_set1_epi8('0'));
    const __m128i digits = _mm_cmpeq_epi8(_mm_subs_epu8(values, _mm_set1_epi8(9)), _mm_setzero_si128());
    // The characters that are no digit, and all beyond the sixteen.
    const uint32_t stops = ~static_cast<uint32_t>(_mm_movemask_epi8(digits));
    const auto pointAt = static_cast<uint32_t>(__builtin_ctz(stops));
    const uint32_t hasPoint = text[pointAt] == '.';
    // The point is passed over; the next stop ends the number.
    const auto end = static_cast<uint32_t>(__builtin_ctz(stops & (stops - hasPoint)));
    const uint32_t digitCount = end - hasPoint;
    // At least one digit, and the end within the sixteen.
    if (((end - 1) | (digitCount - 1)) >= 16)
        return false;

    // From the point on each lane takes the digit after it, so that the digits close up; the lanes beyond are
    // cleared. Without a point, the point's place is the end, and there are no places after it.
    const __m128i beforePoint = kLeadingBytes[pointAt].Load();
    const __m128i afterPoint = _mm_andnot_si128(beforePoint, kLeadingBytes[digitCount].Load());
    const uint64_t withZeros = SixteenDigitValues(
        _mm_or_si128(_mm_and_si128(beforePoint, values), _mm_and_si128(afterPoint, _mm_srli_si128(values, 1))));
    // The digits stand as if followed by zeros to the sixteenth place, which an exact division takes off.
    const uint32_t zeros = 16 - digitCount;
    const uint64_t integer = (withZeros >> zeros) * kInverseFives[zeros];

    const uint32_t places = digitCount - pointAt;
    double magnitude = 0.0;
    if (integer < kQuotientDigitsBelow && places <= kQuotientPlaces) {
        magnitude = static_cast<double>(integer) / kDecimalPowers[places];
    } else if (integer != 0) {
        // The integer's width less one, at most 63; it is nowhere near zero.
        const int32_t top = 63 ^ __builtin_clzll(integer);
        const int32_t spare = 63 - top;
        const FractionScale& scale = kFractionScales[places];
        int32_t exponent = top + 1 + scale.exponent;
        const uint64_t scaled =
            MultiplySignificands(MultiplyByNearlyOne(integer << spare, scale.first, exponent), scale.second, exponent);
        // Far from either end of the range: a normal double, rounded as `ToDouble` rounds it.
        const uint64_t kept = scaled >> 11;
        const uint64_t roundsUp = ((scaled & 0x7FF) + 0x3FF + (kept & 1)) >> 11;
        const uint64_t exponentField = static_cast<uint64_t>(exponent + 1021) << 52;
        magnitude = std::bit_cast<double>(exponentField + kept + roundsUp);
    }
    value = std::bit_cast<double>(std::bit_cast<uint64_t>(magnitude) | static_cast<uint64_t>(negative) << 63);
    numberEnd = text + end;
    return true;
}
#endif

/// White space between the tokens of a list.
constexpr bool IsTokenSpace(char16_t c)
{
    return (c == u' ') | (c == u'\t') | (c == u'\n') | (c == u'\r');
}

template <class Real>
int32_t ReadShortTokenList(const char16_t*& text, const char16_t* end, Real* values, int32_t count)
{
    Real* filled = values;
#if defined(__SSE2__) && defined(__x86_64__)
    const char16_t* next = text;
    if (count > 0 && end - next > 18) {
        // A token read here starts at most at `last`, so that the seventeen units and the two behind them are there.
        const char16_t* const last = end - 19;
        for (Real* const full = values + count; filled != full && next <= last; ++filled) {
            double value = 0.0;
            const char16_t* numberEnd = nullptr;
            if (!ReadShortToken(next, value, numberEnd) || !IsTokenSpace(*numberEnd))
                break;
            *filled = static_cast<Real>(value);
            next = numberEnd + 1;
            while (IsTokenSpace(*next) && ++next != end) {
            }
        }
    }
    text = next;
#endif
    return static_cast<int32_t>(filled - values);
}

/// The reader is used here alone, so that it becomes one function whose state stays in registers.
template <class Char, bool kBounded, bool kBlankSign = true>
[[gnu::noinline]] double ReadNumber(const Char* text, const Char* end, const Char** numberEnd = nullptr)
{
    NumberReader<Char, kBounded, kBlankSign> reader(text, end);
    const double value = reader.Read();
    if (numberEnd != nullptr)
        *numberEnd = reader.NumberEnd();
    return value;
}

template <class Char>
double ReadTerminated(const Char* text)
{
    return text == nullptr ? 0.0 : ReadNumber<Char, false>(text, nullptr);
}

} // namespace

double TextToDouble(std::string_view text) noexcept
{
    return ReadNumber<char, true>(text.data(), text.data() + text.size());
}

double TextToDouble(std::u16string_view text) noexcept
{
    return ReadNumber<char16_t, true>(text.data(), text.data() + text.size());
}

double TextToDouble(const char* text) noexcept
{
    return ReadTerminated(text);
}

double TextToDouble(const char16_t* text) noexcept
{
    return ReadTerminated(text);
}

double TextToDouble(const char16_t* begin, const char16_t* end, const char16_t*& numberEnd) noexcept
{
    return ReadNumber<char16_t, true>(begin, end, &numberEnd);
}

double TokenToDouble(const char16_t* begin, const char16_t* end, const char16_t*& numberEnd) noexcept
{
#if defined(__SSE2__) && defined(__x86_64__)
    if (double value = 0.0; end - begin > 17 && ReadShortToken(begin, value, numberEnd) &&
                            !ov::qkt::IsAsciiDigit(*numberEnd) && *numberEnd != '.' && (*numberEnd | 0x20) != 'e' &&
                            (*numberEnd | 0x20) != 'd')
        return value;
#endif
    return ReadNumber<char16_t, true, false>(begin, end, &numberEnd);
}

int32_t ReadShortTokens(const char16_t*& text, const char16_t* end, double* values, int32_t count) noexcept
{
    return ReadShortTokenList(text, end, values, count);
}

int32_t ReadShortTokens(const char16_t*& text, const char16_t* end, float* values, int32_t count) noexcept
{
    return ReadShortTokenList(text, end, values, count);
}

double DecimalDigitsToDouble(const int8_t* digits, int32_t count, int32_t exponent) noexcept
{
    uint64_t integer = 0;
    for (int32_t i = 0; i < count; ++i)
        integer = integer * 10 + digits[i];
    return ScaleInteger(integer, exponent);
}

double DecimalToDouble(uint64_t significand, int32_t exponent) noexcept
{
    return ScaleInteger(significand, exponent);
}

} // namespace Kestrix
