#pragma once

#include "model/FlagWord.h"
#include "plugin/hosttypes/DataType.h"

#include <memory>
#include <span>

namespace Kestrix {

class NamedValues;
class ToValueConverterKx;

/// The options that go by a number are only stored.
enum class StoreOption : int32_t {
    /// Every marker, format and setting goes back to its default, but for options 33 to 37.
    Reset = 0,
    VersionText = 1,
    Option2 = 2,
    EntityGrowth = 3,
    AttributeGrowth = 4,
    InstanceGrowth = 5,
    Option6 = 6,
    Option7 = 7,
    Option8 = 8,
    ReaderLogPath = 10,
    UndefinedByte = 11,
    UndefinedShort = 12,
    UndefinedLong = 13,
    UndefinedLongLong = 14,
    UndefinedFloat = 15,
    UndefinedDouble = 16,
    /// In calendar seconds.
    UndefinedTime = 17,
    UndefinedString = 18,
    UndefinedId = 19,
    ByteFormat = 21,
    ShortFormat = 22,
    LongFormat = 23,
    LongLongFormat = 24,
    FloatFormat = 25,
    DoubleFormat = 26,
    TimeFormat = 27,
    StringFormat = 28,
    Option31 = 31,
    Option33 = 33,
    Option34 = 34,
    Option35 = 35,
    Option36 = 36,
    /// Takes no value below 1.
    Option37 = 37,
    Option39 = 39,
    UndefinedULongLong = 41,
    ULongLongFormat = 42,
};

/// The options that are neither a marker nor a format. The growth steps are hints that our lists do not need.
struct StoreSettings {
    StringBase versionText = u"4.1";
    int32_t option2 = 20;
    int32_t entityGrowth = 100;
    int32_t attributeGrowth = 20;
    int32_t instanceGrowth = 200;
    int32_t option6 = 100;
    int32_t option7 = 100'000;
    int32_t option8 = 1000;
    StringBase readerLogPath = u"read.log";
    int32_t option31 = 1;
    int32_t option39 = 0x80000;

    /// What a reset leaves alone.
    struct Lasting {
        int32_t option33 = -1;
        int64_t option34 = 50'000'000;
        int32_t option35 = 20;
        StringBase option36 = u"TEMP";
        int32_t option37 = 4096;
    } lasting;
};

/// A store's options, and its value converter, which holds the text formats and the markers for "no value".
class StoreOptions : public FlagWord {
public:
    /// Reads the one argument that suits the option. A code that does not exist is ignored.
    void SetOption(StoreOption option, int32_t integer, double real = 0, WideView text = {});
    void SetOption(StoreOption option, WideView text) { SetOption(option, 0, 0, text); }
    /// Takes each item named exactly "NOVALUE" as the marker of its type.
    void SetUndefinedFromNamedValues(std::span<const NamedValues> items);
    /// Answers option 39.
    friend int32_t CopyOptions(StoreOptions& destination, const StoreOptions& source);

    const StoreSettings& settings() const { return settings_; }
    const StringBase& GetReaderLogPath() const { return settings_.readerLogPath; }
    ToValueConverterKx& GetValueConverter() const { return *converter_; }

    // The converter's markers, to read and to write.
    uint8_t& UndefinedByte() const;
    int16_t& UndefinedShort() const;
    int32_t& UndefinedLong() const;
    int64_t& UndefinedLongLong() const;
    uint64_t& UndefinedULongLong() const;
    float& UndefinedFloat() const;
    double& UndefinedDouble() const;
    ToTimeKx& UndefinedTime() const;
    StringBase& UndefinedString() const;
    uint64_t& UndefinedId() const;

protected:
    StoreOptions();
    ~StoreOptions();

private:
    void Reset();
    void SetMarker(StoreOption option, int32_t integer, double real, WideView text);
    void SetSetting(StoreOption option, int32_t integer, WideView text);

    StoreSettings settings_;
    std::unique_ptr<ToValueConverterKx> converter_;
};

} // namespace Kestrix
