#include "atfx/ValueTextWriter.h"

#include "platform/Temporary.h"
#include "plugin/hosttypes/PluginInstance.h"
#include "plugin/hosttypes/TextToDouble.h"
#include "plugin/hosttypes/ValueSequenceBase.h"
#include "qkt/Format.h"
#include "qkt/NumberText.h"
#include "qkt/SafeInteger.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace ATFX {
namespace {

using ov::qkt::NumberText;

constexpr int32_t kMaxValuesInMemory = 1000;
constexpr int32_t kValuesPerBlock = 4096;
/// The letters of the fields that a pattern writes exactly, in the order of `TimeFields`.
constexpr WideView kWholeFields = u"YMDhms";
using WholeFields = std::array<int64_t, kWholeFields.size()>;

WholeFields wholeFields(const ov::util::conv::TimeFields& time)
{
    return {time.year, time.month, time.day, time.hour, time.minute, time.second};
}

void appendIsoTime(StringBase& out, const ov::util::conv::TimeFields& time)
{
    constexpr int kFractionDigits = 21;
    ov::AppendFormat(out, u"%s%04d-%02d-%02dT%02d:%02d:%02d", time.year < 0 ? u"-" : u"", std::abs(time.year),
                     time.month, time.day, time.hour, time.minute, time.second);
    const NumberText fraction = NumberText::Fixed(time.fraction, kFractionDigits);
    const std::string_view digits = fraction.view().substr(1);
    AppendAscii(out, digits.substr(0, digits.find_last_not_of("0.") + 1));
}

/// Writes `value` as "%.15g" would when its shortest exact spelling has at most 15 digits, and answers whether it did.
/// A normal double is then within half its last place of those digits, far less than half a place of the 15th digit,
/// so rounding it to 15 digits gives just them back; what is left is to lay them out as "%g" does.
bool appendShortGeneral(StringBase& out, double value)
{
    constexpr int kDigits = 15;
    constexpr int kLowestFixedExponent = -4;
    if (!std::isnormal(value) && value != 0)
        return false;
    // Such as "-1.2345e+02"; the digits carry no trailing zeros but for the one of zero itself.
    char text[32];
    const char* const end = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific).ptr;
    const char* const mantissa = text + std::signbit(value);
    const char* const exponentMark = std::find(mantissa, end, 'e');
    const bool point = exponentMark - mantissa > 1;
    const int digitCount = static_cast<int>(exponentMark - mantissa) - point;
    if (digitCount > kDigits)
        return false;
    int exponent = 0;
    std::from_chars(exponentMark + 1 + (exponentMark[1] == '+'), end, exponent);
    if (exponent < kLowestFixedExponent || exponent >= kDigits) {
        AppendAscii(out, std::string_view(text, end));
        return true;
    }
    char digits[kDigits];
    digits[0] = mantissa[0];
    std::copy(mantissa + 1 + point, exponentMark, digits + 1);
    char fixed[kDigits + 8];
    char* next = std::copy(static_cast<const char*>(text), mantissa, fixed);
    if (exponent < 0) {
        next = std::fill_n(std::copy_n("0.", 2, next), -exponent - 1, '0');
        next = std::copy_n(digits, digitCount, next);
    } else {
        const int whole = exponent + 1;
        next = std::copy_n(digits, std::min(whole, digitCount), next);
        if (digitCount > whole) {
            *next++ = '.';
            next = std::copy(digits + whole, digits + digitCount, next);
        } else {
            next = std::fill_n(next, whole - digitCount, '0');
        }
    }
    AppendAscii(out, std::string_view(fixed, next));
    return true;
}

} // namespace

void appendRealText(StringBase& out, double value)
{
    constexpr int kDigits = 15;
    constexpr int kExactDigits = 17;
    if (!std::isfinite(value)) {
        out += std::isnan(value) ? u"NaN" : value > 0 ? u"INF" : u"-INF";
        return;
    }
    if (appendShortGeneral(out, value))
        return;
    const NumberText text = NumberText::General(value, kDigits);
    const bool roundsToInfinity = std::abs(value) > 1e308 && std::isinf(Kestrix::TextToDouble(text.view()));
    AppendAscii(out, roundsToInfinity ? NumberText::General(value, kExactDigits).view() : text.view());
}

StringBase idText(int64_t id)
{
    return ov::Format(u"tav%d", id);
}

StringBase referenceToken(const Kestrix::IPluginInstanceKx* instance)
{
    return ov::Format(u"id(\"%s\")", idText(instance ? instance->GetId() : 0));
}

ValueTextWriter::ValueTextWriter(const StringBase* timeFormat)
    : timeFormat_(timeFormat ? ov::util::conv::createTimeFormat(*timeFormat) : nullptr),
      pattern_(timeFormat ? *timeFormat : StringBase())
{
    for (size_t field = 0; field < written_.size(); ++field)
        written_[field] = pattern_.view().find(kWholeFields[field]) != WideView::npos;
    if (timeFormat)
        reader_ = std::make_unique<ValueTextReader>(u"", DataTypeCode::Time, timeFormat);
}

StringBase ValueTextWriter::text(const ValueSequenceBase& values) const
{
    if (!HasElementLayout(values.GetType()) || values.GetType() == DataTypeCode::String)
        throw cErrCodeKx::WrongValueType;
    StringBase text;
    if (values.GetCount() <= kMaxValuesInMemory || !stage(text, values))
        append(text, values, 0, values.GetCount());
    return text;
}

bool ValueTextWriter::stage(StringBase& out, const ValueSequenceBase& values) const
{
    bool written = false;
    try {
        const ov::platform::TemporaryFile temporary(u"OV");
        StringBase block;
        uint32_t length = 0;
        for (int32_t first = 0, count = 0; first < values.GetCount(); first += count) {
            count = std::min(kValuesPerBlock, values.GetCount() - first);
            block.Resize(0, 0, false);
            append(block, values, first, first + count);
            temporary.file().Write(block.c_str(), block.size() * sizeof(char16_t));
            length = ov::qkt::SafeInteger::Add(length, block.size());
        }
        written = true;
        out = StringBase(length, u' ');
        if (temporary.file().ReadAt(0, out.begin(), length * sizeof(char16_t)) != length * sizeof(char16_t))
            throw cErrCodeKx::ReadFailed;
    } catch (const ov::platform::SystemError&) {
        if (written)
            throw cErrCodeKx::ReadFailed;
    }
    return written;
}

void ValueTextWriter::append(StringBase& out, const ValueSequenceBase& values, int32_t first, int32_t last) const
{
    VisitDataType<Kestrix::IPluginInstanceKx*>(values.GetType(), [&]<class T>(std::type_identity<T>) {
        const std::span<const T> elements = values.Elements<T>();
        for (int32_t index = first; index < last; ++index) {
            if (index > 0)
                out += u' ';
            if constexpr (std::integral<T>)
                AppendAscii(out, NumberText(elements[index]).view());
            else if constexpr (std::floating_point<T>)
                appendRealText(out, elements[index]);
            else if constexpr (std::is_same_v<T, ToTimeKx>)
                appendTime(out, elements[index], index);
            else if constexpr (std::is_pointer_v<T>)
                out += referenceToken(elements[index]);
        }
    });
}

void ValueTextWriter::appendTime(StringBase& out, const ToTimeKx& given, int32_t index) const
{
    // Four digits and a sign.
    static const Kestrix::WritableYears years(ValueTextReader::kFirstYear, ValueTextReader::kLastYear);
    const ToTimeKx time = ov::util::conv::shownTime(given);
    if (!timeFormat_ || written_[0])
        years.Check(time, index + 1);
    const ov::util::conv::TimeFields fields = ov::util::conv::fieldsOf(time);
    if (!timeFormat_)
        return appendIsoTime(out, fields);
    // Without a month, and without a year or in the year 0, the day is read as the days of a span from 0000-01-01,
    // so a time that a span can reach is written as one, and any other as the span to its day of the month in
    // January of the year 0, which keeps the fields that the pattern writes. A time that is not set breaks down as
    // 0000-01-01.
    ov::util::conv::TimeFields written = fields;
    if (!written_[1] && (!written_[0] || fields.year == 0)) {
        constexpr int64_t kSecondsPerDay = 86'400;
        const int64_t seconds = time.GetSecondsField();
        if (time == ToTimeKx::NotSet())
            written.day = 0;
        else if (seconds >= -ToTimeKx::kEpoch && seconds <= std::numeric_limits<int32_t>::max() - ToTimeKx::kEpoch)
            written.day = static_cast<uint32_t>((seconds + ToTimeKx::kEpoch) / kSecondsPerDay);
        else
            written.day = fields.day - 1;
    }
    const size_t start = out.size();
    timeFormat_->append(out, written);
    if (time != ToTimeKx::NotSet() && !readsBack(out.c_str() + start, fields)) {
        StringBase iso;
        appendIsoTime(iso, fields);
        throw UnwritableTime{index + 1, ov::Format(u"the time format '%s' writes the time %s as '%s', which it reads "
                                                   u"as another time",
                                                   pattern_, iso, out.view().substr(start))};
    }
}

bool ValueTextWriter::readsBack(const char16_t* text, const ov::util::conv::TimeFields& fields) const
{
    ToTimeKx time;
    reader_->reset(text);
    try {
        if (!reader_->readTimeToken(time) || reader_->skipToken())
            return false;
    } catch (cErrCodeKx) {
        return false;
    }
    const WholeFields written = wholeFields(fields);
    const WholeFields read = wholeFields(ov::util::conv::fieldsOf(time));
    for (size_t field = 0; field < written.size(); ++field)
        if (written_[field] && read[field] != written[field])
            return false;
    return true;
}

} // namespace ATFX
