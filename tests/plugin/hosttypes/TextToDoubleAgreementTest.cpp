// Every bit of what the reader returns is stored in files and read back by other programs, so its faster paths must
// give exactly what the plain reader gave. These tests hold it to a frozen copy of that reader over generated texts.

#include "plugin/hosttypes/TextToDouble.h"
#include "plugin/hosttypes/TextToDoubleReference.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <regex>
#include <string>
#include <vector>

namespace Kestrix {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr int kTextCount = 100'000;
#else
constexpr int kTextCount = 300'000;
#endif

uint64_t Bits(double value)
{
    return std::bit_cast<uint64_t>(value);
}

std::u16string Widened(std::string_view text)
{
    std::u16string wide;
    for (const char character : text)
        wide += static_cast<char16_t>(static_cast<unsigned char>(character));
    return wide;
}

/// Texts that are numbers, near-numbers and broken numbers, weighted towards the places where rounding is decided.
class TextMaker {
public:
    std::string Next()
    {
        std::string text = Pick(kBlanks, 6) + Sign();
        switch (Below(10)) {
        case 0:
        case 1:
            text += Mantissa() + Exponent();
            break;
        case 2:
            text += Printed(RandomDouble());
            break;
        case 3:
            text += Printed(EdgeDouble());
            break;
        case 4:
            text += NearMidpoint();
            break;
        case 5:
            text += ScaledInteger();
            break;
        case 6:
            text += Mantissa();
            break;
        case 7:
            text += Digits(1 + Below(4), true) + "." + Digits(Below(8), false);
            break;
        case 8:
            text += "0." + Digits(17, true) + (OneIn(4) ? Exponent() : "");
            break;
        default:
            text += Mantissa() + Exponent() + Junk();
            break;
        }
        return OneIn(8) ? text + Junk() : text;
    }

    size_t Below(size_t count) { return random_() % count; }
    bool OneIn(size_t count) { return Below(count) == 0; }

private:
    static constexpr std::string_view kBlanks = " \t\n\v\f\r";

    /// One of the characters, or nothing in one case out of `nothing`.
    std::string Pick(std::string_view characters, size_t nothing)
    {
        if (Below(nothing) != 0)
            return {};
        return std::string(1, characters[Below(characters.size())]);
    }

    std::string Sign()
    {
        static constexpr const char* kSigns[] = {"", "", "-", "+"};
        static constexpr const char* kBroken[] = {"+-", "--", " -", "."};
        return OneIn(12) ? kBroken[Below(std::size(kBroken))] : kSigns[Below(std::size(kSigns))];
    }

    std::string Digits(size_t count, bool leadingNonZero)
    {
        std::string digits;
        for (size_t i = 0; i < count; ++i)
            digits += static_cast<char>(leadingNonZero && i == 0 ? '1' + Below(9) : '0' + Below(10));
        return digits;
    }

    std::string Zeros() { return std::string(OneIn(50) ? 300 + Below(60) : Below(4) * Below(4), '0'); }

    /// Digits with a point anywhere or nowhere, of every length around the seventeen that are kept.
    std::string Mantissa()
    {
        const size_t count = OneIn(3) ? 17 : OneIn(2) ? 14 + Below(8) : Below(45);
        std::string digits = Digits(count, !OneIn(4));
        if (OneIn(3))
            digits = Zeros() + digits;
        if (OneIn(6))
            digits += Zeros();
        if (!OneIn(5))
            digits.insert(Below(digits.size() + 1), ".");
        if (OneIn(3) && digits.find('.') != std::string::npos)
            digits.insert(digits.find('.') + 1, Zeros());
        return digits;
    }

    std::string Exponent()
    {
        if (OneIn(3))
            return {};
        static constexpr const char* kSigns[] = {"", "+", "-", " ", "-", "+-", "  "};
        std::string exponent = std::string(1, "eEdD"[Below(4)]) + kSigns[Below(std::size(kSigns))];
        if (OneIn(20))
            return exponent;
        if (OneIn(10))
            exponent += Zeros();
        switch (Below(5)) {
        case 0:
            return exponent + std::to_string(Below(30));
        case 1:
            return exponent + std::to_string(280 + Below(70));
        case 2:
            return exponent + Digits(18 + Below(12), true);
        case 3:
            return exponent + std::to_string(Below(400));
        default:
            return exponent + std::to_string(320 + Below(30));
        }
    }

    std::string Junk()
    {
        static constexpr std::string_view kCharacters = "0123456789..eEdD+- x\xA0\xB5\x80\xB0\xB9\x01";
        std::string junk;
        for (size_t count = 1 + Below(4); count > 0; --count)
            junk += kCharacters[Below(kCharacters.size())];
        return junk;
    }

    double RandomDouble() { return std::bit_cast<double>(random_() >> 1); }

    /// Subnormals, the smallest normals and the largest doubles.
    double EdgeDouble()
    {
        static constexpr uint64_t kExponents[] = {0, 0, 1, 2, 3, 2044, 2045, 2046};
        return std::bit_cast<double>(kExponents[Below(std::size(kExponents))] << 52 | random_() >> 12);
    }

    std::string Printed(double value)
    {
        char text[64];
        const auto form = OneIn(3) ? std::chars_format::general : std::chars_format::scientific;
        const auto [end, failed] = std::to_chars(text, std::end(text), value, form, static_cast<int>(Below(21)));
        return {text, end};
    }

    /// A text at or next to the exact point halfway between two neighbouring doubles, where one rounding more or
    /// less shows.
    std::string NearMidpoint()
    {
        const double below = OneIn(4) ? EdgeDouble() : RandomDouble();
        const long double midpoint =
            (static_cast<long double>(below) + std::nextafter(below, std::numeric_limits<double>::infinity())) / 2;
        char text[128];
        const int precision = OneIn(3) ? 60 : static_cast<int>(15 + Below(8));
        const auto [end, failed] =
            std::to_chars(text, std::end(text), midpoint, std::chars_format::scientific, precision);
        std::string printed(text, end);
        if (const size_t letter = printed.find('e'); OneIn(3) && letter != std::string::npos) {
            // Nudge the last digit of the significand.
            const size_t last = letter - 1;
            printed[last] = static_cast<char>('0' + (printed[last] - '0' + (OneIn(2) ? 1 : 9)) % 10);
        }
        return printed;
    }

    /// Whole numbers times small powers of ten, some exact in 64 bits and some just past them.
    std::string ScaledInteger()
    {
        const std::string digits = Digits(1 + Below(19), true);
        const size_t power = Below(32);
        return OneIn(2) ? digits + std::string(power, '0') : digits + "e" + std::to_string(power);
    }

    std::mt19937_64 random_{20260};
};

/// The end of the number that a caller reading numbers in place must step over, by a rule written apart from the
/// reader: a sign, digits with at most one point, and an exponent when a digit follows its letter and sign.
size_t NumberLength(const std::string& text)
{
    static const std::regex kNumber("^[ \t\n\v\f\r]*[-+]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eEdD][-+ ]?[0-9]+)?");
    std::smatch match;
    return std::regex_search(text, match, kNumber) ? static_cast<size_t>(match.length(0)) : 0;
}

double ReadInPlace(std::u16string_view text, size_t* length)
{
    const char16_t* numberEnd = nullptr;
    const double value = TextToDouble(text.data(), text.data() + text.size(), numberEnd);
    *length = static_cast<size_t>(numberEnd - text.data());
    return value;
}

TEST(TextToDoubleAgreement, EveryFormGivesTheBitsItAlwaysGave)
{
    TextMaker maker;
    for (int i = 0; i < kTextCount; ++i) {
        const std::string text = maker.Next();
        const std::u16string wide = Widened(text);
        const uint64_t expected = Bits(reference::TextToDouble(std::string_view(text)));
        ASSERT_EQ(Bits(reference::TextToDouble(wide.c_str())), expected) << text;

        ASSERT_EQ(Bits(TextToDouble(std::string_view(text))), expected) << text;
        ASSERT_EQ(Bits(TextToDouble(text.c_str())), expected) << text;
        ASSERT_EQ(Bits(TextToDouble(std::u16string_view(wide))), expected) << text;
        ASSERT_EQ(Bits(TextToDouble(wide.c_str())), expected) << text;
        size_t length = 0;
        ASSERT_EQ(Bits(ReadInPlace(wide, &length)), expected) << text;
        if (i % 16 == 0) {
            ASSERT_EQ(length, NumberLength(text)) << text;
        }

        // A text that stops anywhere, even inside the number, is read no further.
        const size_t cut = maker.Below(text.size() + 1);
        const uint64_t cutExpected = Bits(reference::TextToDouble(std::string_view(text).substr(0, cut)));
        ASSERT_EQ(Bits(TextToDouble(std::string_view(text).substr(0, cut))), cutExpected) << text << " cut " << cut;
        ASSERT_EQ(Bits(TextToDouble(std::u16string_view(wide).substr(0, cut))), cutExpected) << text << " cut " << cut;
        ASSERT_EQ(Bits(ReadInPlace(std::u16string_view(wide).substr(0, cut), &length)), cutExpected)
            << text << " cut " << cut;
    }
}

TEST(TextToDoubleAgreement, WideCharactersOutsideAsciiEndTheNumber)
{
    // Code units whose low byte is a digit, a sign, a point or a blank, and digits of other scripts.
    static constexpr char16_t kStrangers[] = {u'\u0130', u'\u0135', u'\u012E', u'\u012D', u'\u0120', u'\u3000',
                                              u'\uFF10', u'\uFF19', u'\u0660', u'\u0965', u'\u8030', u'\uFFFF'};
    TextMaker maker;
    for (int i = 0; i < kTextCount / 4; ++i) {
        std::u16string wide = Widened(maker.Next());
        for (size_t count = wide.empty() ? 0 : 1 + maker.Below(2); count > 0; --count)
            wide[maker.Below(wide.size())] = kStrangers[maker.Below(std::size(kStrangers))];
        const uint64_t expected = Bits(reference::TextToDouble(std::u16string_view(wide)));
        ASSERT_EQ(Bits(reference::TextToDouble(wide.c_str())), expected);
        ASSERT_EQ(Bits(TextToDouble(std::u16string_view(wide))), expected);
        ASSERT_EQ(Bits(TextToDouble(wide.c_str())), expected);
        size_t length = 0;
        ASSERT_EQ(Bits(ReadInPlace(wide, &length)), expected);
        // The same units as a token, and as the first of a list.
        const char16_t* const end = wide.data() + wide.size();
        const char16_t* tokenEnd = nullptr;
        const uint64_t token = Bits(TokenToDouble(wide.data(), end, tokenEnd));
        ASSERT_EQ(token, Bits(reference::TextToDouble(
                             std::u16string_view(wide.data(), static_cast<size_t>(tokenEnd - wide.data())))));
        const char16_t* next = wide.data();
        double listed = 0;
        if (ReadShortTokens(next, end, &listed, 1) == 1) {
            ASSERT_EQ(Bits(listed), token);
        }
    }
}

/// Tokens of the form most files hold, `-352.33` or `0.205`, of every length around 7 integer and 15 fraction digits,
/// with what may stand behind them, and decimals next to a midpoint between doubles, where one rounding more or less
/// shows.
class TokenMaker {
public:
    explicit TokenMaker(TextMaker& maker) : maker_(maker) {}

    std::string Next()
    {
        std::string token = Pick({"", "", "", "-", "+", "-", "+-", "--", "."});
        if (maker_.OneIn(30))
            return token + Pick({"INF", "NaN", "inf", "-INF", "1e", "1e+", "1E-x", "e5", ".e1"}) + Behind();
        if (maker_.OneIn(4))
            return token + NearMidpoint() + Behind();
        if (maker_.OneIn(8))
            token += std::string(1 + maker_.Below(3), '0');
        token += Digits(maker_.Below(10));
        if (!maker_.OneIn(5))
            token += "." + Digits(maker_.Below(19));
        if (maker_.OneIn(10))
            token += Pick({"e", "E", "d", "D"}) + Pick({"", "-", "+"}) + std::to_string(maker_.Below(400));
        return token + Behind();
    }

private:
    std::string Pick(std::initializer_list<const char*> choices)
    {
        return *(choices.begin() + maker_.Below(choices.size()));
    }

    std::string Digits(size_t count)
    {
        std::string digits;
        for (size_t i = 0; i < count; ++i)
            digits += static_cast<char>('0' + maker_.Below(10));
        return digits;
    }

    /// The character after the number, and more tokens, so that the text reaches on; or nothing.
    std::string Behind()
    {
        std::string behind = Pick({" ", " ", "\t", "\n", "\r", "\v", "\f", "x", ".", ",", "e", "D", "5", "\xB5", ""});
        if (!maker_.OneIn(6))
            behind += " 12.5 -3 0.0625 7.75 1 2 3 4 5 6 7 8 9";
        return behind;
    }

    /// A decimal of up to 15 places next to a point halfway between two doubles, where rounding once more or less
    /// shows.
    std::string NearMidpoint()
    {
        const double below = std::ldexp(1.0 + static_cast<double>(maker_.Below(1u << 30)) / (1u << 30),
                                        static_cast<int>(maker_.Below(40)) - 16);
        const long double midpoint =
            (static_cast<long double>(below) + std::nextafter(below, std::numeric_limits<double>::infinity())) / 2;
        char text[64];
        std::snprintf(text, sizeof text, "%.*Lf", static_cast<int>(1 + maker_.Below(15)), midpoint);
        return text;
    }

    TextMaker& maker_;
};

/// Whether the reading of a token may differ from the reading of a text: an exponent letter and then a blank.
bool HasBlankSign(std::string_view text)
{
    for (size_t at = text.find(' '); at != std::string_view::npos; at = text.find(' ', at + 1))
        if (at > 0 && ((text[at - 1] | 0x20) == 'e' || (text[at - 1] | 0x20) == 'd'))
            return true;
    return false;
}

TEST(TextToDoubleAgreement, ShortTokensGiveTheBitsTheyAlwaysGave)
{
    TextMaker maker;
    TokenMaker tokens(maker);
    int roundedOtherwise = 0;
    for (int i = 0; i < kTextCount; ++i) {
        std::string text = tokens.Next();
        if (maker.OneIn(4))
            text.resize(maker.Below(text.size() + 1)); // the text ends anywhere, also right behind the number
        const std::u16string wide = Widened(text);
        const char16_t* const begin = wide.data();
        const char16_t* const end = begin + wide.size();
        const char16_t* tokenEnd = nullptr;
        const uint64_t bits = Bits(TokenToDouble(begin, end, tokenEnd));
        const auto length = static_cast<size_t>(tokenEnd - begin);
        ASSERT_EQ(bits, Bits(reference::TextToDouble(std::u16string_view(begin, length)))) << text;
        if (!HasBlankSign(text)) {
            const char16_t* numberEnd = nullptr;
            ASSERT_EQ(bits, Bits(TextToDouble(begin, end, numberEnd))) << text;
            ASSERT_EQ(tokenEnd, numberEnd) << text;
        }
        double nearest = 0;
        const std::string_view number(text.data(), length);
        const size_t sign = number.starts_with('-') || number.starts_with('+');
        if (std::from_chars(number.data() + sign, number.data() + number.size(), nearest).ptr ==
                number.data() + number.size() &&
            Bits(std::abs(reference::TextToDouble(number))) != Bits(nearest))
            ++roundedOtherwise;
    }
    // The reader's rounding is one unit off the nearest double for some of these, and a faster road must keep that.
    EXPECT_GT(roundedOtherwise, kTextCount / 2'000);
}

TEST(TextToDoubleAgreement, TokensOfEveryShapeUpToTwentyFourCharactersGiveTheBitsTheyAlwaysGave)
{
    // Every sign, run of digits up to past what one integer holds, place of the point and what may end the number,
    // with the text going on for any length behind it, so that a window of sixteen characters meets every edge.
    static constexpr std::string_view kSigns[] = {"", "-", "+"};
    static constexpr std::string_view kLeadingZeros[] = {"", "0", "000"};
    static constexpr std::string_view kEnds[] = {"\t", "\n", "\r",   " ",   "",  "\v", "\f",  "e",
                                                 "D",  "e5", "E-12", "d+3", ".", "x",  "\xB5"};
    static constexpr std::string_view kBehind = " 12.5 -3 0.0625 7.75 1 2 3 4 5 6 7 8 9";
    TextMaker maker;
    for (const std::string_view sign : kSigns)
        for (const std::string_view zeros : kLeadingZeros)
            for (size_t count = 1; count <= 19; ++count)
                for (size_t point = 0; point <= count + 1; ++point) // count + 1: no point
                    for (const std::string_view ending : kEnds)
                        for (int draw = 0; draw < 2; ++draw) {
                            std::string digits = std::string(zeros);
                            for (size_t i = 0; i < count; ++i)
                                digits += static_cast<char>('0' + maker.Below(maker.OneIn(10) ? 1 : 10));
                            if (point <= count)
                                digits.insert(zeros.size() + point, ".");
                            std::string text = std::string(sign) + digits + std::string(ending);
                            if (!ending.empty())
                                text += kBehind.substr(0, maker.Below(kBehind.size() + 1));
                            const std::u16string wide = Widened(text);
                            const char16_t* const begin = wide.data();
                            const char16_t* const end = begin + wide.size();
                            const char16_t* tokenEnd = nullptr;
                            const uint64_t bits = Bits(TokenToDouble(begin, end, tokenEnd));
                            const auto length = static_cast<size_t>(tokenEnd - begin);
                            ASSERT_EQ(bits, Bits(reference::TextToDouble(std::u16string_view(begin, length)))) << text;
                            if (!HasBlankSign(text)) {
                                ASSERT_EQ(length, NumberLength(text)) << text;
                                const char16_t* numberEnd = nullptr;
                                ASSERT_EQ(bits, Bits(TextToDouble(begin, end, numberEnd))) << text;
                            }
                        }
}

/// Lists of the values instruments write, such as `-352.33`: every integer of up to five digits with each number of
/// places from none to five, and longer ones up to and past eight digits. Most of them take a road of their own.
TEST(TextToDoubleAgreement, MeasuredValuesInListsGiveTheBitsTheyAlwaysGave)
{
    constexpr int64_t kEveryUpTo = 100'000;
    std::mt19937_64 random(11);
    std::vector<int64_t> integers;
    for (int64_t integer = 0; integer < kEveryUpTo; ++integer)
        integers.push_back(integer);
    for (int i = 0; i < kTextCount / 10; ++i)
        integers.push_back(static_cast<int64_t>(random() % 1'000'000'000));
    for (const int64_t edge : {99'999'999, 100'000'000, 100'000'001, 999'999'999})
        integers.push_back(edge);

    for (int places = 0; places <= 5; ++places) {
        std::string list;
        std::vector<size_t> starts;
        for (const int64_t integer : integers) {
            std::string digits = std::to_string(integer);
            if (digits.size() <= static_cast<size_t>(places))
                digits.insert(0, static_cast<size_t>(places) + 1 - digits.size(), '0');
            if (places > 0)
                digits.insert(digits.size() - static_cast<size_t>(places), ".");
            starts.push_back(list.size());
            list += (integer % 3 == 0 ? "-" : "") + digits + (integer % 7 == 0 ? "\n" : " ");
        }
        const std::u16string wide = Widened(list + "                    ");
        std::vector<double> values(starts.size());
        const char16_t* next = wide.data();
        ASSERT_EQ(ReadShortTokens(next, wide.data() + wide.size(), values.data(), static_cast<int32_t>(values.size())),
                  static_cast<int32_t>(values.size()));
        for (size_t i = 0; i < starts.size(); ++i) {
            const std::string_view token(list.data() + starts[i], list.find_first_of(" \n", starts[i]) - starts[i]);
            ASSERT_EQ(Bits(values[i]), Bits(reference::TextToDouble(token))) << token;
        }
    }
}

TEST(TextToDoubleAgreement, DigitValuesScaleAsTheyAlwaysDid)
{
    TextMaker maker;
    std::mt19937_64 random(5);
    for (int i = 0; i < kTextCount / 4; ++i) {
        int8_t digits[19];
        const auto count = static_cast<int32_t>(maker.Below(20));
        for (int8_t& digit : digits)
            digit = static_cast<int8_t>(maker.Below(10));
        const int32_t exponent =
            maker.OneIn(50) ? static_cast<int32_t>(random()) : static_cast<int32_t>(maker.Below(720)) - 360;
        ASSERT_EQ(Bits(DecimalDigitsToDouble(digits, count, exponent)),
                  Bits(reference::DecimalDigitsToDouble(digits, count, exponent)))
            << count << " digits, exponent " << exponent;
    }
}

} // namespace
} // namespace Kestrix
