/*
 * Keeps a store's options in two places: the markers for "no value" and the text formats go into
 * the value converter that the object owns, all else into `settings_`. `SetOption` offers each
 * code to the format table, then to `SetMarker`, then to `SetSetting`; the codes these handle do
 * not overlap, so at most one of them acts on a call. `Reset` and `CopyOptions` walk the same
 * format table, so a format listed there can be set, reset and copied alike.
 */
#include "model/StoreOptions.h"

#include "instances/ValueConverter.h"
#include "plugin/hosttypes/NamedValues.h"

#include <bit>

namespace Kestrix {
namespace {

// Ties an option code to the data type whose format it sets, with the format that a reset
// restores.
struct FormatOption {
    StoreOption option;
    DataTypeCode type;
    WideView initial;
};

constexpr WideView kRealPicture = u"md.dddddddddesdd";
constexpr FormatOption kFormatOptions[] = {
    {StoreOption::ByteFormat, DataTypeCode::Byte, u"D"},
    {StoreOption::ShortFormat, DataTypeCode::Short, u"D"},
    {StoreOption::LongFormat, DataTypeCode::Long, u"D"},
    {StoreOption::LongLongFormat, DataTypeCode::LongLong, u"D"},
    {StoreOption::ULongLongFormat, DataTypeCode::ULongLong, u"D"},
    {StoreOption::FloatFormat, DataTypeCode::Float, kRealPicture},
    {StoreOption::DoubleFormat, DataTypeCode::Double, kRealPicture},
    {StoreOption::TimeFormat, DataTypeCode::Time, u"yyyymmddhhnnss"},
    {StoreOption::StringFormat, DataTypeCode::String, u""},
};

/// Where a store's markers differ from those of a converter on its own. Stored files depend on the exact bits.
UndefinedValues StoreMarkers()
{
    // The value fits into 32 bits, so widening it for `int64_t` keeps the number, and both integer
    // widths share one marker. Types not named in this function keep what a new `UndefinedValues`
    // holds.
    constexpr int32_t kUndefinedInteger = -1'234'567'890;
    UndefinedValues markers;
    markers.Of<int32_t>() = kUndefinedInteger;
    markers.Of<int64_t>() = kUndefinedInteger;
    // Built from its bits, not from a decimal literal, so that no rounding can alter the pattern.
    markers.Of<float>() = std::bit_cast<float>(uint32_t{0x71606318});
    markers.Of<double>() = std::bit_cast<double>(uint64_t{0x7E3A8BD17637072B});
    return markers;
}

// Makes the first element of the sequence the marker of the sequence's own type; further elements
// are ignored. With an unsuitable type or no data the markers stay as they were.
void TakeMarker(UndefinedValues& markers, const ValueSequence& values)
{
    const DataTypeCode type = values.GetType();
    // These tests must come before the visit: `front()` on an empty range is undefined.
    if (type < DataTypeCode::Byte || type > DataTypeCode::Reference || values.GetCount() < 1 || !values.GetData())
        return;
    VisitDataType(type, [&]<class T>(std::type_identity<T>) {
        const T& first = values.Elements<T>().front();
        // Pointers are sorted out first, because their marker is kept as a 64-bit number and not
        // under their own type. `bit_cast` demands equal sizes, so this compiles only where
        // pointers have 64 bits. A type that matches neither branch changes nothing.
        if constexpr (std::is_pointer_v<T>)
            markers.Id() = std::bit_cast<uint64_t>(first);
        else if constexpr (kDataTypeOf<T> < DataTypeCode::Reference)
            markers.Of<T>() = first;
    });
}

} // namespace

StoreOptions::StoreOptions() : converter_(std::make_unique<ToValueConverterKx>())
{
    // Needs `converter_`, which the initializer list has made by now. The settings already have
    // their defaults; this call is what gives the converter the store's markers and formats.
    Reset();
}

StoreOptions::~StoreOptions() = default;

void StoreOptions::Reset()
{
    // Members not named here take the defaults from the struct. The temporary is complete before
    // it is assigned, so `lasting` can be moved out of the object being replaced. For example,
    // `option2` set to 50 goes back to 20, while `option37` set to 8192 stays 8192.
    settings_ = {.lasting = std::move(settings_.lasting)};
    // Replaces the whole set, so markers that `StoreMarkers` does not name go back to their
    // defaults too.
    converter_->undefined() = StoreMarkers();
    for (const FormatOption& format : kFormatOptions)
        converter_->SetTypeFormat(format.initial, format.type);
}

void StoreOptions::SetOption(StoreOption option, int32_t integer, double real, WideView text)
{
    if (option == StoreOption::Reset)
        return Reset();
    for (const FormatOption& format : kFormatOptions) {
        if (format.option == option)
            converter_->SetTypeFormat(text, format.type);
    }
    SetMarker(option, integer, real, text);
    SetSetting(option, integer, text);
}

// clang-format off
void StoreOptions::SetMarker(StoreOption option, int32_t integer, double real, WideView text)
{
    // The casts to narrower types keep the low bits: 300 as the byte marker becomes 44. The 64-bit
    // markers receive a sign-extended 32-bit number, so -1 as the `uint64_t` marker or the id sets
    // all 64 bits.
    switch (option) {
    case StoreOption::UndefinedByte:      UndefinedByte() = static_cast<uint8_t>(integer); break;
    case StoreOption::UndefinedShort:     UndefinedShort() = static_cast<int16_t>(integer); break;
    case StoreOption::UndefinedLong:      UndefinedLong() = integer; break;
    case StoreOption::UndefinedLongLong:  UndefinedLongLong() = integer; break;
    case StoreOption::UndefinedULongLong: UndefinedULongLong() = static_cast<uint64_t>(integer); break;
    case StoreOption::UndefinedFloat:     UndefinedFloat() = ConvertNumber<float>(real); break;
    case StoreOption::UndefinedDouble:    UndefinedDouble() = real; break;
    case StoreOption::UndefinedTime:      UndefinedTime() = ToTimeKx::FromCalendarSeconds(real); break;
    case StoreOption::UndefinedString:    UndefinedString() = text; break;
    case StoreOption::UndefinedId:        UndefinedId() = static_cast<uint64_t>(integer); break;
    default: break;
    }
}

void StoreOptions::SetSetting(StoreOption option, int32_t integer, WideView text)
{
    switch (option) {
    case StoreOption::VersionText:     settings_.versionText = text; break;
    case StoreOption::Option2:         settings_.option2 = integer; break;
    case StoreOption::EntityGrowth:    settings_.entityGrowth = integer; break;
    case StoreOption::AttributeGrowth: settings_.attributeGrowth = integer; break;
    case StoreOption::InstanceGrowth:  settings_.instanceGrowth = integer; break;
    case StoreOption::Option6:         settings_.option6 = integer; break;
    case StoreOption::Option7:         settings_.option7 = integer; break;
    case StoreOption::Option8:         settings_.option8 = integer; break;
    case StoreOption::ReaderLogPath:   settings_.readerLogPath = text; break;
    case StoreOption::Option31:        settings_.option31 = integer; break;
    case StoreOption::Option33:        settings_.lasting.option33 = integer; break;
    case StoreOption::Option34:        settings_.lasting.option34 = integer; break;
    case StoreOption::Option35:        settings_.lasting.option35 = integer; break;
    case StoreOption::Option36:        settings_.lasting.option36 = text; break;
    // A smaller value is dropped without a report, and the former one stays in force.
    case StoreOption::Option37:        if (integer >= 1) settings_.lasting.option37 = integer; break;
    case StoreOption::Option39:        settings_.option39 = integer; break;
    default: break;
    }
}

// These accessors are const but hand out writable references, since the constness of the
// `unique_ptr` does not extend to the converter. A write through one changes the converter's own
// marker at once.
uint8_t& StoreOptions::UndefinedByte() const       { return converter_->undefined().Of<uint8_t>(); }
int16_t& StoreOptions::UndefinedShort() const      { return converter_->undefined().Of<int16_t>(); }
int32_t& StoreOptions::UndefinedLong() const       { return converter_->undefined().Of<int32_t>(); }
int64_t& StoreOptions::UndefinedLongLong() const   { return converter_->undefined().Of<int64_t>(); }
uint64_t& StoreOptions::UndefinedULongLong() const { return converter_->undefined().Of<uint64_t>(); }
float& StoreOptions::UndefinedFloat() const        { return converter_->undefined().Of<float>(); }
double& StoreOptions::UndefinedDouble() const      { return converter_->undefined().Of<double>(); }
ToTimeKx& StoreOptions::UndefinedTime() const      { return converter_->undefined().Of<ToTimeKx>(); }
StringBase& StoreOptions::UndefinedString() const  { return converter_->undefined().Of<StringBase>(); }
uint64_t& StoreOptions::UndefinedId() const        { return converter_->undefined().Id(); }
// clang-format on

void StoreOptions::SetUndefinedFromNamedValues(std::span<const NamedValues> items)
{
    // Items of different types each set their own marker; of several with the same type the last
    // one wins.
    for (const NamedValues& item : items) {
        if (item.GetName().view() == u"NOVALUE")
            TakeMarker(converter_->undefined(), item.Values());
    }
}

int32_t CopyOptions(StoreOptions& destination, const StoreOptions& source)
{
    // Unlike a reset, this also overwrites the lasting options of the destination. Each store
    // keeps its own converter; only the contents go across.
    destination.settings_ = source.settings_;
    destination.converter_->undefined() = source.converter_->undefined();
    // Formats are copied type by type, so a format for a type missing from the table would stay as
    // the destination had it.
    for (const FormatOption& format : kFormatOptions)
        destination.converter_->SetTypeFormat(source.converter_->GetTypeFormat(format.type), format.type);
    return destination.settings_.option39;
}

} // namespace Kestrix
