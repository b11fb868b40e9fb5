// How the values of each type are written.

#include "atf/InstanceWriter.h"

#include "atf/Spelling.h"
#include "instances/Instance.h"
#include "model/Structure.h"
#include "plugin/hosttypes/Status.h"
#include "qkt/NumberText.h"
#include "qkt/RealCompare.h"
#include "util/conv/TimeFields.h"

#include <cmath>
#include <type_traits>

namespace Kestrix::atf {
namespace {

using namespace ov::qkt;

constexpr size_t kFlushSize = 1 << 14;

/// What the store holds for an item number that names no item. As a text it reads back as the same.
constexpr WideView kUnnamedItem = u"UNDEFINED";

/// Throws when numbers are wanted and the text is no item, other than the one that stands for none.
std::optional<int32_t> ItemNumber(const Field& field, const StringBase& text)
{
    if (!field.itemNumbers || (text.view() == kUnnamedItem && !field.attribute->enumeration()->HasItemName(text)))
        return std::nullopt;
    const int32_t number = field.attribute->enumeration()->GetItemValue(text);
    return field.itemNumbers->contains(number) ? std::optional(number) : std::nullopt;
}

} // namespace

int32_t InstanceWriter::CountToWrite(const ToInstKx& instance, int32_t index) const
{
    const ToAttributeKx& attribute = *instance.GetAttribute(index);
    const auto isWrittenUndefined = [&](int32_t position) {
        if (!instance.IsDefinedAt(index, position))
            return true;
        switch (attribute.type()) {
        case DataTypeCode::Short: {
            const int16_t value = instance.ValueAt<int16_t>(index, position).value_or(0);
            return !attribute.Is(LogicalKind::None) && value != 0 && value != 1;
        }
        case DataTypeCode::Long:
            return instance.ValueAt<int32_t>(index, position) == model_.UndefinedLong();
        case DataTypeCode::LongLong:
        case DataTypeCode::ULongLong:
            return instance.ValueAt<int64_t>(index, position) == model_.UndefinedLongLong();
        case DataTypeCode::String:
            return instance.ValueAt<StringBase>(index, position) == model_.UndefinedString();
        default:
            // A real is read back as the undefined one, and a time is left to its own rules.
            return false;
        }
    };
    int32_t count = instance.GetValueCountAt(index);
    while (count > 0 && isWrittenUndefined(count))
        --count;
    return count;
}

template <class T, class Append>
void InstanceWriter::WriteEach(const ToInstKx& instance, int32_t index, int32_t count, Append append)
{
    // A reader leaves a position without a value where it reads UNDEFINED, except in a list of reals, which takes
    // the undefined real there: a real that was never given is written as the value a host reads at its position.
    const bool hasGaps = !std::is_floating_point_v<T> && instance.GetDefinedCountAt(index) != count;
    T value{};
    for (int32_t done = 0; done < count; ++done) {
        if (done > 0)
            text_ += "\n,";
        if (hasGaps && !instance.IsDefinedAt(index, done + 1)) {
            text_ += kUndefined;
        } else {
            ThrowIfFailed(instance.GetValuesAt(index, done + 1, 1, &value, kStoredTypeOf<T>));
            append(value, done + 1);
        }
        if (text_.size() > kFlushSize)
            Flush();
    }
}

template <class T>
void InstanceWriter::WriteIntegers(const ToInstKx& instance, int32_t index, int32_t count, std::optional<T> undefined)
{
    WriteEach<T>(instance, index, count,
                 [&](T value, int32_t) { text_ += value == undefined ? kUndefined : NumberText(value).view(); });
}

void InstanceWriter::WriteValues(const ToInstKx& instance, int32_t index, int32_t count, const Field* field)
{
    const ToAttributeKx& attribute = *instance.GetAttribute(index);
    switch (attribute.type()) {
    case DataTypeCode::Byte:
        return WriteIntegers<uint8_t>(instance, index, count, std::nullopt);
    case DataTypeCode::Short:
        if (attribute.Is(LogicalKind::None))
            return WriteIntegers<int16_t>(instance, index, count, std::nullopt);
        return WriteEach<int16_t>(instance, index, count, [&](int16_t value, int32_t) {
            text_ += value == 0 ? "FALSE" : value == 1 ? "TRUE" : kUndefined;
        });
    case DataTypeCode::Long:
        return WriteIntegers<int32_t>(instance, index, count, model_.UndefinedLong());
    case DataTypeCode::LongLong:
    case DataTypeCode::ULongLong:
        return WriteIntegers<int64_t>(instance, index, count, model_.UndefinedLongLong());
    case DataTypeCode::Float:
        return WriteEach<float>(instance, index, count, [&](float value, int32_t) {
            AppendReal(value, IsNearlyEqualFloat(value, model_.UndefinedFloat()), kFloatDigits, field);
        });
    case DataTypeCode::Double:
        return WriteEach<double>(instance, index, count, [&](double value, int32_t) {
            AppendReal(value, IsNearlyEqualDouble(value, model_.UndefinedDouble()), kDoubleDigits, field);
        });
    case DataTypeCode::Time: {
        const bool alone = count == 1;
        return WriteEach<ToTimeKx>(instance, index, count, [&](const ToTimeKx& value, int32_t position) {
            AppendTime(value, position, alone);
        });
    }
    case DataTypeCode::String:
        return WriteEach<StringBase>(instance, index, count,
                                     [&](const StringBase& value, int32_t) { AppendString(value, field); });
    case DataTypeCode::Reference:
        return WriteReferences(instance, index);
    default:
        throw ToIntMsgKx(cErrCodeKx::WrongDataType)
            << u"The attribute " << instance.GetAttributeName(index).view() << u" of "
            << instance.GetEntity().GetInternalName().view() << u" holds values of a type that ATF cannot write.";
    }
}

void InstanceWriter::AppendReal(double value, bool isUndefined, int32_t digits, const Field* field)
{
    // A reader finds an instance by the whole numbers of its id, and takes only those written as such for it.
    constexpr double kWholeLimit = 0x1p63;
    const bool isId = field && field->role == FieldRole::Id;
    if (isUndefined || std::isnan(value))
        text_ += kUndefined;
    else if (isId && std::trunc(value) == value && std::abs(value) < kWholeLimit && !std::signbit(value))
        text_ += NumberText(static_cast<int64_t>(value)).view();
    else
        FormatAtfReal(value, digits, text_);
}

void InstanceWriter::AppendTime(const ToTimeKx& given, int32_t position, bool alone)
{
    // A reader takes UNDEFINED for no value. The marker for "none" is by default the time that a text which is no
    // time reads as, and a host reads it as that time: alone it is written as an empty text, in a list as its digits.
    const bool isDefaultMarker = given == ToTimeKx(std::string_view());
    if (given == model_.UndefinedTime() && (alone || !isDefaultMarker)) {
        text_ += isDefaultMarker ? "\"\"" : kUndefined;
        return;
    }
    const ToTimeKx time = ov::util::conv::shownTime(given);
    AsamDateYears().Check(time, position);
    char digits[ToTimeKx::kAsamDateLength + 1];
    time.FormatAsamDate(ToTimeKx::kAsamDateLength, digits);
    text_.append("\"").append(digits).append("\"");
}

void InstanceWriter::AppendString(const StringBase& text, const Field* field)
{
    if (text == model_.UndefinedString())
        text_ += kUndefined;
    else if (const std::optional<int32_t> number = field ? ItemNumber(*field, text) : std::nullopt)
        text_ += NumberText(*number).view();
    else
        text_.append("\"").append(EscapeAtfString(text)).append("\"");
}

} // namespace Kestrix::atf
