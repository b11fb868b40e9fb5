#include "qkt/CharacterAttributes.h"
#include "qkt/CodePages.h"
#include "qkt/Exception.h"
#include "qkt/Utf8.h"

#include <gmock/gmock.h>

#include <locale>
#include <numeric>

namespace ov::qkt {
namespace {

TEST(CodePages, EveryAnsiByteSurvivesARoundTrip)
{
    std::string bytes(256, '\0');
    std::iota(bytes.begin(), bytes.end(), 0);
    const std::u16string wide = AnsiToWide::Convert(bytes, "");
    EXPECT_EQ(wide.substr(0x80, 33), u"€\x81‚ƒ„…†‡ˆ‰Š‹Œ\x8DŽ\x8F\x90‘’“”•–—˜™š›œ\x9DžŸ\xA0");
    EXPECT_EQ(WideToAnsi::Convert(wide, ""), bytes);
    EXPECT_EQ(WideToAnsi::Convert(u"\x80＂", ""), "??");
}

TEST(CodePages, AreChosenByExactName)
{
    EXPECT_EQ(WideToAnsi::Convert(u"a日本\\ü", "cp932"), "a\x93\xFA\x96\x7B\\?");
    EXPECT_EQ(AnsiToWide::Convert("a\x93\xFA\x96\x7B\\", "cp932"), u"a日本\\");
    EXPECT_EQ(WideToAnsi::Convert(u"aü", "US-ASCII"), "a?");
    for (const char* name : {"us-ascii", "cp932 ", "cp93"})
        EXPECT_THROW(GetCodePageID(name), exception::InvalidLocale) << name;

    char bytes[3] = {};
    EXPECT_THROW(WideToAnsi::Convert(u"日本", "cp932", bytes), osdep::WinError);
    EXPECT_THROW(WideToAnsi::ConvertPlain(u"a", "cp932", bytes), exception::InvalidLocale);
    EXPECT_EQ(WideToAnsi::ConvertPlain(u"\x80€", "", bytes), 2U);
    EXPECT_STREQ(bytes, "\x80?");
}

TEST(Utf8, EncodesEveryUnitOnItsOwn)
{
    EXPECT_EQ(WideToUtf8::Convert(u"Aé€\U0001F600"), "A\xC3\xA9\xE2\x82\xAC\xED\xA0\xBD\xED\xB8\x80");
    std::u16string all(0x10000, u'\0');
    std::iota(all.begin(), all.end(), 0);
    EXPECT_TRUE(Utf8ToWide::Convert(WideToUtf8::Convert(all)) == all);
}

TEST(Utf8, RefusesMalformedSequencesWithoutReadingPastThem)
{
    for (const std::string_view bad :
         {"\x80", "\xC0\x80", "\xC3", "\xC3Z", "\xE0\x9F\xBF", "\xE2\x82", "\xE2\x82Z", "\xF0\x9F\x98\x80", "\xFF"}) {
        const std::vector<char> exact(bad.begin(), bad.end());
        EXPECT_THROW(Utf8ToWide::Measure({exact.data(), exact.size()}), exception::InvalidSequence);
    }
}

TEST(Utf8, StopsBeforeWhatDoesNotFit)
{
    char bytes[3];
    WideView source = u"a€b";
    EXPECT_EQ(WideToUtf8::Measure(source, 3), 1U);
    EXPECT_EQ(WideToUtf8::EncodeInto(source, bytes, bytes + 3), 1U);
    EXPECT_EQ(source, u"€b");
    EXPECT_THROW(WideToUtf8::EncodeAll(source, bytes, bytes + 3), exception::BufferOverflow);
    char16_t unit = 0;
    EXPECT_THROW(Utf8ToWide::DecodeAll("ab", &unit, &unit + 1), exception::BufferOverflow);
    EXPECT_THROW(Utf8ToWide::DecodeAll("ab", &unit + 1, &unit), exception::InvalidArgument);
}

TEST(CharacterAttributes, AgreesWithCOnAscii)
{
    using enum CharacterClass;
    using C = std::ctype<char>;
    const std::pair<CharacterClass, C::mask> classes[] = {{Alnum, C::alnum}, {Alpha, C::alpha},  {Cntrl, C::cntrl},
                                                          {Digit, C::digit}, {Graph, C::graph},  {Lower, C::lower},
                                                          {Print, C::print}, {Punct, C::punct},  {Space, C::space},
                                                          {Upper, C::upper}, {XDigit, C::xdigit}};
    for (const auto& [ours, mask] : classes) {
        for (char16_t c = 0; c < 0x80; ++c)
            EXPECT_EQ(CharacterAttributes().Is(ours, c), (C::classic_table()[c] & mask) != 0) << mask << ' ' << +c;
    }
}

TEST(CharacterAttributes, KnowsTheCodePageUnlessTheLocaleIsC)
{
    EXPECT_EQ(CharacterAttributes().ToUpper('\xFF'), '\x9F');
    EXPECT_EQ(CharacterAttributes().ToUpper('\xB5'), '\xB5');
    EXPECT_EQ(CharacterAttributes("C").ToLower(u'Ä'), u'Ä');
    EXPECT_THROW(CharacterAttributes("no such locale"), exception::InvalidArgument2);
}

} // namespace
} // namespace ov::qkt
