/*
 * Checks the text that XmlAttribute::writeValues leaves in an XML element. Each test wraps a
 * vector as a ValueSequence and writes it at a start position into the fixture's one element, then
 * compares the element's text. Between them the tests cover spelling, splicing into existing
 * values, refused positions, and long lists while a file write fails.
 */
#include "ReadFixture.h"

#include "atfx/DomBuilder.h"
#include "atfx/XmlAttribute.h"
#include "plugin/hosttypes/ValueSequence.h"
#include "support/FileFault.h"
#include "util/xml/Owned.h"

#include <xercesc/dom/DOMImplementation.hpp>

#include <numeric>

namespace ATFX {
namespace {

template <class T>
ValueSequence Of(const std::vector<T>& values)
{
    return {Kestrix::kDataTypeOf<T>, static_cast<int32_t>(values.size()), values.data()};
}

class ValueTextWriteTest : public ReadTest {
protected:
    /// The text of an element that held `before`, after the values were written into it.
    std::string Written(const ValueSequence& values, int32_t start = 0, const char16_t* before = nullptr)
    {
        if (before)
            domHelper::setText(element, before);
        XmlAttribute(log).writeValues(element, false, start, values);
        const std::string text = Utf8(domHelper::elementTextString(element));
        // Empties the shared element for the next call. A write that throws skips this, so the
        // call after it should bring its own `before`.
        element->setTextContent(nullptr);
        return text;
    }

    // Must stay declared before `element`, whose initializer uses it.
    ov::util::xml::Owned<DOMDocument> document{xercesc::DOMImplementation::getImplementation()->createDocument()};
    DOMElement* element = domHelper::createRootElement(document.get(), u"v");
};

TEST_F(ValueTextWriteTest, SpellsNumbersAndTimes)
{
    using Limits = std::numeric_limits<double>;
    // Fifteen significant digits, except for max(): rounded to 1.79769313486232e+308 it would
    // exceed the range of double.
    EXPECT_EQ(Written(Of<double>({0.0, -0.0, -Limits::quiet_NaN(), Limits::infinity(), -Limits::infinity(), 1e20,
                                  3.14159265358979323, Limits::max()})),
              "0 -0 NaN INF -INF 1e+20 3.14159265358979 1.7976931348623157e+308");
    // The float is widened first, so its own rounding error shows within the fifteen digits.
    EXPECT_EQ(Written(Of<float>({0.1F})), "0.100000001490116");
    EXPECT_EQ(Written(Of<uint8_t>({0, 65, 255})), "0 65 255");
    EXPECT_EQ(Written(Of<uint64_t>({UINT64_MAX})), "18446744073709551615");
    EXPECT_EQ(Written(Of<ToTimeKx>({ToTimeKx("200403050607085"), ToTimeKx(Kestrix::DateTime{-44, 3, 15})})),
              "2004-03-05T06:07:08.5 -0044-03-15T00:00:00");
}

TEST_F(ValueTextWriteTest, SplicesIntoTheValuesThatAreThere)
{
    const ValueSequence nines = Of<int32_t>({9, 9});
    EXPECT_EQ(Written(nines, 1, u"1 2 3 4"), "1 9 9 4");
    // Position 3 is the last of four, so one nine replaces it and the other lengthens the list.
    EXPECT_EQ(Written(nines, 3, u"1 2 3 4"), "1 2 3 9 9");
    // An empty element holds no values, so starting at 1 would leave a gap.
    EXPECT_EQ(ThrownCode([&] { Written(nines, 1); }), cErrCodeKx::OutOfRange);
    EXPECT_EQ(ThrownCode([&] { Written(nines, 5, u"1 2 3 4"); }), cErrCodeKx::OutOfRange);
    EXPECT_EQ(Written(Of<void*>({nullptr}), 1, uR"(#xpointer(id("tav3") id("tav4") id("tav5")))"),
              R"(#xpointer(id("tav3") id("tav0") id("tav5")))");

    const XmlAttribute text(log);
    text.writeValues(element, false, 0, Of<StringBase>({u"a", u"b", u"c"}));
    // Replaces "c" and appends one; XML 1.0 cannot hold a form feed, hence the underscore.
    text.writeValues(element, false, 2, Of<StringBase>({u"\f", u"\t"}));
    EXPECT_EQ(Utf8(element->getTextContent()), "ab_\t");
}

TEST_F(ValueTextWriteTest, LongListsAreTheSameWithOrWithoutTheTemporaryFile)
{
    std::vector<int32_t> numbers(10'000);
    std::iota(numbers.begin(), numbers.end(), 0);
    std::string expected = "0";
    for (size_t i = 1; i < numbers.size(); ++i)
        expected += " " + std::to_string(i);

    EXPECT_EQ(Written(Of(numbers)), expected);
    const test::FileFault fullDisk(test::FileCall::Write, 2);
    EXPECT_EQ(Written(Of(numbers)), expected);
    // Without this, the comparison above could pass with no write having failed.
    EXPECT_TRUE(fullDisk.struck());
}

} // namespace
} // namespace ATFX
