#pragma once

#include "qkt/Format.h"
#include "qkt/LeadingInteger.h"

#include <algorithm>

/// The syntax of one conversion of a format. Only the formatter includes this.
namespace ov::qkt::detail {

struct Conversion {
    bool left = false;
    bool plus = false;
    bool blank = false;
    bool alternate = false;
    bool zeros = false;
    bool widthFromArgument = false;
    bool precisionFromArgument = false;
    int width = 0;
    /// Negative when none is given.
    int precision = -1;
    int bits = 32;
    char letter = 0;
    ConversionKind kind = ConversionKind::Text;

    size_t ArgumentCount() const noexcept { return 1U + widthFromArgument + precisionFromArgument; }
};

/// Takes conversions off the front of a format.
template <class Char>
class ConversionReader {
public:
    /// `rest` is the text behind a percent sign.
    explicit ConversionReader(std::basic_string_view<Char> rest) noexcept : rest_(rest) {}

    std::basic_string_view<Char> rest() const noexcept { return rest_; }

    std::optional<Conversion> Read() noexcept
    {
        Conversion conversion;
        while (ReadFlag(conversion)) {
        }
        conversion.widthFromArgument = Take("*");
        if (!conversion.widthFromArgument)
            conversion.width = ReadNumber();
        if (Take(".")) {
            conversion.precisionFromArgument = Take("*");
            if (!conversion.precisionFromArgument)
                conversion.precision = ReadNumber();
        }
        conversion.bits = ReadBits();
        return ReadLetter(conversion) ? std::optional(conversion) : std::nullopt;
    }

private:
    bool Take(std::string_view word) noexcept
    {
        if (!std::ranges::equal(rest_.substr(0, word.size()), word))
            return false;
        rest_.remove_prefix(word.size());
        return true;
    }

    bool ReadFlag(Conversion& conversion) noexcept
    {
        static constexpr std::pair<std::string_view, bool Conversion::*> kFlags[] = {
            {"-", &Conversion::left},      {"+", &Conversion::plus},  {" ", &Conversion::blank},
            {"#", &Conversion::alternate}, {"0", &Conversion::zeros},
        };
        for (const auto& [word, flag] : kFlags) {
            if (Take(word))
                return conversion.*flag = true;
        }
        return false;
    }

    int ReadNumber() noexcept
    {
        if (rest_.empty() || !IsAsciiDigit(rest_.front()))
            return 0;
        const auto number = qkt::ReadLeadingInteger<int>(rest_);
        rest_.remove_prefix(number.length);
        return std::min(number.value, kMaxFormatWidth);
    }

    int ReadBits() noexcept
    {
        static constexpr std::pair<std::string_view, int> kSizes[] = {
            {"ll", 64}, {"l", 32}, {"I64", 64}, {"I32", 32}, {"I", 64},
            {"z", 64},  {"j", 64}, {"L", 64},   {"hh", 8},   {"h", 16},
        };
        for (const auto& [word, bits] : kSizes) {
            if (Take(word))
                return bits;
        }
        return Conversion().bits;
    }

    bool ReadLetter(Conversion& conversion) noexcept
    {
        static constexpr std::pair<std::string_view, ConversionKind> kLetters[] = {
            {"sS", ConversionKind::Text},       {"di", ConversionKind::Signed},    {"eEfFgG", ConversionKind::Real},
            {"uoxX", ConversionKind::Unsigned}, {"cC", ConversionKind::Character},
        };
        if (rest_.empty() || !IsAscii(rest_.front()))
            return false;
        conversion.letter = static_cast<char>(rest_.front());
        for (const auto& [letters, kind] : kLetters) {
            if (letters.find(conversion.letter) != letters.npos) {
                conversion.kind = kind;
                rest_.remove_prefix(1);
                return true;
            }
        }
        return false;
    }

    std::basic_string_view<Char> rest_;
};

} // namespace ov::qkt::detail
