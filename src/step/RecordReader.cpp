/*
 * Receives the parser's calls for each record and stores the parameters in a new instance. The
 * current attribute and position are shared state: the value methods write there, and
 * NextParameter moves on. A record must be begun before any of these, as they use the instance
 * without a test. References are not resolved here but noted in the cache with their place, since
 * a record may name an instance that comes later in the file.
 */
#include "step/RecordReader.h"

#include "instances/Instance.h"
#include "instances/UnwritableTime.h"
#include "model/Structure.h"
#include "plugin/hosttypes/TextToDouble.h"
#include "qkt/Format.h"
#include "qkt/LeadingInteger.h"
#include "step/Header.h"
#include "step/InverseSide.h"
#include "step/Strings.h"

#include <algorithm>
#include <utility>

namespace Kestrix::step {
namespace {

using ov::qkt::ReadLeadingInteger;

constexpr int32_t kHeaderEntityId = -1;

uint64_t InstanceNumber(std::string_view token)
{
    // For "#12" this reads from index 1. Without a "#", npos + 1 wraps to 0 and the whole token is
    // read.
    return ReadLeadingInteger<uint64_t>(token.substr(token.find('#') + 1)).value;
}

int32_t GrownSize(int32_t size)
{
    if (size < 10)
        return size <= 1 ? 3 : 10;
    // Sizes 0 and 1 give 3, 2 to 9 give 10, 100 gives 200 and 101 gives 151. The product is formed
    // in 64 bits and capped, as it could overflow 32.
    const int64_t grown = size <= 100 ? int64_t{size} * 2 : int64_t{size} * 3 / 2;
    return static_cast<int32_t>(std::min<int64_t>(grown, std::numeric_limits<int32_t>::max()));
}

/// Bytes and shorts take the low bits; a wider type takes only what it can hold.
template <class T>
std::optional<T> IntegerAs(std::string_view text)
{
    if constexpr (std::floating_point<T>) {
        return ConvertNumber<T>(TextToDouble(text));
    } else if constexpr (sizeof(T) < sizeof(int32_t)) {
        return static_cast<T>(ov::qkt::Atoi64(text));
    } else {
        const auto number = ReadLeadingInteger<T>(text);
        // A minus sign before an unsigned number is refused unless the value is zero, so "-0"
        // passes and "-1" does not. In the branch above, "300" for a byte becomes 44.
        const bool wrapped = std::is_unsigned_v<T> && text[0] == '-' && number.value != 0;
        return number.overflow || wrapped ? std::nullopt : std::optional(number.value);
    }
}

} // namespace

void RecordReader::BeginHeaderEntity(std::string_view name)
{
    const StringBase wideName(name);
    ToEntityKx* entity = store_.FindEntityByName(wideName);
    // An unknown name gets an entity here, where BeginInstance stops the read. Header records have
    // no number, so none is entered in the cache.
    BeginRecord(entity ? *entity : CreateHeaderEntity(store_, wideName, kHeaderEntityId), name);
}

void RecordReader::BeginInstance(std::string_view number, std::string_view name)
{
    ToEntityKx* entity = store_.FindEntityByName(StringBase(name));
    // The dereference below relies on Stop not returning.
    if (!entity)
        log_.Stop("\nEntity not found:" + std::string(name) + '\n');
    BeginRecord(*entity, name);
    cache_->AddInstance(InstanceNumber(number), *instance_);
    // The first attribute may itself be one that the file leaves out. This must follow
    // BeginRecord, which sets the attribute back to 1.
    SkipInverseAttributes();
}

void RecordReader::BeginRecord(ToEntityKx& entity, std::string_view name)
{
    if (entity.IsAbstract())
        log_.Stop("\nEntity is abstract:" + std::string(name) + '\n');
    cErrCodeKx code{};
    instance_ = entity.CreateInstance(&code);
    ThrowIfFailed(code);
    attribute_ = position_ = 1;
    derivedMarks_.clear();
    savedAttribute_ = 0;
}

void RecordReader::NextParameter()
{
    // At level 1 a parameter belongs to the record itself; deeper down it is an element of an
    // aggregate.
    if (listLevel_ == 1)
        NextAttribute();
    else
        NextPosition();
}

void RecordReader::NextAttribute()
{
    ++attribute_;
    position_ = 1;
    SkipInverseAttributes();
    // Ends a detour to a marked attribute: the saved place overrides the step just made from
    // there.
    if (savedAttribute_ != 0)
        attribute_ = std::exchange(savedAttribute_, 0);
    if (derivedMarks_.empty())
        return;
    // Marked attributes get their values late, from parameters that arrive at own attributes. With
    // 1 marked, 2 inherited and 3 own, reaching 3 saves it and turns to 1; the next call returns
    // to 3.
    if (const ToAttributeKx* attribute = instance_->GetAttribute(attribute_);
        !attribute || attribute->Is(Inheritance::Own)) {
        savedAttribute_ = std::exchange(attribute_, derivedMarks_.front());
        derivedMarks_.pop_front();
    }
}

void RecordReader::NextPosition()
{
    ++position_;
    // Room is made before the value arrives: position 4 in a channel of size 3 enlarges it to 10.
    if (ToChaHandleKx* channel = instance_->GetChannelAt(attribute_); channel && position_ > channel->GetSize())
        channel->SetSize(GrownSize(channel->GetSize()));
}

/// A file holds only the explicit side of a relation.
void RecordReader::SkipInverseAttributes()
{
    while (instance_->GetAttribute(attribute_) && IsInverseSide(*instance_->GetAttribute(attribute_)))
        ++attribute_;
}

void RecordReader::DerivedMark()
{
    if (listLevel_ == 1)
        derivedMarks_.push_back(attribute_);
}

DataTypeCode RecordReader::type() const
{
    return instance_->GetEntity().GetAttributeType(attribute_);
}

template <class T>
void RecordReader::Store(const T& value)
{
    // A value of another type than the attribute's is dropped silently, so callers convert first.
    // Of the codes that SetValue returns, just OutOfMemory ends the read.
    if (type() != kStoredTypeOf<T>)
        return;
    ToChaHandleKx* channel = instance_->GetChannelAt(attribute_);
    if (!channel || channel->SetValue(position_, value) == cErrCodeKx::OutOfMemory)
        throw cErrCodeKx::OutOfMemory;
}

void RecordReader::Integer(std::string_view text)
{
    if (!IsNumberType(type()))
        return;
    // The visitor picks the T of the attribute's type, so Store accepts the converted value.
    VisitNumberType(type(), [&]<class T>(std::type_identity<T>) {
        if (const std::optional<T> value = IntegerAs<T>(text))
            Store(*value);
    });
}

void RecordReader::Real(std::string_view text)
{
    const double value = TextToDouble(text);
    // Only float needs a conversion. For any other type than double, Store drops the value.
    if (type() == DataTypeCode::Float)
        Store(ConvertNumber<float>(value));
    else
        Store(value);
}

void RecordReader::String(std::string_view text)
{
    const StringBase value = StepUnescapeString(text);
    if (type() != DataTypeCode::Time)
        return Store(value);
    const ov::NarrowStringBase digits(value);
    const ToTimeKx time(digits.view());
    // A save could not write it, and would fail on a time that the file does not show.
    if (const WritableYears& years = AsamDateYears(); !years.Holds(time))
        log_.Write(ov::Format("\n*** Attribute %s.%s: the time '%.64s' lies beyond the years %d to %d. ***\n",
                              instance_->GetEntity().GetMappedName().view(),
                              instance_->GetAttribute(attribute_)->GetMappedName().view(), digits.view(), years.First(),
                              years.Last()));
    // The time is stored even when the log has warned about it.
    Store(time);
}

void RecordReader::Item(std::string_view text)
{
    Store(StepUnescapeString(text));
}

// The letter after the leading dot decides: ".F." gives 0, ".T." gives 1 and anything else 2.
// Number types outside the range from Byte to Long get nothing.
void RecordReader::Logical(std::string_view text)
{
    // An enumeration may have an item that is spelled like a logical value.
    if (const ToAttributeKx* attribute = instance_->GetAttribute(attribute_);
        attribute && attribute->Is(TypeOrigin::Enumeration))
        Item(text);
    else if (type() >= DataTypeCode::Byte && type() <= DataTypeCode::Long)
        Integer(text[1] == 'F' ? "0" : text[1] == 'T' ? "1" : "2");
}

void RecordReader::Reference(std::string_view text)
{
    if (cache_ && type() == DataTypeCode::Reference)
        cache_->AddReference({instance_, attribute_, position_, InstanceNumber(text)});
}

} // namespace Kestrix::step
