#include "util/conv/NumericFormat.h"

#include "plugin/hosttypes/TextToDouble.h"
#include "qkt/RefCounted.h"
#include "qkt/TextTools.h"

#include <limits>
#include <optional>

namespace ov::util::conv {
namespace {

/// What counts of a number; the rest of a longer token is ignored.
constexpr size_t kMaxTokenLength = 60;

/// The characters of one number, each cut to its low byte.
class NumberBuffer {
public:
    bool full() const { return size_ == sizeof text_; }
    void put(char16_t character) { text_[size_++] = static_cast<char>(character); }
    std::string_view view() const { return {text_, size_}; }

private:
    char text_[kMaxTokenLength];
    size_t size_ = 0;
};

bool endsToken(char16_t character)
{
    return character == u'\0' || character == u' ' || character == u'\t' || character == u'\n' || character == u'\r';
}

/// Hands `convert` the token at `text` and sets `end` behind it. A token of plain ASCII is read where it stands; any
/// other character counts by its low byte, as it always has, so such a token is copied first.
template <class Convert>
auto convertToken(const char16_t* text, const char16_t*& end, Convert convert)
{
    // Printable ASCII, the whole of almost any number, costs one test a character.
    const auto isPlain = [text](size_t at) { return static_cast<char16_t>(text[at] - u'!') < 0x7F - u'!'; };
    size_t length = 0;
    while (length + 4 <= kMaxTokenLength && isPlain(length) && isPlain(length + 1) && isPlain(length + 2) &&
           isPlain(length + 3))
        length += 4;
    bool wide = false;
    for (; length < kMaxTokenLength && !endsToken(text[length]); ++length)
        wide |= text[length] >= 0x80;
    end = text + length;
    if (!wide)
        return convert(std::u16string_view(text, length));
    NumberBuffer token;
    for (size_t i = 0; i < length; ++i)
        token.put(text[i]);
    return convert(token.view());
}

template <class Char>
double readDouble(std::basic_string_view<Char> token)
{
    using Limits = std::numeric_limits<double>;
    constexpr Char kNaN[] = {'N', 'a', 'N'};
    constexpr Char kInfinity[] = {'-', 'I', 'N', 'F'};
    const std::basic_string_view<Char> infinity(kInfinity, std::size(kInfinity));
    if (token == std::basic_string_view<Char>(kNaN, std::size(kNaN)))
        return Limits::quiet_NaN();
    if (token == infinity.substr(1))
        return Limits::infinity();
    if (token == infinity)
        return -Limits::infinity();
    return Kestrix::TextToDouble(token);
}

/// The integer of a token, as `ReadLeadingInteger` reads it. A sign and up to 18 digits, the form of nearly every
/// integer in a file, are read on the way to the token's end.
template <std::integral T>
T readInteger(const char16_t* text, const char16_t*& end)
{
    constexpr size_t kPlainDigits = 18;
    const bool negative = text[0] == u'-';
    const size_t first = negative || text[0] == u'+';
    uint64_t magnitude = 0;
    size_t at = first;
    for (; at - first < kPlainDigits && qkt::IsAsciiDigit(text[at]); ++at)
        magnitude = magnitude * 10 + static_cast<uint64_t>(text[at] - u'0');
    if (at == first || !endsToken(text[at]))
        return convertToken(text, end, [](auto token) { return qkt::ReadLeadingInteger<T>(token).value; });

    end = text + at;
    using Limits = std::numeric_limits<T>;
    const bool belowZero = negative && Limits::is_signed;
    if (magnitude > uint64_t{Limits::max()} + belowZero)
        return belowZero ? Limits::min() : Limits::max();
    return static_cast<T>(negative ? 0 - magnitude : magnitude);
}

class NumericFormatImp final : public qkt::RefCounted<INumericFormat> {
public:
    char16_t setDecimal(char16_t character) override { return decimal_ = character; }
    char16_t getDecimal() const override { return decimal_; }
    char16_t setThousands(char16_t character) override { return thousands_.emplace(character); }
    char16_t getThousands() const override { return thousands_.value_or(0); }
    char16_t getExponent() const override { return exponentUpper_; }

    void setExponent(char16_t character) override
    {
        const WideView letter(&character, 1);
        exponentUpper_ = qkt::UpperCased(letter)[0];
        exponentLower_ = qkt::LowerCased(letter)[0];
    }

    double toDouble(WideView text) const override { return Kestrix::TextToDouble(copyMapped(text).view()); }
    int32_t toInt32(WideView text) const override { return qkt::Atoi(copyMapped(text).view()); }
    int64_t toInt64(WideView text) const override { return qkt::Atoi64(copyMapped(text).view()); }

    double toDouble(const char16_t* text, const char16_t*& end) const override
    {
        return convertToken(text, end, [](auto token) { return readDouble(token); });
    }

    int32_t toInt32(const char16_t* text, const char16_t*& end) const override
    {
        return readInteger<int32_t>(text, end);
    }

    int64_t toInt64(const char16_t* text, const char16_t*& end) const override
    {
        return readInteger<int64_t>(text, end);
    }

    uint32_t toUInt32(const char16_t* text, const char16_t*& end) const override
    {
        return static_cast<uint32_t>(toInt64(text, end));
    }

    uint64_t toUInt64(const char16_t* text, const char16_t*& end) const override
    {
        return readInteger<uint64_t>(text, end);
    }

private:
    NumberBuffer copyMapped(WideView text) const
    {
        NumberBuffer number;
        for (const char16_t character : text) {
            if (character == u'\0' || number.full())
                break;
            if (character == thousands_)
                continue;
            const bool isExponent = character == exponentUpper_ || character == exponentLower_;
            number.put(character == decimal_ ? u'.' : isExponent ? u'e' : character);
        }
        return number;
    }

    char16_t decimal_ = u'.';
    std::optional<char16_t> thousands_;
    char16_t exponentUpper_ = u'E';
    char16_t exponentLower_ = u'e';
};

} // namespace

IntrusivePtr<INumericFormat> createNumericFormat()
{
    return IntrusivePtr<INumericFormat>::Adopt(new NumericFormatImp);
}

} // namespace ov::util::conv
