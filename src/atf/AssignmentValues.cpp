// What each kind of literal becomes in each type.

#include "atf/Assignment.h"

#include "atf/ReadLog.h"
#include "instances/Instance.h"
#include "instances/RealConstants.h"
#include "instances/UnwritableTime.h"
#include "instances/ValueConverter.h"
#include "model/Structure.h"
#include "plugin/hosttypes/TextToDouble.h"
#include "qkt/Format.h"
#include "qkt/LeadingInteger.h"
#include "qkt/NumberText.h"

#include <cmath>

namespace Kestrix::atf {

using enum DataTypeCode;

void Assignment::Advance(DataTypeCode natural)
{
    if (cursor_.position == std::numeric_limits<int32_t>::max())
        throw cErrCodeKx::OutOfRange;
    ++cursor_.position;
    if (dialect_ != Dialect::V13 || !AwaitsSequence() || namedTarget_)
        return;
    if (type_ == Reference)
        type_ = natural;
    if (type_ != Reference)
        OpenSequence();
}

template <class T>
void Assignment::Store(const T& value)
{
    if (!channel_)
        return;
    cErrCodeKx code = channel_->SetValue(cursor_.position, value);
    if (code == cErrCodeKx::WrongDataType)
        code = cursor_.instance->SetValuesAt(cursor_.attribute, cursor_.position, 1, &value, kStoredTypeOf<T>);
    if (code == cErrCodeKx::OutOfMemory)
        throw code;
}

template <class T>
void Assignment::StoreRun(int32_t start, std::span<const T> values)
{
    if (!channel_ || values.empty())
        return;
    cErrCodeKx code = channel_->SetValues(start, static_cast<int32_t>(values.size()), values.data(), kStoredTypeOf<T>);
    // Converting into the channel's type may fail for some values only, which then merely lose their place.
    for (size_t at = 0; code == cErrCodeKx::WrongDataType && at < values.size(); ++at) {
        if (cursor_.instance->SetValuesAt(cursor_.attribute, start + static_cast<int32_t>(at), 1, &values[at],
                                          kStoredTypeOf<T>) == cErrCodeKx::OutOfMemory)
            throw cErrCodeKx::OutOfMemory;
    }
    if (code == cErrCodeKx::OutOfMemory)
        throw code;
}

void Assignment::StoreInteger(int64_t value)
{
    VisitNumberType(type_, [&]<class T>(std::type_identity<T>) { Store(static_cast<T>(value)); });
}

void Assignment::StoreReal(float single, double value)
{
    if (type_ == Float)
        Store(single);
    else if (type_ == Double)
        Store(value);
    else
        return;
    TakeRealId(type_ == Float ? single : value);
}

/// A real id is found by the whole number it holds, as a save writes it in a list of reals.
void Assignment::TakeRealId(double value)
{
    constexpr double kBeyond = 9223372036854775808.0;
    if (attribute_.isId && std::trunc(value) == value && value > -kBeyond && value < kBeyond)
        references_.SetId(static_cast<int64_t>(value));
}

void Assignment::AddUndefined()
{
    Advance(Reference);
    StoreReal(instance_.GetModel().UndefinedFloat(), instance_.GetModel().UndefinedDouble());
}

void Assignment::AddSpecial(SpecialReal special)
{
    Advance(Double);
    switch (special) {
    case SpecialReal::Undefined:
        return StoreReal(instance_.GetModel().UndefinedFloat(), instance_.GetModel().UndefinedDouble());
    case SpecialReal::NaN:
        return StoreReal(GetFloatNaN(), GetDoubleNaN());
    case SpecialReal::Infinity:
        return StoreReal(GetFloatInfinity(), GetDoubleInfinity());
    case SpecialReal::NegativeInfinity:
        return StoreReal(GetFloatNegInfinity(), GetDoubleNegInfinity());
    }
}

void Assignment::AddReal(double value)
{
    Advance(Double);
    StoreReal(ConvertNumber<float>(value), value);
}

void Assignment::AddReals(std::span<const double> values)
{
    // Advancing past a value that may open a sequence, or up to the last position, is left to `AddReal`.
    const bool onlyAdvances = dialect_ != Dialect::V13 || !AwaitsSequence() || namedTarget_;
    const auto room = static_cast<size_t>(std::numeric_limits<int32_t>::max() - cursor_.position);
    if (!onlyAdvances || values.size() > room) {
        for (const double value : values)
            AddReal(value);
        return;
    }
    const int32_t start = cursor_.position + 1;
    cursor_.position += static_cast<int32_t>(values.size());
    if (type_ == Double) {
        StoreRun(start, values);
        std::ranges::for_each(values, [this](double value) { TakeRealId(value); });
    } else if (type_ == Float) {
        std::vector<float> singles(values.size());
        std::ranges::transform(values, singles.begin(), ConvertNumber<float, double>);
        StoreRun(start, std::span<const float>(singles));
        std::ranges::for_each(singles, [this](float value) { TakeRealId(value); });
    }
}

void Assignment::AddBoolean(bool value)
{
    Advance(Short);
    if (type_ == Byte || type_ == Short || type_ == Long)
        StoreInteger(value);
}

void Assignment::AddCharacter(int32_t code)
{
    Advance(String);
    const auto byte = static_cast<char>(code);
    if (type_ == String)
        Store(StringBase(std::string_view(&byte, 1)));
    else if (type_ == Byte || type_ == Short || type_ == Long || type_ == LongLong)
        StoreInteger(code);
}

void Assignment::AddInteger(int64_t value)
{
    Advance(Double);
    StoreIntegerLiteral(value);
}

void Assignment::AddIntegerLiteral(std::string_view token)
{
    if (!IsBeyond64Bits(token))
        return AddInteger(IntegerValue(token));
    Advance(Double);
    if (type_ == Float || type_ == Double) {
        const double value = TextToDouble(token);
        return StoreReal(ConvertNumber<float>(value), value);
    }
    if (type_ == String || type_ == Reference || IsNumberType(type_))
        LogValueError(ov::Format("the integer %.64s lies beyond 64 bits.", token).view());
    StoreIntegerLiteral(IntegerValue(token));
}

void Assignment::StoreIntegerLiteral(int64_t value)
{
    if (type_ == String) {
        StoreNumberAsText(value);
    } else if (type_ == Reference) {
        DeferReference(value);
    } else if (IsNumberType(type_)) {
        StoreInteger(value);
        if (attribute_.isId)
            references_.SetId(value);
    }
}

void Assignment::AddString(const std::string& text)
{
    Advance(String);
    if (type_ == String)
        StoreText(text);
    else if (type_ == Time)
        StoreTime(text);
    else if (type_ == Reference)
        StoreReferenceByName(text);
}

namespace {

/// The time of a date text, whose fields are not checked: each runs on into the next larger one, a month beyond 12
/// into the next year.
ToTimeKx TimeOfDate(std::string text)
{
    constexpr size_t kMonthAt = 4;
    constexpr size_t kMonthWidth = 2;
    constexpr int32_t kMonths = 12;
    if (text.size() <= kMonthAt)
        return ToTimeKx(text);
    const int32_t month = ov::qkt::Atoi(std::string_view(text).substr(kMonthAt, kMonthWidth));
    if (month <= kMonths)
        return ToTimeKx(text);
    const int32_t year = ov::qkt::Atoi(std::string_view(text).substr(0, kMonthAt));
    text.replace(kMonthAt, std::min(kMonthWidth, text.size() - kMonthAt), "01");
    ToTimeKx time(text);
    const int64_t days =
        DateToDays(year + (month - 1) / kMonths, (month - 1) % kMonths + 1, 1) - DateToDays(year, 1, 1);
    time.SetSecondsField(time.GetSecondsField() + days * kSecondsPerDay);
    return time;
}

} // namespace

void Assignment::StoreTime(const std::string& text)
{
    const ToTimeKx time = TimeOfDate(text);
    // A save could not write it, and would fail on a time that the file does not show.
    if (const WritableYears& years = AsamDateYears(); !years.Holds(time)) {
        LogValueError(
            ov::Format("the time '%.64s' lies beyond the years %d to %d.", text, years.First(), years.Last()).view());
    }
    Store(time);
}

void Assignment::LogValueError(std::string_view problem)
{
    ToEntityKx& entity = instance_.GetEntity();
    ToAttributeKx* declared = entity.GetAttributeByIndex(attribute_.index);
    log_.Error(ov::Format("\n*** Attribute %s.%.64s: %s ***\n", entity.GetMappedName().view(),
                          declared ? declared->GetMappedName().view() : attribute_.name.view(), problem));
}

/// What an item number that names no item is held as.
constexpr WideView kIllegalItem = u"UNDEFINED";

void Assignment::LogUnnamedItem()
{
    ToEntityKx& entity = instance_.GetEntity();
    ToAttributeKx* declared = entity.GetAttributeByIndex(attribute_.index);
    log_.Write(ov::Format("\n*** Warning: Attribute '%s' holds %s, which names no item of its enumeration. ***\n",
                          declared ? declared->GetMappedName().view() : attribute_.name.view(), kIllegalItem));
}

void Assignment::StoreNumberAsText(int64_t value)
{
    IEnumKx* items = attribute_.enumeration ? attribute_.enumeration : attribute_.declaredItems;
    // Without items the number stands for its digits.
    if (!items)
        return Store(ov::qkt::NumberText(value).wide());
    StoreItemName(items, static_cast<int32_t>(value));
}

void Assignment::StoreItemName(IEnumKx* items, int32_t value)
{
    if (items->HasItemValue(value))
        return Store(items->GetItemName(value));
    log_.Error(" *** Illegal enumeration ***\n");
    LogUnnamedItem();
    Store(StringBase(kIllegalItem));
}

void Assignment::StoreText(const std::string& text)
{
    const StringBase wide(text);
    if (!attribute_.enumeration)
        return Store(wide);
    // An item is named without regard to case, and kept as the enumeration spells it, as every other road keeps it.
    if (attribute_.enumeration->HasItemName(wide))
        return Store(attribute_.enumeration->GetItemSpelling(wide));
    // What a number that names no item is held as reads back as the same, so a saved file loads as its source did.
    if (wide.view() == kIllegalItem) {
        log_.Error(" *** Illegal enumeration ***\n");
        LogUnnamedItem();
        return Store(wide);
    }
    log_.Error(" *** Illegal enumeration: ");
    log_.Trace(text);
    log_.Trace(" ***\n");
}

void Assignment::DeferReference(int64_t id)
{
    const ToEntityKx* target =
        namedTarget_ ? namedTarget_ : instance_.GetEntity().GetReferenceTarget(attribute_.index, 1);
    if (!HasCarrier())
        pending_.push_back({target, id, cursor_.position});
}

void Assignment::StoreReferenceByName(const std::string& name)
{
    ToEntityKx* target = instance_.GetEntity().GetReferenceTarget(attribute_.index, 1);
    if (!target || HasCarrier())
        return;
    if (ToInstKx* found = references_.FindOrCreateByName(attribute_.index, *target, StringBase(name)))
        instance_.SetValuesAt(attribute_.index, cursor_.position, 1, &found, Reference);
}

void Assignment::EndWithoutValues()
{
    // Nor does a list of references that an earlier assignment gave by id come back once the file is read.
    if (type_ == Reference && TakesPlaceOfList())
        references_.SetPending(attribute_.index, {});
    if (!channel_ || !IsStoredType(type_) || type_ == Reference)
        return;
    const UndefinedValues& undefined = instance_.GetModel().GetValueConverter().undefined();
    cursor_.position = 1;
    VisitDataType(type_, [&]<class T>(std::type_identity<T>) {
        if constexpr (IsStoredType(kStoredTypeOf<T>) && !std::is_pointer_v<T>)
            Store(undefined.Of<T>());
    });
    channel_->SetUndefined(1);
    // As a list does, it takes the place of what an earlier assignment gave the attribute.
    instance_.SetChannelLengthAt(attribute_.index, 1);
}

} // namespace Kestrix::atf
