#pragma once

#include "atfx/Vocabulary.h"
#include "util/conv/NumericFormat.h"
#include "util/conv/TimeFormat.h"

#include <limits>
#include <optional>
#include <vector>

namespace ATFX {

/// Walks the values in the text of one element, which must outlive it. Failures are thrown as bare `cErrCodeKx`.
///
/// A value is a token: what stands between blanks, tabs and line ends. A time takes as many tokens as its format
/// writes. References are a list of another form: `#xpointer(id("tav3") id("tav17"))`.
class ValueTextReader {
public:
    /// Without a time format, times read as "2004-03-05T06:07:08.25".
    ValueTextReader(const char16_t* text, DataTypeCode dataType, const StringBase* timeFormat);

    /// Starts again. A null text and `Unknown` keep what is set.
    void reset(const char16_t* text = nullptr, DataTypeCode dataType = DataTypeCode::Unknown);
    /// Where the text's NUL stands, when the caller knows it, so that it need not be looked for.
    void knowEnd(const char16_t* end) { end_ = end; }

    // Each of these answers false at the end, and otherwise moves on to the next value.
    bool skipToken();
    bool copyToken(StringBase& out);
    bool skipValue();
    /// A reference of a strange form ends the list.
    bool readReference(uint32_t& id);
    bool copyReferenceToken(StringBase& out);
    bool readTimeToken(ToTimeKx& time);
    /// What is wrong with a time text.
    enum class TimeFault : uint8_t {
        None,
        /// The time format cannot make a time of its fields, or, reading by position, the text ends inside a field or
        /// goes on past the pattern.
        Unreadable,
        /// A span whose fields are read right, but of more seconds than 32 bits hold, which no save writes.
        LongSpan,
        /// A time whose fraction carries it past the years that a save writes.
        BeyondYears,
    };
    /// The years of the times that a save with a time format that writes the year writes.
    static constexpr int32_t kFirstYear = -9999;
    static constexpr int32_t kLastYear = 9999;
    /// The first time text so far that has a fault, and that fault; empty when there is none. It still reads as the
    /// time that its fields give.
    WideView unreadTime() const { return unreadTime_; }
    TimeFault unreadTimeFault() const { return unreadTimeFault_; }
    /// The first time so far in the years that an ATFX save writes, but beyond those of the date texts of ATF classic
    /// and ISO 10303-21, whose saves would fail on it. Its text may be another in another file, so it is the time.
    const std::optional<ToTimeKx>& timeBeyondDateTexts() const { return timeBeyondDateTexts_; }
    /// Fills `values` with numbers or times of the reader's type and answers how many there were, at most `count`.
    /// Text that is no number gives 0, but for a short "true" gives 1: booleans are held as shorts.
    int32_t read(void* values, int32_t count);

    /// Whether all `count` values were there.
    bool skip(int32_t count);
    /// Those that are left; the reader stays where it is.
    int32_t countValues();

    /// Appends values, each followed by a blank. Throws `OutOfRange` when there are fewer.
    void copyTokens(int32_t count, StringBase& out);
    /// Appends a blank and the values that are left, if any.
    void copyRest(StringBase& out);
    /// What stands before and behind `count` values from `start` on.
    void split(int32_t start, StringBase& prefix, int32_t count, StringBase& suffix);
    /// The whole text, cut behind the next `count` values when there are that many.
    StringBase truncateAt(int32_t count);

private:
    bool readsReferences() const { return dataType_ == DataTypeCode::Reference; }
    void requireType(DataTypeCode type) const;
    void skipSpace();
    bool skipOver(WideView expected);
    WideView takeToken();
    WideView takeValue();
    bool copyValue(StringBase& out);
    template <class Number>
    bool readNumber(Number& value);
    /// A token that is a real number alone, converted where it stands. False, having read nothing, for any other.
    template <class Real>
    bool readPlainReal(Real& value);
    /// A token of digits alone, the form of nearly every time in a file, read where it stands. False for any other.
    bool readDigitTime(ToTimeKx& time);
    ToTimeKx parseFormattedTime(WideView text);
    /// Whether the fields read from `text` make a date and time of day that we could write again, or, with year and
    /// month 0, a span.
    TimeFault faultOf(const ov::util::conv::TimeFields& fields, WideView text) const;
    /// Notes the first text with a fault; `time` is what it reads as.
    void check(const ov::util::conv::TimeFields& fields, WideView text, const ToTimeKx& time);
    /// Whether a text that is read by position stops where a field starts, or in or behind a fraction that ends the
    /// pattern.
    bool endsWhole(WideView text) const;
    ToTimeKx timeOf(const ov::util::conv::TimeFields& fields);

    const char16_t* start_;
    const char16_t* cursor_;
    /// The end of the text, found when it is first needed.
    const char16_t* end_ = nullptr;
    DataTypeCode dataType_;
    ov::IntrusivePtr<ov::util::conv::INumericFormat> numericFormat_;
    ov::IntrusivePtr<ov::util::conv::ITimeFormat> timeFormat_;
    int32_t tokensPerTime_ = 1;
    bool writesYear_ = false;
    /// Where the format ends with a fraction: the position of its first digit, and the format's length.
    size_t fractionStart_ = 0;
    size_t fractionEnd_ = 0;
    /// For a pattern read by position: for each length up to the pattern's, whether a run of the pattern starts there.
    std::vector<bool> runStarts_;
    /// Read by position, where the last field is a fraction: where its run ends, behind which digits are more of it.
    size_t openFractionEnd_ = std::numeric_limits<size_t>::max();
    WideView unreadTime_;
    TimeFault unreadTimeFault_ = TimeFault::None;
    std::optional<ToTimeKx> timeBeyondDateTexts_;
    /// The day of the last time read, and its days from 0000-01-01.
    struct Day {
        int32_t year = 0;
        uint32_t month = 0;
        uint32_t day = 0;
        int64_t days = 0;
    } day_;
};

} // namespace ATFX
