/*
 * Drives one value converter through conversions between numbers, text, times, undefined markers
 * and enumeration items. Many checks go through the fixture's As, which converts a single element
 * and turns a refusal into an empty optional; Read and Text build on it with text on one side.
 * Formats and undefined values set on the converter stay in force for the rest of a test, so the
 * order of checks inside a test matters. Between tests nothing carries over, because gtest builds
 * a new fixture for each. Arrays and error codes are checked by calling the converter directly.
 */
#include "instances/ValueConverter.h"

#include "instances/TimeText.h"
#include "plugin/hosttypes/EnumInterface.h"
#include "qkt/RefCounted.h"
#include "support/Printers.h"

#include <cmath>

namespace Kestrix {
namespace {

using test::Utf8;
using testing::ElementsAre;
using enum cErrCodeKx;

/// The items "off" = -1 and "on" = 300, as a host would hand them over.
class Switch final : public ov::qkt::RefCounted<IEnumKx> {
public:
    StringBase GetItemName(int32_t value) override
    {
        // The throw is an operand of the conditional, so a value other than -1 and 300 leaves by
        // exception and no text is returned for it.
        return value == -1 ? u"off" : value == 300 ? u"on" : throw EnumerationError;
    }
    int32_t GetItemValue(const StringBase& name) override
    {
        return name == u"off" ? -1 : name == u"on" ? 300 : throw EnumerationError;
    }

private:
    // A conversion that came to call one of these would get NotSupported instead of a plausible
    // answer.
    QueryResult QueryInterface(const InterfaceId&, void**) override { throw NotSupported; }
    StringBase GetName() override { throw NotSupported; }
    StringBase GetItemSpelling(const StringBase&) override { throw NotSupported; }
    int32_t GetItemCount() override { throw NotSupported; }
    StringBase GetItemNameAt(uint32_t) override { throw NotSupported; }
    int32_t GetItemValueAt(uint32_t) override { throw NotSupported; }
    int32_t* AddItem(const StringBase&) override { throw NotSupported; }
    int32_t* AddItemWithValue(const StringBase&, int32_t) override { throw NotSupported; }
    int32_t* AddItemOptionalValue(const StringBase&, const int32_t*) override { throw NotSupported; }
    IModelKx* GetModel() override { throw NotSupported; }
    bool IsForeignSchema() override { throw NotSupported; }
    IModelNamespaceKx* GetNamespace() override { throw NotSupported; }
    bool HasItemName(const StringBase&) override { throw NotSupported; }
    bool HasItemValue(int32_t) override { throw NotSupported; }
};

class ValueConverter : public testing::Test {
protected:
    /// Nothing for a value that is refused.
    template <class To, class From>
    std::optional<To> As(const From& from)
    {
        To to{};
        const cErrCodeKx code =
            converter.ConvertValues(&to, kDataTypeOf<To>, &from, kDataTypeOf<From>, 1, enumeration.get());
        // A pair of types without a conversion answers NotSupported, which fails here rather than
        // passing for a refused value.
        EXPECT_THAT(code, testing::AnyOf(Ok, WrongDataType));
        return code == Ok ? std::optional(to) : std::nullopt;
    }

    template <class To>
    std::optional<To> Read(const StringBase& text)
    {
        return As<To>(text);
    }

    // A given format is set for the source type and outlasts the call; an empty one leaves the
    // format set earlier in force.
    template <class From>
    std::string Text(const From& from, WideView format = {})
    {
        if (!format.empty())
            converter.SetTypeFormat(format, kDataTypeOf<From>);
        return Utf8(As<StringBase>(from).value_or(u"refused"));
    }

    ToValueConverterKx converter;
    // Null until a test adopts an enumeration, so As otherwise converts without items.
    IntrusivePtr<IEnumKx> enumeration;
    // 7 March 2009, 13:05:09.25: year, month, day, hour, minute and second, then the decimals of
    // the second.
    const ToTimeKx time{"2009030713050925"};
};

TEST_F(ValueConverter, ServesSomePairsOnly)
{
    using enum DataTypeCode;
    // The destination comes first. With a count of 0 the null pointers are not an error, so the
    // call only tells whether the pair is served; with a count of 1 they give Failed.
    for (const auto& [to, from] : {std::pair{Reference, Reference},
                                   {Blob, Long},
                                   {Long, Blob},
                                   {Byte, ULong},
                                   {String, UShort},
                                   {ULong, Long},
                                   {Long, DataTypeCode{99}}})
        EXPECT_EQ(converter.ConvertValues(nullptr, to, nullptr, from, 0), NotSupported);
    EXPECT_EQ(converter.ConvertValues(nullptr, Short, nullptr, SByte, 0), Ok);
    EXPECT_EQ(converter.ConvertValues(nullptr, Short, nullptr, SByte, 1), cErrCodeKx::Failed);
    EXPECT_EQ(As<int16_t>(int8_t{-3}), -3);
    EXPECT_EQ(As<int32_t>(uint16_t{65535}), 65535);
    EXPECT_EQ(As<double>(uint32_t{1234567890}), 1234567890.0);

    EXPECT_EQ(converter.SetTypeFormat(u"x", Blob), WrongDataType);
    // A format set for Reference is also reported for SByte, while Blob takes none.
    EXPECT_EQ(converter.SetTypeFormat(u"r", Reference), Ok);
    EXPECT_EQ(Utf8(converter.GetTypeFormat(SByte)), "r");
}

TEST_F(ValueConverter, AFailingElementKeepsItsDestinationAndStopsNothing)
{
    // 300 does not fit a byte and leaves its 9, whereas 1234567890 is written as 0. The 6 after
    // them is still converted, though the call as a whole reports WrongDataType.
    const int32_t from[] = {5, 300, 1234567890, 6};
    uint8_t to[] = {9, 9, 9, 9};
    EXPECT_EQ(converter.ConvertValues(to, DataTypeCode::Byte, from, DataTypeCode::Long, 4), WrongDataType);
    EXPECT_THAT(to, ElementsAre(5, 9, 0, 6));
}

TEST_F(ValueConverter, Ranges)
{
    EXPECT_EQ(As<int16_t>(-32768), -32768);
    EXPECT_EQ(As<int16_t>(32768), std::nullopt);
    // A 32-bit -1 wraps to the largest 64-bit value and that wraps back to -1 as int16_t, but
    // uint8_t refuses it.
    EXPECT_EQ(As<uint64_t>(-1), UINT64_MAX);
    EXPECT_EQ(As<int16_t>(UINT64_MAX), -1);
    EXPECT_EQ(As<uint8_t>(UINT64_MAX), std::nullopt);
    EXPECT_EQ(As<double>(UINT64_MAX), 0x1p64);

    // The range is checked before the fraction is cut: 254.9 gives 254, but 255.5 and -0.5 are
    // refused although cutting would give 255 and 0.
    EXPECT_EQ(As<uint8_t>(254.9), 254);
    for (const double outside : {255.5, -0.5, GetDoubleInfinity()})
        EXPECT_EQ(As<uint8_t>(outside), std::nullopt);
    // 2^31 is one more than INT32_MAX and is clamped, not refused.
    EXPECT_EQ(As<int32_t>(0x1p31F), INT32_MAX);
    EXPECT_EQ(As<uint64_t>(0x1p63), uint64_t{1} << 63);
    EXPECT_EQ(As<float>(1e300), GetFloatInfinity());

    EXPECT_EQ(As<int32_t>(ToTimeKx(1.0, 0.5)), 1);
    EXPECT_EQ(As<double>(ToTimeKx(1.0, 0.5)), 1.5);
    EXPECT_EQ(As<int32_t>(time), std::nullopt);
    EXPECT_EQ(As<ToTimeKx>(time.GetCalendarSeconds()), time);
    EXPECT_EQ(As<ToTimeKx>(time), time);
    EXPECT_EQ(As<ToTimeKx>(ToTimeKx::NotSet()), std::nullopt);
}

TEST_F(ValueConverter, UndefinedValues)
{
    UndefinedValues& undefined = converter.undefined();
    // Has to come before the assignments: once 7 is the undefined float, NAN is an ordinary value
    // and prints as "Nan".
    EXPECT_EQ(Text(NAN), ";;;;;");
    undefined.Of<float>() = 7.0F;
    undefined.Of<double>() = 1e300;
    undefined.Of<int32_t>() = -5;
    undefined.Of<ToTimeKx>() = time;

    // The neighbour of 1e300 still counts as undefined, so the match is not an exact one.
    EXPECT_EQ(As<int32_t>(std::nextafter(1e300, 0.0)), -5);
    EXPECT_EQ(As<int32_t>(GetDoubleNaN()), -5);
    EXPECT_EQ(As<float>(time), 7.0F);
    EXPECT_EQ(As<ToTimeKx>(-5), time);
    EXPECT_EQ(As<ToTimeKx>(INFINITY), time);
    EXPECT_EQ(Text(-5), ";;;;;");
    EXPECT_EQ(Text(time), ";;;;;");

    EXPECT_EQ(As<int32_t>(int16_t{-32767}), -32767);
    // From float to double the marker 7 passes as a plain number and does not become 1e300.
    EXPECT_EQ(As<double>(7.0F), 7.0);
    // NaN compares unequal to itself, so the bits are compared.
    EXPECT_EQ(std::bit_cast<uint64_t>(As<double>(NAN).value()), 0x7FFC000000000000U);
    EXPECT_EQ(Text(NAN), "Nan");
    EXPECT_EQ(Text(-INFINITY), "-INF");

    for (const char16_t* word : {u"nan", u"inf", u"-Inf", u"novalue", u";;;;;"}) {
        EXPECT_EQ(Read<int32_t>(word), -5);
        EXPECT_EQ(Read<ToTimeKx>(word), time);
    }
    EXPECT_EQ(Read<float>(u"NoValue"), 7.0F);
    EXPECT_EQ(Read<float>(u"-inf"), -INFINITY);
    EXPECT_EQ(std::bit_cast<uint32_t>(Read<float>(u"NAN").value()), 0x7FE00000U);
}

TEST_F(ValueConverter, ReadsNumbers)
{
    EXPECT_EQ(Read<int32_t>(u""), 0);
    EXPECT_EQ(Read<double>(u"12,5"), 12.5);
    EXPECT_EQ(Read<int64_t>(u"-1.29e2"), -129);
    EXPECT_EQ(Read<uint8_t>(u"255"), 255);
    for (const char16_t* text : {u"256", u"255.7", u"-1", u"1x"})
        EXPECT_EQ(Read<uint8_t>(text), std::nullopt);
    // Beyond the float range text is refused, while the double 1e300 became infinity.
    EXPECT_EQ(Read<float>(u"1e39"), std::nullopt);
}

TEST_F(ValueConverter, SixtyFourBitIntegersSurviveText)
{
    // 9007199254740993 is 2^53 + 1, which a double cannot hold; a detour through one would end in
    // 992.
    for (const int64_t value : {INT64_MIN, INT64_MAX, int64_t{9007199254740993}})
        EXPECT_EQ(Read<int64_t>(As<StringBase>(value).value()), value);
    EXPECT_EQ(Text(UINT64_MAX), "18446744073709551615");
    EXPECT_EQ(Read<uint64_t>(u"18446744073709551615"), UINT64_MAX);
    EXPECT_EQ(Read<int64_t>(u"9223372036854775808"), std::nullopt);
    EXPECT_EQ(Read<uint64_t>(u"-1"), std::nullopt);
}

TEST_F(ValueConverter, AppliesOnlyFormatsThatFit)
{
    EXPECT_EQ(Text(0.5), " 5.000000000e-01");
    EXPECT_EQ(Text(0.5, u"%g,"), "0.5.");
    EXPECT_EQ(Text(255, u"0x%04X"), "0x00FF");
    EXPECT_EQ(Text(7, u"ZZZ"), "007");
    EXPECT_EQ(Text(int64_t{7}, u"%ld m"), "7 m");
    // %ld takes 7 but not 2^32, which is then printed plainly and loses its unit; %I64d takes it.
    EXPECT_EQ(Text(int64_t{1} << 32, u"%ld m"), "4294967296");
    EXPECT_EQ(Text(int64_t{1} << 32, u"%I64d m"), "4294967296 m");
    // These want a pointer, a second argument, a width or a double, none of which a single integer
    // supplies, so the plain number is printed.
    for (const WideView format : {u"%s", u"%n", u"%d %d", u"%*d", u"%.1f"})
        EXPECT_EQ(Text(42, format), "42");
    EXPECT_EQ(Text(0.1F, u"%d"), "0.1");
}

TEST_F(ValueConverter, TimeFormatHoldsBothWaysAndForThisCopyAlone)
{
    const ToValueConverterKx before = converter;
    EXPECT_EQ(Text(time, u"dd.mm.yyyy hh:nn:ss.ff"), "07.03.2009 13:05:09.25");
    // Reads with the format that Text set in the line before; single digits are accepted for its
    // two-letter fields.
    EXPECT_EQ(Read<ToTimeKx>(u"7.3.2009 13:5:9.25"), time);
    converter = before;
    EXPECT_EQ(Text(time), "20090307130509");
}

TEST_F(ValueConverter, TimeDirectives)
{
    EXPECT_EQ(Text(time, u"%d.%m.%Y %H:%M:%S.%3s"), "07.03.2009 13:05:09.250");
    // A width of 2 leaves the last two digits of the year, %s gives one decimal of the second, and
    // the unknown %q loses its percent sign.
    EXPECT_EQ(Text(time, u"%2Y %I%p %s %q%%"), "09 01PM 2 q%");
    EXPECT_EQ(Utf8(FormatTimeText(ToTimeKx("2009030712"), u"%I%p")), "12AM");
    EXPECT_EQ(Text(time, u"%H%"), "Format Error!");
    EXPECT_EQ(Text(time, u"%2"), "Format Error!");
}

TEST_F(ValueConverter, EnumerationItemsConvertByName)
{
    enumeration = IntrusivePtr<IEnumKx>::Adopt(new Switch);
    EXPECT_EQ(Text(StringBase(u"ON")), "on");
    EXPECT_EQ(Text(int16_t{-1}), "off");
    EXPECT_EQ(Text(300.7), "on");
    EXPECT_EQ(Text(ToTimeKx(300.0, 0.5)), "on");
    EXPECT_EQ(Text(time), "refused");
    EXPECT_EQ(Read<float>(u"off"), -1.0F);
    // The item's number must fit the destination: 300 is too big for a byte, and -1 is refused for
    // uint64_t instead of wrapping.
    EXPECT_EQ(Read<uint8_t>(u"on"), std::nullopt);
    EXPECT_EQ(Read<uint64_t>(u"off"), std::nullopt);

    // "300" is no item name even though an item has that value, so its 9 stays. The code is
    // EnumerationError, which As would not accept, hence the direct call.
    const StringBase from[] = {u"on", u"300", u"Off"};
    int32_t to[] = {9, 9, 9};
    EXPECT_EQ(converter.ConvertValues(to, DataTypeCode::Long, from, DataTypeCode::String, 3, enumeration.get()),
              EnumerationError);
    EXPECT_THAT(to, ElementsAre(300, 9, -1));
}

} // namespace
} // namespace Kestrix
