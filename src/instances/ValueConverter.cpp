/*
 * Converts whole arrays between element types chosen at run time. ConvertValues checks the pair of
 * types, turns both codes into C++ types with nested visits, and runs one of two loops: one for
 * numbers and times, and one that builds a TextConversion when either side is text. The formats
 * and the time format object set through SetTypeFormat feed the text loop.
 */
#include "instances/ValueConverter.h"

#include "instances/Channel.h"
#include "instances/TextConversion.h"

namespace Kestrix {
namespace {

using enum DataTypeCode;

constexpr WideView kTimeAlphabet = u"ymdhnsf";

// The Time entry is required: setting it in the constructor creates the time format object, which
// ConvertValues dereferences without a test.
constexpr std::pair<DataTypeCode, WideView> kDefaultFormats[] = {
    {Byte, u"D"},
    {Short, u"D"},
    {Long, u"D"},
    {LongLong, u"D"},
    {ULongLong, u"D"},
    {Float, u"md.dddddddddesdd"},
    {Double, u"md.dddddddddesdd"},
    {Time, u"yyyymmddhhnnss"},
    {String, u"%s"},
    {Reference, u"D"},
};

// Used both at run time and at compile time. The three types that are not stored serve only as
// sources for the wider types named here, and references convert to nothing, not even to
// themselves.
constexpr bool Converts(DataTypeCode to, DataTypeCode from)
{
    switch (from) {
    case SByte:
        return to == Short;
    case UShort:
        return to == Long || to == Double;
    case ULong:
        return to == Double;
    default:
        return IsStoredType(from) && IsStoredType(to) && from != Reference && to != Reference;
    }
}

template <class To, class From>
cErrCodeKx ConvertNumbers(To* to, const From* from, int32_t count, const UndefinedValues& undefined)
{
    bool converted = true;
    // `&=` does not short-circuit, so the elements behind a failed one are still converted.
    for (int32_t i = 0; i < count; ++i)
        converted &= element::ConvertStored(to[i], from[i], undefined);
    return converted ? cErrCodeKx::Ok : cErrCodeKx::WrongDataType;
}

template <class To, class From>
cErrCodeKx ConvertTexts(To* to, const From* from, int32_t count, const TextConversion& conversion)
{
    cErrCodeKx result = cErrCodeKx::Ok;
    for (int32_t i = 0; i < count; ++i) {
        // The try block sits inside the loop so that an error code thrown for one element does not
        // stop the rest. `result` is set only on failure, so a later success does not hide an
        // earlier error.
        try {
            if (!conversion.Convert(to[i], from[i]))
                result = cErrCodeKx::WrongDataType;
        } catch (cErrCodeKx code) {
            result = code;
        }
    }
    return result;
}

} // namespace

ToValueConverterKx::ToValueConverterKx()
{
    for (const auto& [type, format] : kDefaultFormats)
        SetTypeFormat(format, type);
}

const StringBase& ToValueConverterKx::GetTypeFormat(DataTypeCode type) const
{
    // Types that are not stored have no slot of their own to index.
    return formats_[static_cast<size_t>(IsStoredType(type) ? type : Reference)];
}

cErrCodeKx ToValueConverterKx::SetTypeFormat(WideView format, DataTypeCode type)
{
    if (!IsStoredType(type))
        return cErrCodeKx::WrongDataType;
    // A new object, since a copy of this converter shares the old one.
    if (type == Time)
        timeFormat_ = ov::util::conv::createTimeFormatMapped(format, kTimeAlphabet);
    formats_[static_cast<size_t>(type)] = format;
    return cErrCodeKx::Ok;
}

cErrCodeKx ToValueConverterKx::ConvertValues(void* destination, DataTypeCode destinationType, const void* source,
                                             DataTypeCode sourceType, int32_t count, IEnumKx* enumeration) const
{
    // The pair of types is judged before the count and the pointers: an unsupported pair is
    // reported even for no elements, while null arrays are accepted when the count is below 1.
    if (!Converts(destinationType, sourceType))
        return cErrCodeKx::NotSupported;
    if (count < 1)
        return cErrCodeKx::Ok;
    if (!destination || !source)
        return cErrCodeKx::Failed;

    const auto convert = [&]<class To, class From>(std::type_identity<To>, std::type_identity<From>) {
        To* const to = static_cast<To*>(destination);
        const From* const from = static_cast<const From*>(source);
        // The visits instantiate this lambda for every pair of types, so the unsupported ones must
        // be discarded at compile time as well.
        if constexpr (!Converts(kDataTypeOf<To>, kDataTypeOf<From>))
            return cErrCodeKx::NotSupported;
        else if constexpr (std::same_as<To, StringBase> || std::same_as<From, StringBase>)
            return ConvertTexts(to, from, count, {undefined_, GetTypeFormat(sourceType), *timeFormat_, enumeration});
        else
            return ConvertNumbers(to, from, count, undefined_);
    };
    return VisitDataType(destinationType, [&](auto to) {
        return VisitDataType(sourceType, [&](auto from) { return convert(to, from); });
    });
}

} // namespace Kestrix
