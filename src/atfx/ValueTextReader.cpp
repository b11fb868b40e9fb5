/*
 * Reads numbers, times, strings and references one after another from a null-terminated text,
 * which it points into and does not copy, so the text must outlive the reader. A cursor moves
 * forward, and a successful read leaves it at the start of the next value with the white space
 * behind it passed; the other methods rely on that. References stand in a wrapper that `reset`
 * steps into. Times may span several tokens, and `check` remembers the first doubtful ones across
 * calls until the next `reset`.
 */
#include "atfx/ValueTextReader.h"

#include "instances/UnwritableTime.h"
#include "plugin/hosttypes/Calendar.h"
#include "plugin/hosttypes/TextToDouble.h"
#include "qkt/LeadingInteger.h"
#include "qkt/TextCompare.h"

#include <algorithm>
#include <limits>
#include <string>

namespace ATFX {
namespace {

using namespace ov::util::conv;
using ov::qkt::Atoi;

// A list of references looks like `#xpointer(id("tav12") id("tav7"))`, with single or double
// quotes. Only the numbers carry information; the fixed parts are stepped over.
constexpr WideView kListStart = u"#xpointer(";
constexpr WideView kReferenceStart = u"id(";
constexpr WideView kIdPrefix = u"tav";
constexpr size_t kMaxIdLength = 20;
constexpr WideView kFieldLetters = u"YMDhmsf";

/// Without branches, so that a loop over a long text vectorises.
constexpr bool isSpace(char16_t c)
{
    return (c == u' ') | (c == u'\t') | (c == u'\n') | (c == u'\r');
}

/// A digit, a sign or the point.
constexpr bool canStartNumber(char16_t c)
{
    return ov::qkt::IsAsciiDigit(c) || c == u'-' || c == u'+' || c == u'.';
}

constexpr bool isQuote(char16_t c)
{
    return c == u'"' || c == u'\'';
}

const char16_t* endOfToken(const char16_t* text)
{
    // The terminating null ends a token as well, so the result equals `text` at the end of the
    // text or on white space.
    while (*text && !isSpace(*text))
        ++text;
    return text;
}

/// A token starts wherever white space ends.
size_t countTokens(WideView text)
{
    size_t count = !text.empty() && !isSpace(text[0]);
    // The comparison of two booleans is true only when a space is followed by something else: in
    // "a  b" it adds one to the token counted at the start, which gives 2.
    for (size_t i = 1; i < text.size(); ++i)
        count += isSpace(text[i - 1]) > isSpace(text[i]);
    return count;
}

/// The text with the leading zeros of each number dropped, so that "024856 00:00" is "24856 0:0".
std::u16string numbersOf(WideView text)
{
    std::u16string numbers;
    bool inNumber = false;
    for (size_t at = 0; at < text.size(); ++at) {
        const bool digit = ov::qkt::IsAsciiDigit(text[at]);
        // A zero is dropped only if another digit follows, so "007" becomes "7" but "00" becomes
        // "0". `inNumber` stays false meanwhile, so that the next zero is tested as well.
        if (digit && !inNumber && text[at] == u'0' && at + 1 < text.size() && ov::qkt::IsAsciiDigit(text[at + 1]))
            continue;
        inNumber = digit;
        numbers += text[at];
    }
    return numbers;
}

ToTimeKx parseDefaultTime(WideView text)
{
    constexpr WideView kLayout = u"YYYY-MM-DDThh:mm:ss";

    const bool negative = text.starts_with(u'-');
    // The sign is removed first so that the fields stand where the layout has them. It is applied
    // again to the year alone.
    text.remove_prefix(negative);
    // The text ends at the first character that cannot belong to a time, such as a closing "Z".
    text = text.substr(0, text.find_first_not_of(u"0123456789-.:T"));
    if (text.size() < kLayout.size())
        throw cErrCodeKx::NumberTooLong;

    // The place of the letters in the layout is the place of the digits in the text: `hh` stands
    // at 11, so two characters are read from there. Case matters, as `MM` is the month at 5 and
    // `mm` the minute at 14.
    const auto field = [&](WideView letters) { return Atoi(text.substr(kLayout.find(letters), letters.size())); };
    const WideView fraction = text.substr(kLayout.size());
    ToTimeKx time;
    time.SetDateTime(negative ? -field(u"YYYY") : field(u"YYYY"), field(u"MM"), field(u"DD"), field(u"hh"),
                     field(u"mm"), field(u"ss"), 0.0);
    // The fraction keeps its point, so ".25" converts to 0.25.
    if (fraction.starts_with(u'.'))
        time.SetFractionOfSecond(Kestrix::TextToDouble(fraction));
    return time;
}

template <class Number>
Number convertToken(const INumericFormat& format, const char16_t* text, const char16_t*& end)
{
    if constexpr (std::floating_point<Number>)
        return Kestrix::ConvertNumber<Number>(format.toDouble(text, end));
    else if constexpr (std::is_same_v<Number, int64_t>)
        return format.toInt64(text, end);
    else if constexpr (std::is_same_v<Number, uint64_t>)
        return format.toUInt64(text, end);
    else if constexpr (std::is_same_v<Number, uint32_t>)
        return format.toUInt32(text, end);
    else
        return static_cast<Number>(format.toInt32(text, end));
}

} // namespace

ValueTextReader::ValueTextReader(const char16_t* text, DataTypeCode dataType, const StringBase* timeFormat)
    : start_(u""), cursor_(start_), dataType_(dataType), numericFormat_(createNumericFormat())
{
    if (timeFormat) {
        timeFormat_ = createTimeFormat(*timeFormat);
        // Formatting an empty time shows how many tokens the pattern writes: a date and a time of
        // day with a space between them make 2. The lower bound of 1 also keeps `countValues` from
        // dividing by zero.
        tokensPerTime_ = std::max(1, static_cast<int32_t>(countTokens(timeFormat_->format({}))));
        const WideView pattern = timeFormat->view();
        writesYear_ = pattern.find(u'Y') != WideView::npos;
        // These two enclose the run of `f` that ends the pattern: `hhmmssfff` gives 6 and 9.
        // Without such a run both equal the length of the pattern, and for a pattern of `f` alone
        // the sum wraps round to 0.
        fractionStart_ = pattern.find_last_not_of(u'f') + 1;
        fractionEnd_ = pattern.size();
        if (timeFormat_->readsByPosition()) {
            // Set only if the fraction is the last field, even when other characters follow it in
            // the pattern.
            if (const size_t lastField = pattern.find_last_of(kFieldLetters);
                lastField != WideView::npos && pattern[lastField] == u'f')
                openFractionEnd_ = lastField + 1;
            runStarts_.resize(pattern.size() + 1);
            // Marks where a run of equal pattern characters starts, and both ends: `hhmm` marks 0,
            // 2 and 4. `endsWhole` uses the marks to tell a text that stops between fields from
            // one that stops inside a field.
            for (size_t at = 0; at <= pattern.size(); ++at)
                runStarts_[at] = at == 0 || at == pattern.size() || pattern[at] != pattern[at - 1];
        }
    }
    reset(text);
}

void ValueTextReader::reset(const char16_t* text, DataTypeCode dataType)
{
    // A null text means reading the present one again from its start, and `Unknown` keeps the
    // present data type.
    if (text) {
        start_ = text;
        // The end is looked up only when a real needs it, and the one found for the former text no
        // longer applies.
        end_ = nullptr;
    }
    if (dataType != DataTypeCode::Unknown)
        dataType_ = dataType;
    cursor_ = start_;
    // What was noted about times belongs to one pass over a text, so each pass starts without
    // findings.
    unreadTime_ = {};
    unreadTimeFault_ = TimeFault::None;
    timeBeyondDateTexts_.reset();
    skipSpace();
    // A text that lacks the opening of the list, or stops right behind it, is refused before any
    // reference is read.
    if (readsReferences() && (!skipOver(kListStart) || !*cursor_))
        throw cErrCodeKx::WrongValueType;
    skipSpace();
}

bool ValueTextReader::skipToken()
{
    return !takeToken().empty();
}

bool ValueTextReader::copyToken(StringBase& out)
{
    const WideView token = takeToken();
    out += token;
    return !token.empty();
}

bool ValueTextReader::skipValue()
{
    uint32_t id = 0;
    return readsReferences() ? readReference(id) : !takeValue().empty();
}

bool ValueTextReader::readReference(uint32_t& id)
{
    requireType(DataTypeCode::Reference);
    // At the parenthesis that closes the list this test fails, which is how a loop over the
    // references ends.
    if (!skipOver(kReferenceStart) || !isQuote(*cursor_))
        return false;
    ++cursor_;
    // Behind `id(` and a quote this can only be a reference, so a wrong prefix throws instead of
    // passing for the end of the list.
    if (!skipOver(kIdPrefix))
        throw cErrCodeKx::UnclosedValueText;

    const char16_t* digits = cursor_;
    while (*cursor_ && !isQuote(*cursor_))
        ++cursor_;
    if (!*cursor_)
        return false;
    // At most `kMaxIdLength` characters are converted, although the cursor has gone all the way to
    // the closing quote.
    id = ov::qkt::ReadLeadingInteger<uint32_t>(WideView(digits, cursor_).substr(0, kMaxIdLength)).value;
    ++cursor_;
    skipSpace();
    if (!skipOver(u")"))
        return false;
    skipSpace();
    return true;
}

bool ValueTextReader::copyReferenceToken(StringBase& out)
{
    requireType(DataTypeCode::Reference);
    // The end of the text and the closing parenthesis of the list both mean that nothing is left.
    // Anything else must start a reference, or this throws.
    if (!*cursor_ || *cursor_ == u')')
        return false;
    const char16_t* first = cursor_;
    if (!skipOver(kReferenceStart))
        throw cErrCodeKx::InstanceNotFound;
    // Runs up to and over the first closing parenthesis, so the copy is a complete `id("tav12")`.
    for (; !skipOver(u")"); ++cursor_) {
        if (!*cursor_)
            throw cErrCodeKx::UnclosedValueText;
    }
    out += WideView(first, cursor_);
    skipSpace();
    return true;
}

bool ValueTextReader::readTimeToken(ToTimeKx& time)
{
    requireType(DataTypeCode::Time);
    // The quick way serves patterns whose times are a single token. When it declines, the cursor
    // has not moved, and the same text is read the general way.
    if (timeFormat_ && tokensPerTime_ == 1 && readDigitTime(time))
        return true;
    const WideView text = takeValue();
    if (text.empty())
        return false;
    time = timeFormat_ ? parseFormattedTime(text) : parseDefaultTime(text);
    return true;
}

bool ValueTextReader::readDigitTime(ToTimeKx& time)
{
    TimeFields fields;
    const size_t length = timeFormat_->parseDigits(cursor_, fields);
    // The digits must make up the whole token. If more characters follow, the token is left to the
    // general way.
    if (length == 0 || !(isSpace(cursor_[length]) || cursor_[length] == u'\0'))
        return false;
    const WideView text(cursor_, length);
    cursor_ += length;
    skipSpace();
    time = timeOf(fields);
    check(fields, text, time);
    return true;
}

void ValueTextReader::check(const TimeFields& fields, WideView text, const ToTimeKx& time)
{
    static const Kestrix::WritableYears years(kFirstYear, kLastYear);
    static const Kestrix::WritableYears& dateTextYears = Kestrix::AsamDateYears();
    // Only the first finding of each kind is kept, so once both are there no later time needs a
    // look.
    if (!unreadTime_.empty() && timeBeyondDateTexts_)
        return;
    if (unreadTime_.empty()) {
        // `lostDigits` and `foundFields`, which `faultOf` asks the format for, are not given the
        // text. They speak of the latest parse, so this call must come before another text is
        // parsed.
        unreadTimeFault_ = faultOf(fields, text);
        if (unreadTimeFault_ != TimeFault::None)
            unreadTime_ = text;
    }
    // Nearly every time lies here, and in the years of an ATFX save too, however its fraction is shown.
    if (dateTextYears.HoldsWithRoom(time))
        return;
    // Fields of the last second of a year with a fraction that rounds up to the next.
    const ToTimeKx shown = ov::util::conv::shownTime(time);
    if (unreadTime_.empty() && writesYear_ && !years.Holds(shown)) {
        unreadTimeFault_ = TimeFault::BeyondYears;
        unreadTime_ = text;
    }
    // Told of also where the text has a fault, as an ATFX save writes the time that it reads as. One beyond the
    // years of an ATFX save fails every save, and is told of so already.
    if (!timeBeyondDateTexts_ && years.Holds(shown) && !dateTextYears.Holds(shown))
        timeBeyondDateTexts_ = shown;
}

bool ValueTextReader::endsWhole(WideView text) const
{
    // With the pattern `hhmmss`, a text of 4 characters ends between fields and is whole, while
    // one of 5 ends inside the seconds and is not.
    size_t length = text.size();
    // The digits behind a fraction that is the last field are more of it.
    if (length > openFractionEnd_) {
        const WideView behind = text.substr(openFractionEnd_);
        // With the pattern `hhmmssfff`, a text of 12 digits has 3 behind the fraction. They are
        // taken off, and the remaining length of 9 is the end of the pattern.
        length -=
            static_cast<size_t>(std::ranges::find_if_not(behind, ov::qkt::IsAsciiDigit<char16_t>) - behind.begin());
    }
    // Most files give a fraction its first digits only.
    return length < runStarts_.size() ? runStarts_[length] || length > fractionStart_ : false;
}

ValueTextReader::TimeFault ValueTextReader::faultOf(const TimeFields& fields, WideView text) const
{
    constexpr uint32_t kMonthFound = 1U << 1;
    constexpr uint32_t kDayFound = 1U << 2;
    const bool timeOfDay = fields.hour < 24 && fields.minute < 60 && fields.second < 60;
    // Without marks the format does not read by position, so it is asked itself whether digits
    // were lost.
    if (runStarts_.empty() ? timeFormat_->lostDigits() : !endsWhole(text))
        return TimeFault::Unreadable;
    // Year and month both zero mark a span of time rather than a date, with `day` as its number of
    // days. `timeOf` makes the same distinction.
    if (fields.year == 0 && fields.month == 0) {
        if (!timeOfDay || std::ranges::none_of(text, ov::qkt::IsAsciiDigit<char16_t>))
            return TimeFault::Unreadable;
        const int64_t seconds =
            Kestrix::DaysHoursMinutesSecondsToSeconds(fields.day, fields.hour, fields.minute, fields.second);
        // The limit is 2147483647 seconds, which is 24855 days, 3 hours, 14 minutes and 7 seconds.
        if (seconds <= std::numeric_limits<int32_t>::max())
            return TimeFault::None;
        // A span counts its seconds in 32 bits, so a longer one was written as something else; its fields may have
        // come out right all the same.
        return numbersOf(timeFormat_->format(fields)) == numbersOf(text) ? TimeFault::LongSpan : TimeFault::Unreadable;
    }
    // A text may stop where a field of the pattern starts; the month and day it lacks are the first.
    const uint32_t found = timeFormat_->foundFields();
    // Month and day are tested only if the text had them, so a text that stops after the year is
    // not refused for lacking them.
    const bool readable = timeOfDay && fields.year >= kFirstYear && fields.year <= kLastYear &&
                          (!(found & kMonthFound) || (fields.month >= 1 && fields.month <= 12)) &&
                          (!(found & kDayFound) || (fields.day >= 1 && fields.day <= 31));
    if (!readable)
        return TimeFault::Unreadable;
    // A day that its month lacks would run on into the next.
    constexpr uint32_t kShortestMonth = 28;
    if (fields.day > kShortestMonth && (found & kDayFound) && fields.month >= 1 && fields.month <= 12) {
        const auto month = static_cast<int32_t>(fields.month);
        // The length of the month is the distance between two first days: February 2023 gives 28,
        // so day 29 is refused. December needs the January of the next year for this.
        const int64_t first = Kestrix::DateToDays(fields.year, month, 1);
        const int64_t next =
            month == 12 ? Kestrix::DateToDays(fields.year + 1, 1, 1) : Kestrix::DateToDays(fields.year, month + 1, 1);
        if (fields.day > next - first)
            return TimeFault::Unreadable;
    }
    return TimeFault::None;
}

ToTimeKx ValueTextReader::timeOf(const TimeFields& fields)
{
    const auto field = [](uint32_t value) { return static_cast<int32_t>(value); };
    ToTimeKx time;
    if (fields.year == 0 && fields.month == 0) {
        // A span is set by its fields and needs no calendar, so the remembered day is left alone.
        time.SetDateTime(0, 0, field(fields.day), field(fields.hour), field(fields.minute), field(fields.second), 0.0);
    } else {
        // The times of a list mostly share their day.
        if (fields.year != day_.year || fields.month != day_.month || fields.day != day_.day)
            day_ = {fields.year, fields.month, fields.day,
                    Kestrix::DateToDays(fields.year, field(fields.month), field(fields.day))};
        const int64_t seconds = Kestrix::DaysHoursMinutesSecondsToSeconds(day_.days, field(fields.hour),
                                                                          field(fields.minute), field(fields.second));
        // The day count and the time class do not start from the same moment, and `kEpoch` carries
        // one over to the other.
        time.SetSecondsAndFraction(seconds - ToTimeKx::kEpoch, 0.0);
    }
    // Comes last because both branches set the fraction to zero.
    time.SetFractionOfSecond(fields.fraction);
    return time;
}

ToTimeKx ValueTextReader::parseFormattedTime(WideView text)
{
    // The format drops a field that is cut short, and most files give milliseconds only.
    const bool shortFraction = text.size() > fractionStart_ && text.size() < fractionEnd_;
    TimeFields fields;
    // Padding is limited to texts made up of digits, where an appended zero can only lengthen the
    // fraction. For the pattern `hhmmssffffff`, "101530250" becomes "101530250000", which is the
    // same time.
    if (!shortFraction || !std::ranges::all_of(text, ov::qkt::IsAsciiDigit<char16_t>)) {
        fields = timeFormat_->parse(text);
    } else if (char16_t padded[64]; fractionEnd_ <= std::size(padded)) {
        // A pattern that fits the local array needs no allocation. A longer one is padded in a
        // string instead.
        std::ranges::fill(std::ranges::copy(text, padded).out, padded + fractionEnd_, u'0');
        fields = timeFormat_->parse(WideView(padded, fractionEnd_));
    } else {
        StringBase longer = text;
        longer.Resize(static_cast<uint32_t>(fractionEnd_), u'0');
        fields = timeFormat_->parse(longer);
    }
    const ToTimeKx time = timeOf(fields);
    // The text is passed as it was found, without the added zeros, so that a fault is noted with
    // what the document holds.
    check(fields, text, time);
    return time;
}

template <class Number>
bool ValueTextReader::readNumber(Number& value)
{
    if (!*cursor_)
        return false;
    if constexpr (std::floating_point<Number>) {
        // When this declines, it has not moved the cursor, and the numeric format reads the same
        // token.
        if (readPlainReal(value))
            return true;
    }
    const char16_t* token = cursor_;
    value = convertToken<Number>(*numericFormat_, token, cursor_);
    // The conversion may stop inside a token. Its rest is passed over, so that one token always
    // counts as one value.
    cursor_ = endOfToken(cursor_);
    if constexpr (std::is_same_v<Number, int16_t>) {
        // A zero may mean that the token was no number. For this type alone the text is looked at
        // again, and "true" in any case becomes 1.
        if (value == 0 && ov::qkt::EqualsNoCase(WideView(token, cursor_), u"true"))
            value = 1;
    }
    skipSpace();
    return true;
}

template <class Real>
bool ValueTextReader::readPlainReal(Real& value)
{
    // What the numeric format reads of a longer token.
    constexpr ptrdiff_t kLongestNumber = 60;
    // The conversion would step over a vertical tab or a form feed, which are part of the token, into the next one.
    if (!canStartNumber(*cursor_))
        return false;
    // The end is looked up once per text and then kept. Measuring the rest for each token would
    // make the time grow with the square of a long list.
    if (!end_)
        end_ = cursor_ + std::char_traits<char16_t>::length(cursor_);
    // A token that is a number and nothing else, so it is plain ASCII and neither "NaN" nor an infinity.
    const char16_t* numberEnd = nullptr;
    const double number = Kestrix::TokenToDouble(cursor_, end_, numberEnd);
    // Declines when the number is too long or stops before its token does, so that the numeric
    // format decides what such a token is worth.
    if (numberEnd - cursor_ > kLongestNumber || (numberEnd != end_ && !isSpace(*numberEnd)))
        return false;
    value = Kestrix::ConvertNumber<Real>(number);
    cursor_ = numberEnd;
    skipSpace();
    return true;
}

int32_t ValueTextReader::read(void* values, int32_t count)
{
    // `values` must have room for `count` elements of the C++ type that belongs to the data type.
    // An answer below `count` means that no further value could be read.
    int32_t done = 0;
    if (dataType_ == DataTypeCode::Time) {
        while (done < count && readTimeToken(static_cast<ToTimeKx*>(values)[done]))
            ++done;
        return done;
    }
    Kestrix::VisitNumberType(dataType_, [&]<class Number>(std::type_identity<Number>) {
        auto* const numbers = static_cast<Number*>(values);
        for (; done < count; ++done) {
            if constexpr (std::floating_point<Number>) {
                // Most reals come in runs of one short form, read in one go; any other token is read on its own.
                if (!end_)
                    end_ = cursor_ + std::char_traits<char16_t>::length(cursor_);
                // Runs and single tokens take turns: the run stops at a token it does not handle,
                // `readNumber` takes that one, and the loop tries a run again.
                done += Kestrix::ReadShortTokens(cursor_, end_, numbers + done, count - done);
                // Without this exit, a run that fills the buffer would be followed by a write
                // behind its end.
                if (done == count)
                    break;
            }
            if (!readNumber(numbers[done]))
                break;
        }
    });
    return done;
}

bool ValueTextReader::skip(int32_t count)
{
    while (count > 0 && skipValue())
        --count;
    // A count of zero or less answers true and leaves the cursor where it is.
    return count <= 0;
}

int32_t ValueTextReader::countValues()
{
    size_t count = 0;
    if (readsReferences()) {
        // References are counted by reading them, on a copy, so that this reader keeps its place.
        for (ValueTextReader ahead = *this; ahead.skipValue();)
            ++count;
    } else {
        count = countTokens(cursor_);
        // Rounds up, because a last time that lacks tokens is still taken as one value: 5 tokens
        // with 2 per time count as 3.
        if (dataType_ == DataTypeCode::Time)
            count = (count + tokensPerTime_ - 1) / tokensPerTime_;
    }
    if (!std::in_range<int32_t>(count))
        throw cErrCodeKx::OutOfRange;
    return static_cast<int32_t>(count);
}

void ValueTextReader::copyTokens(int32_t count, StringBase& out)
{
    for (; count > 0; --count) {
        if (!copyValue(out))
            throw cErrCodeKx::OutOfRange;
        // The space behind each value lets the caller append further values directly.
        out += u' ';
    }
}

void ValueTextReader::copyRest(StringBase& out)
{
    if (!readsReferences()) {
        // The separating space is added only if something is left, so at the end of the text `out`
        // stays unchanged.
        if (*cursor_)
            out.Append(u" ").Append(cursor_);
        return;
    }
    if (!*cursor_)
        throw cErrCodeKx::UnclosedValueText;
    // Stops before the parenthesis that closes the list and does not copy it.
    while (*cursor_ && *cursor_ != u')')
        copyReferenceToken(out += u' ');
}

void ValueTextReader::split(int32_t start, StringBase& prefix, int32_t count, StringBase& suffix)
{
    // With "1 2 3 4 5", a start of 1 and a count of 2, `prefix` gains "1 " and `suffix` gains " 4
    // 5", and new values fit between them. If fewer than `count` values follow, `suffix` stays as
    // it was.
    copyTokens(start, prefix);
    if (skip(count))
        copyRest(suffix);
}

StringBase ValueTextReader::truncateAt(int32_t count)
{
    // The count runs from where the reader stands. If there are fewer values, the whole text is
    // answered.
    if (!skip(count))
        return start_;
    // Copies from the start of the text, so the opening of a list of references is kept. White
    // space behind the last value stays too: "1 2 3" cut at 2 gives "1 2 ".
    StringBase kept(start_, cursor_);
    if (readsReferences()) {
        if (!*cursor_)
            throw cErrCodeKx::WrongValueType;
        // The cut took off the closing parenthesis along with the later references, so it is put
        // back.
        kept += u')';
    }
    return kept;
}

void ValueTextReader::requireType(DataTypeCode type) const
{
    if (dataType_ != type)
        throw cErrCodeKx::WrongValueType;
}

void ValueTextReader::skipSpace()
{
    while (isSpace(*cursor_))
        ++cursor_;
}

bool ValueTextReader::skipOver(WideView expected)
{
    for (size_t i = 0; i < expected.size(); ++i) {
        // The terminating null differs from every expected character, so the comparison cannot run
        // past the end of the text. The cursor moves only after a full match.
        if (cursor_[i] != expected[i])
            return false;
    }
    cursor_ += expected.size();
    return true;
}

WideView ValueTextReader::takeToken()
{
    // The token is a view into the text and stays valid when the cursor moves on. An empty one
    // means that the text is used up.
    const WideView token(cursor_, endOfToken(cursor_));
    cursor_ += token.size();
    skipSpace();
    return token;
}

WideView ValueTextReader::takeValue()
{
    WideView value = takeToken();
    // The joined view runs from the first token to the end of the last, white space between them
    // included, which works because all lie in the same text. For other types the loop does not
    // run.
    for (int32_t taken = 1; dataType_ == DataTypeCode::Time && taken < tokensPerTime_ && *cursor_; ++taken)
        value = WideView(value.begin(), takeToken().end());
    return value;
}

bool ValueTextReader::copyValue(StringBase& out)
{
    if (readsReferences())
        return copyReferenceToken(out);
    const WideView value = takeValue();
    out += value;
    return !value.empty();
}

} // namespace ATFX
