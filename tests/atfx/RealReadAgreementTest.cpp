// The reader converts a real number where it stands, in one walk over its token. Every value must be what the numeric
// format makes of the token cut out on its own, the way the reader took before, for numbers and for whatever else a
// file may hold where a number belongs.

#include "atfx/ValueTextReader.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace ATFX {
namespace {

/// The value of each token, as the numeric format reads the token alone.
std::vector<double> plainValues(const std::u16string& text)
{
    const auto format = ov::util::conv::createNumericFormat();
    std::vector<double> values;
    for (size_t at = text.find_first_not_of(u" \t\r\n"); at != std::u16string::npos;
         at = text.find_first_not_of(u" \t\r\n", at)) {
        const size_t end = std::min(text.find_first_of(u" \t\r\n", at), text.size());
        const std::u16string token = text.substr(at, end - at);
        const char16_t* tokenEnd = nullptr;
        values.push_back(format->toDouble(token.c_str(), tokenEnd));
        at = end;
    }
    return values;
}

template <class Real>
std::vector<double> readValues(const std::u16string& text)
{
    std::vector<Real> values(text.size() + 1);
    ValueTextReader reader(text.c_str(), Kestrix::kDataTypeOf<Real>, nullptr);
    values.resize(static_cast<size_t>(reader.read(values.data(), static_cast<int32_t>(values.size()))));
    return {values.begin(), values.end()};
}

/// The same, read a few values at a time, as a caller filling blocks does.
template <class Real>
std::vector<double> readValuesInPieces(const std::u16string& text)
{
    std::vector<Real> values(text.size() + 1);
    ValueTextReader reader(text.c_str(), Kestrix::kDataTypeOf<Real>, nullptr);
    size_t done = 0;
    for (int32_t piece = 1; done < values.size(); piece = piece % 7 + 1) {
        const int32_t read = reader.read(values.data() + done, piece);
        EXPECT_LE(read, piece);
        done += static_cast<size_t>(read);
        if (read < piece)
            break;
    }
    values.resize(done);
    return {values.begin(), values.end()};
}

void expectSameBits(const std::vector<double>& read, const std::vector<double>& plain, const std::u16string& text)
{
    ASSERT_EQ(read.size(), plain.size()) << testing::PrintToString(text);
    for (size_t i = 0; i < read.size(); ++i)
        ASSERT_EQ(std::bit_cast<uint64_t>(read[i]), std::bit_cast<uint64_t>(plain[i]))
            << i << " of " << testing::PrintToString(text);
}

std::vector<double> narrowed(std::vector<double> values)
{
    for (double& value : values)
        value = static_cast<float>(value);
    return values;
}

TEST(RealReadAgreement, TokensThatAreNoPlainNumberReadAsTheyDidAlone)
{
    const std::u16string texts[] = {
        u"1e 5 2", // the blank behind the letter ends the token
        u"1E\t5 1d\r\n+3",
        u"NaN INF -INF nan inf",
        u"1.5abc 2x 0x10 .5. -.e1 +-1",
        u"\u0131\u0132 1\u0661 2\u00A0", // low bytes of other characters count as they did
        u"1.25",                         // the number ends the text
        u"\v 5 6 \f 5 1 \v 2 \v\f",      // no white space, so a token of its own
        u"\v5 +\f5 1e\v3 5\f -\v.5",
        u"  \r\n 7.5e-3 \t",
        u"123456789012345678901234567890123456789012345678901234567890 "
        u"1234567890123456789012345678901234567890123456789012345678901", // 60 characters count
        u"0.000000000000000000000000000000000000000000000000000000001e400 5e-324 1e-400 -0 1e309",
    };
    for (const std::u16string& text : texts) {
        expectSameBits(readValues<double>(text), plainValues(text), text);
        expectSameBits(readValues<float>(text), narrowed(plainValues(text)), text);
    }
}

TEST(RealReadAgreement, GeneratedNumbersReadAsTheyDidAlone)
{
    std::mt19937_64 random(1234);
    const auto below = [&](size_t count) { return random() % count; };
    std::u16string text;
    for (int i = 0; i < 50'000; ++i) {
        std::u16string token;
        if (below(2) == 0)
            token += u"+-"[below(2)];
        const size_t digits = 1 + below(22);
        for (size_t d = 0; d < digits; ++d)
            token += static_cast<char16_t>(u'0' + below(10));
        if (below(3) != 0)
            token.insert(below(token.size() + 1), 1, u'.');
        if (below(4) == 0)
            token +=
                std::u16string(1, u"eEdD"[below(4)]) + (below(2) ? u"-" : u"") + std::u16string(1 + below(3), u'3');
        if (below(20) == 0)
            token += u"x1";
        text += token + std::u16string(1, u" \t\r\n"[below(4)]);
    }
    expectSameBits(readValues<double>(text), plainValues(text), u"(generated)");
    expectSameBits(readValues<float>(text), narrowed(plainValues(text)), u"(generated)");
    expectSameBits(readValuesInPieces<double>(text), plainValues(text), u"(generated, in pieces)");
}

TEST(RealReadAgreement, ControlCharactersOtherThanTabAndLineEndsBelongToTheirToken)
{
    // Vertical tab and form feed, which the number reader would step over, and runs of separators of any length.
    std::mt19937_64 random(5678);
    const auto below = [&](size_t count) { return random() % count; };
    const std::u16string spaces = u" \t\n\r\v\f";
    const auto someSpace = [&](size_t kinds) {
        std::u16string run;
        for (size_t n = below(4); n > 0; --n)
            run += spaces[below(kinds)];
        return run;
    };
    const std::u16string numbers[] = {u"5", u"-2.5e1", u".5", u"+7", u"1e3", u"0.205", u"-352.33447", u"5."};
    for (int text = 0; text < 2'000; ++text) {
        std::u16string value = someSpace(spaces.size());
        for (int token = 0; token < 8; ++token) {
            value += someSpace(spaces.size()) + numbers[below(std::size(numbers))];
            const size_t at = below(value.size() + 1);
            if (below(3) == 0)
                value.insert(at, 1, spaces[4 + below(2)]);
            value += someSpace(spaces.size()) + std::u16string(1, spaces[below(4)]);
        }
        value += someSpace(spaces.size());
        expectSameBits(readValues<double>(value), plainValues(value), value);
        expectSameBits(readValues<float>(value), narrowed(plainValues(value)), value);
    }
}

} // namespace
} // namespace ATFX
