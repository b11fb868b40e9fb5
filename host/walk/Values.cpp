#include "host/walk/Values.h"

#include "qkt/Format.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace tavwalk {
namespace {

using Limits = std::numeric_limits<int64_t>;
constexpr double kInfinity = std::numeric_limits<double>::infinity();

constexpr int64_t kIntegers[] = {0,
                                 1,
                                 -1,
                                 2,
                                 3,
                                 7,
                                 50,
                                 70,
                                 127,
                                 255,
                                 32767,
                                 -32768,
                                 65535,
                                 2147483647,
                                 -2147483648,
                                 4294967295,
                                 -1234567890,
                                 9007199254740993,
                                 Limits::max(),
                                 Limits::min()};

constexpr double kReals[] = {0.0,
                             -0.0,
                             1.0,
                             1.5,
                             -2.25,
                             0.1,
                             3.141592653589793,
                             1e30,
                             1e-30,
                             1e300,
                             5e-324,
                             3.4028235e38,
                             123456789.125,
                             50.0,
                             -kInfinity,
                             kInfinity,
                             std::numeric_limits<double>::quiet_NaN()};

constexpr std::u16string_view kTexts[] = {
    u"",
    u"a",
    u"12",
    u"50",
    u"x y",
    u" padded ",
    u"\u00c4rger \u00df",
    u"line\nbreak",
    u"tab\there",
    u"quote\"'",
    u"back\\slash",
    u"\x01\x1f",
    u"\u20ac",
    u"\U0001F600",
    u"<&>",
    u"\xd800",
    u"ENDINSTELEM;",
    u"#1=X($);",
    u"(* note *)",
    u"a,b;c",
};

/// Dates by their fields; the last ones lie beyond what every format holds.
constexpr DateTime kDates[] = {
    {2026, 3, 12, 9, 30, 0, 250, 0, 0}, {1904, 1, 1, 0, 0, 0, 0, 0, 0},           {0, 1, 1, 0, 0, 0, 0, 0, 0},
    {1970, 1, 1, 0, 0, 0, 0, 0, 1},     {2000, 2, 29, 23, 59, 59, 999, 999, 999}, {9999, 12, 31, 23, 59, 59, 0, 0, 0},
    {10000, 1, 1, 0, 0, 0, 0, 0, 0},    {12000, 6, 1, 12, 0, 0, 0, 0, 0},         {-1, 12, 31, 0, 0, 0, 0, 0, 0},
};

constexpr int64_t kIds[] = {
    1, 2, 3, 4, 50, 70, 0, -1, 2147483647, 2147483648, 9007199254740993, Limits::max(), Limits::min()};
constexpr double kRealIds[] = {1.5, 50.0, 1e300, -0.5, std::numeric_limits<double>::quiet_NaN()};
constexpr std::u16string_view kTextIds[] = {u"12", u"50", u"abc", u"", u" 7"};

constexpr DataTypeCode kWritable[] = {DataTypeCode::Byte,     DataTypeCode::Short,  DataTypeCode::Long,
                                      DataTypeCode::LongLong, DataTypeCode::Float,  DataTypeCode::Double,
                                      DataTypeCode::Time,     DataTypeCode::String, DataTypeCode::ULongLong,
                                      DataTypeCode::ULong,    DataTypeCode::UShort, DataTypeCode::SByte};

constexpr uint32_t kCounts[] = {1, 1, 1, 1, 1, 1, 0, 2, 3, 5};

ToTimeKx DrawTime(Random& random)
{
    if (random.OneIn(12))
        return ToTimeKx::NotSet();
    return ToTimeKx(random.Pick(kDates));
}

StringBase DrawText(Random& random, IAttributeKx& attribute)
{
    IEnumKx* enumeration = attribute.GetEnumeration();
    if (enumeration && enumeration->GetItemCount() > 0 && !random.OneIn(6))
        return enumeration->GetItemNameAt(static_cast<uint32_t>(random.Below(enumeration->GetItemCount())));
    return StringBase(random.Pick(kTexts));
}

template <class T>
T DrawNumber(Random& random)
{
    if (std::floating_point<T> && random.OneIn(2))
        return ConvertNumber<T>(random.Pick(kReals));
    return ConvertNumber<T>(random.Pick(kIntegers));
}

template <class T, class Draw>
ValueSequence Sequence(uint32_t count, const Draw& draw)
{
    std::vector<T> values;
    for (uint32_t i = 0; i < count; ++i)
        values.push_back(draw());
    return {kDataTypeOf<T>, static_cast<int32_t>(count), values.data()};
}

/// The attribute's own type, unless it has none that a host can write.
DataTypeCode DrawType(Random& random, IAttributeKx& attribute)
{
    const DataTypeCode own = attribute.GetDataType();
    const bool writable = std::ranges::find(kWritable, own) != std::end(kWritable);
    return writable && !random.OneIn(8) ? own : random.Pick(kWritable);
}

} // namespace

ValueSequence DrawValues(Random& random, IAttributeKx& attribute)
{
    const DataTypeCode type = DrawType(random, attribute);
    const uint32_t count = random.Pick(kCounts);
    return VisitDataType(type, [&]<class T>(std::type_identity<T>) -> ValueSequence {
        if constexpr (std::is_same_v<T, ToTimeKx>)
            return Sequence<T>(count, [&] { return DrawTime(random); });
        else if constexpr (std::is_same_v<T, StringBase>)
            return Sequence<T>(count, [&] { return DrawText(random, attribute); });
        else if constexpr (std::is_pointer_v<T>)
            return {};
        else
            return Sequence<T>(count, [&] { return DrawNumber<T>(random); });
    });
}

ValueSequence DrawIds(Random& random, IAttributeKx& attribute)
{
    const uint32_t count = random.OneIn(10) ? 0 : random.OneIn(10) ? 2 : 1;
    const DataTypeCode own = attribute.GetDataType();
    const uint64_t kind = random.Below(8);
    if (kind == 0)
        return Sequence<StringBase>(count, [&] { return StringBase(random.Pick(kTextIds)); });
    if (kind == 1 || own == DataTypeCode::Float || own == DataTypeCode::Double)
        return Sequence<double>(
            count, [&] { return random.OneIn(2) ? random.Pick(kRealIds) : static_cast<double>(random.Pick(kIds)); });
    if (own == DataTypeCode::Long)
        return Sequence<int32_t>(count, [&] { return ConvertNumber<int32_t>(random.Pick(kIds)); });
    return Sequence<int64_t>(count, [&] { return random.Pick(kIds); });
}

StringBase DrawKey(Random& random, WideView entity, std::span<const int64_t> ids)
{
    const int64_t id = !ids.empty() && random.OneIn(2) ? random.Pick(ids) : random.Pick(kIds);
    switch (random.Below(16)) {
    case 0:
        return ov::Format(u"%s %I64d", entity, id);
    case 1:
        return ov::Format(u"%I64d  %s", id, entity);
    case 2:
        return ov::Format(u"%I64d", id);
    case 3:
        return ov::Format(u"%I64d Nothing", id);
    case 4:
        return ov::Format(u"x%I64d %s", id, entity);
    case 5:
        return ov::Format(u"99999999999999999999 %s", entity);
    case 6:
        return {};
    default:
        return ov::Format(u"%I64d %s", id, entity);
    }
}

int32_t DrawStart(Random& random, uint32_t count, Access access)
{
    const int32_t behind = static_cast<int32_t>(std::min<uint32_t>(count, std::numeric_limits<int32_t>::max() - 2)) + 1;
    switch (random.Below(10)) {
    case 0:
        return behind;
    case 1:
        return behind + 1;
    case 2:
        return random.OneIn(2) || access == Access::Write ? 0 : std::numeric_limits<int32_t>::max();
    default:
        return static_cast<int32_t>(random.Below(static_cast<uint64_t>(behind - 1))) + 1;
    }
}

int32_t DrawCount(Random& random, uint32_t count)
{
    switch (random.Below(8)) {
    case 0:
        return 0;
    case 1:
        return std::numeric_limits<int32_t>::max();
    case 2:
        return static_cast<int32_t>(std::min<uint32_t>(count, std::numeric_limits<int32_t>::max()));
    case 3:
        return -1;
    default:
        return static_cast<int32_t>(random.Below(4)) + 1;
    }
}

} // namespace tavwalk
