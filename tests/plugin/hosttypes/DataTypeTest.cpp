/*
 * Pins down the type codes with their element sizes and names, and the rules for converting
 * numbers between types. The numeric codes are walked in order and checked in both directions,
 * from code to C++ type and back, while names are checked with their aliases and fallbacks.
 */
#include "plugin/hosttypes/DataType.h"

#include "support/Printers.h"

#include <cmath>

namespace Kestrix {
namespace {

using test::Utf8;

TEST(DataType, ElementsHaveTheSizesHostsExpect)
{
    constexpr uint32_t kSizes[] = {0, 1, 2, 4, 8, 4, 8, 16, 24, 8, 0, 8, 4, 2, 1, 0};
    for (uint32_t code = 0; code < std::size(kSizes); ++code) {
        const DataTypeCode type{code};
        EXPECT_EQ(DataTypeElementSize(type), kSizes[code]) << code;
        const auto codeOf = []<class T>(std::type_identity<T>) { return kDataTypeOf<T>; };
        // The inner check runs when a C++ type exists for the code. Codes 0, 10 and 15 have size
        // 0, and visiting them must throw WrongDataType instead.
        EXPECT_EQ(test::ThrownCode([&] { EXPECT_EQ(VisitDataType(type, codeOf), type); }),
                  kSizes[code] != 0 ? cErrCodeKx::Ok : cErrCodeKx::WrongDataType);
    }
}

TEST(DataType, NamesAreReadOrdinallyAndWithTheirAliases)
{
    const std::pair<WideView, DataTypeCode> cases[] = {
        {u"DT_DATE", DataTypeCode::Time},       {u"DT_BOOLEAN", DataTypeCode::Short},
        {u"DT_ID", DataTypeCode::Reference},    {u"dt_byte", DataTypeCode::Unknown},
        {u"DT_UNKNOWN", DataTypeCode::Unknown}, {u"", DataTypeCode::Unknown},
    };
    for (const auto& [name, type] : cases)
        EXPECT_EQ(DataTypeFromDtName(name), type) << Utf8(name);
    // Aliases work one way: DT_ID is read as Reference, but Reference has no name to write.
    EXPECT_EQ(Utf8(DataTypeName(DataTypeCode::Reference)), "DT_UNKNOWN");
    EXPECT_EQ(Utf8(DataTypeName(DataTypeCode::ULong)), "DT_UNKNOWN");

    EXPECT_EQ(AttributeTypeFromElementName(u"time_attribute"), DataTypeCode::Time);
    EXPECT_EQ(AttributeTypeFromElementName({}), DataTypeCode::Unknown);
    EXPECT_EQ(Utf8(AttributeEntityNameFromType(DataTypeCode::LongLong)), "");
    EXPECT_EQ(Utf8(SequenceNameFromType(DataTypeCode::ULongLong)), "double_sequence");
    EXPECT_EQ(Utf8(SequenceNameFromType(DataTypeCode::SByte)), "short_sequence");
}

TEST(DataType, IntegersWrapAndRealsSaturate)
{
    // Integers keep their low bits, so 300 - 256 gives 44. Reals drop the fraction and then stop
    // at the limits of the target, so -1.0 becomes 0 as an unsigned byte; NaN becomes 0 as well.
    EXPECT_EQ(ConvertNumber<uint8_t>(300), 44);
    EXPECT_EQ(ConvertNumber<int16_t>(-2.9), -2);
    EXPECT_EQ(ConvertNumber<uint8_t>(-1.0), 0);
    EXPECT_EQ(ConvertNumber<int32_t>(std::nan("")), 0);
    EXPECT_EQ(ConvertNumber<int32_t>(0x1p31F), INT32_MAX);
    EXPECT_EQ(ConvertNumber<int64_t>(-HUGE_VAL), INT64_MIN);
    EXPECT_EQ(ConvertNumber<uint64_t>(0x1p63), uint64_t{1} << 63);
    EXPECT_EQ(ConvertNumber<uint64_t>(0x1p64), UINT64_MAX);
    EXPECT_EQ(ConvertNumber<float>(-1e300), -HUGE_VALF);
}

} // namespace
} // namespace Kestrix
