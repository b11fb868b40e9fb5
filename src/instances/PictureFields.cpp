/*
 * Recognises and writes pictures for dates and for hexadecimal and binary numbers. WriteRuns walks
 * the picture, copies quoted text and hands each run of one character to a writer: a DateWriter
 * for dates, a lambda for radix digits. The two Is functions look only at which characters occur,
 * so a picture they accept can still fail while it is written. Failures are thrown as
 * PictureError, and the caller has to catch them.
 */
#include "instances/PictureKinds.h"

#include "instances/DecimalDigits.h"
#include "plugin/hosttypes/Time.h"
#include "qkt/Ascii.h"
#include "qkt/Format.h"
#include "qkt/NumberText.h"

#include <cmath>
#include <limits>

// Dates, and hexadecimal and binary numbers: the pictures that are made of runs and quoted text.
namespace Kestrix::picture {
namespace {

// Used both to recognise a date picture and, in DateWriter, to let separators through. The leading
// mark is not among them, because it is handled on its own.
constexpr WideView kDateCharacters = u" ,-./:;\\DHMNQSTWYdhmnqstwy";

constexpr WideView kMonthNames[] = {u"Januar", u"Februar", u"Maerz",     u"April",   u"Mai",      u"Juni",
                                    u"Juli",   u"August",  u"September", u"Oktober", u"November", u"Dezember"};
constexpr WideView kDayNames[] = {u"Sonntag",    u"Montag",  u"Dienstag", u"Mittwoch",
                                  u"Donnerstag", u"Freitag", u"Samstag"};

/// Whether the picture has no other characters than these outside its quotes.
bool ConsistsOf(WideView picture, WideView characters)
{
    // An unclosed quote is accepted here, and all that follows it counts as quoted; WriteRuns
    // reports it later.
    bool quoted = false;
    for (const char16_t character : picture) {
        if (character == kQuote)
            quoted = !quoted;
        else if (!quoted && characters.find(character) == WideView::npos)
            return false;
    }
    return true;
}

/// Copies quoted text, and lets `writeRun(text, letter, length)` write each run of one character.
template <class WriteRun>
StringBase WriteRuns(WideView picture, WriteRun writeRun)
{
    StringBase text;
    while (!picture.empty()) {
        // The last run reaches the end of the picture, where the search finds nothing and the size
        // takes over. DD.MM gives the runs DD, a point and MM.
        size_t length = std::min(picture.find_first_not_of(picture.front()), picture.size());
        if (picture.front() == kQuote) {
            // Quoted text never reaches writeRun, so letters in it have no meaning. The closing
            // quote is consumed as well, and two quotes side by side write nothing.
            const size_t close = picture.find(kQuote, 1);
            if (close == WideView::npos)
                throw PictureError::UnclosedQuote;
            text += picture.substr(1, close - 1);
            length = close + 1;
        } else {
            writeRun(text, picture.front(), static_cast<uint32_t>(length));
        }
        picture.remove_prefix(length);
    }
    return text;
}

class DateWriter {
public:
    explicit DateWriter(double calendarSeconds)
        : time_(ToTimeKx::FromCalendarSeconds(calendarSeconds)), date_(time_.GetDateTime()), seconds_(calendarSeconds)
    {
        // The last digit of a double is noise.
        seconds_.Round(std::numeric_limits<double>::max_digits10 - 1);
    }

    void operator()(StringBase& text, char16_t letter, uint32_t length) const
    {
        // Case changes the meaning of a letter. In March, mm writes 03 and MM writes 3. In
        // January, ttt writes Jan, while T writes the whole name and TT writes it twice.
        const bool lower = ov::qkt::IsAsciiLower(letter);
        switch (ov::qkt::ToAsciiUpper(letter)) {
        case u'Y':
            return WriteNumber(text, date_.year, Checked(length, kYearRun), true);
        case u'M':
            return WriteNumber(text, date_.month, Checked(length, kFieldRun), lower);
        case u'D':
            return WriteNumber(text, date_.day, Checked(length, kFieldRun), lower);
        case u'H':
            return WriteNumber(text, date_.hour, Checked(length, kFieldRun), lower);
        case u'N':
            return WriteNumber(text, date_.minute, Checked(length, kFieldRun), lower);
        case u'S':
            return WriteNumber(text, date_.second, Checked(length, kFieldRun), lower);
        case u'Q':
            // Takes its digits from the rounded seconds, starting at the decimal point. Case makes
            // no difference, and the run has no upper limit here.
            return seconds_.Append(text, seconds_.point(), static_cast<int32_t>(length));
        case u'T':
            return WriteName(text, kMonthNames[date_.month - 1], length, lower);
        case u'W':
            return WriteName(text, DayName(), length, lower);
        case kDateMark:
            // FormatDate has removed a leading mark, so one that arrives here stands later in the
            // picture.
            throw PictureError::Unusable;
        default:
            if (kDateCharacters.find(letter) == WideView::npos)
                throw PictureError::ForeignCharacter;
            text.Append(length, letter);
        }
    }

private:
    static constexpr uint32_t kFieldRun = 2;
    static constexpr uint32_t kYearRun = 4;
    static constexpr uint32_t kNameRun = 100;

    static uint32_t Checked(uint32_t length, uint32_t longest)
    {
        if (length > longest)
            throw PictureError::BadRun;
        return length;
    }

    static void WriteNumber(StringBase& text, int32_t value, uint32_t length, bool padded)
    {
        // Keeps the last digits when the run is shorter than the number: 2024 gives 24 for YY and
        // 4 for Y. Padding applies before the cut, so it never costs a digit. The minimum keeps
        // the subtraction from wrapping when an unpadded number is shorter than its run.
        const StringBase digits = ov::Format(u"%0*d", padded ? length : 1, value);
        text += digits.view().substr(digits.size() - std::min(digits.size(), length));
    }

    static void WriteName(StringBase& text, WideView name, uint32_t length, bool cut)
    {
        // Only a cut name has its run length checked. A run longer than the name writes the whole
        // name, without padding.
        if (cut)
            text += name.substr(0, Checked(length, kNameRun));
        for (uint32_t i = 0; !cut && i < length; ++i)
            text += name;
    }

    WideView DayName() const
    {
        constexpr int64_t kWeek = std::ssize(kDayNames) * kSecondsPerDay;
        // The times' epoch, 1904-01-01, was a Friday.
        constexpr int64_t kEpochInWeek = 5 * kSecondsPerDay;
        // The remainder is negative for times before the epoch, so a week is added before the
        // second division. Second 0 gives day 5, Freitag; second -1 gives day 4, Donnerstag.
        return kDayNames[(time_.GetSecondsField() % kWeek + kWeek + kEpochInWeek) % kWeek / kSecondsPerDay];
    }

    // Must stay declared before date_, which is initialised from it.
    ToTimeKx time_;
    DateTime date_;
    DecimalDigits seconds_;
};

template <class T>
bool Holds(double value)
{
    return value >= std::numeric_limits<T>::min() && value <= std::numeric_limits<T>::max();
}

/// A negative value gives its two's complement in the narrowest type that holds it.
uint32_t BitsOf(double value)
{
    // The unsigned type comes first, so only negative values reach the narrower ones: -1 gives FF,
    // -200 gives FF38 and -40000 gives FFFF63C0. Each goes through the unsigned type of its own
    // width, which prevents sign extension to 32 bits. Fractions are cut off, and a NaN fits no
    // type and throws.
    if (Holds<uint32_t>(value))
        return static_cast<uint32_t>(value);
    if (Holds<int8_t>(value))
        return static_cast<uint8_t>(static_cast<int8_t>(value));
    if (Holds<int16_t>(value))
        return static_cast<uint16_t>(static_cast<int16_t>(value));
    if (Holds<int32_t>(value))
        return static_cast<uint32_t>(static_cast<int32_t>(value));
    throw PictureError::Unusable;
}

} // namespace

bool IsDatePicture(WideView picture)
{
    // With the leading mark the rest is not examined, so a foreign character then fails in
    // DateWriter instead of making the picture another kind.
    return picture.starts_with(kDateMark) || ConsistsOf(picture, kDateCharacters);
}

StringBase FormatDate(double calendarSeconds, WideView picture)
{
    // Zero and negative times have no date form. The test comes before DateWriter, which would
    // otherwise convert an infinite or NaN value.
    if (!std::isfinite(calendarSeconds) || calendarSeconds <= 0.0)
        throw PictureError::Unusable;
    return WriteRuns(picture.substr(picture.starts_with(kDateMark) ? 1 : 0), DateWriter(calendarSeconds));
}

bool IsRadixPicture(WideView picture)
{
    // Mixing both kinds of digit matches neither test. B and b together pass, but they form two
    // runs, which FormatRadix refuses.
    return ConsistsOf(picture, u"$") || ConsistsOf(picture, u"Bb");
}

StringBase FormatRadix(double value, WideView picture)
{
    const uint32_t bits = BitsOf(value);
    bool written = false;
    return WriteRuns(picture, [&](StringBase& text, char16_t letter, uint32_t length) {
        // The number can be written once only; quoted text may surround its run.
        if (std::exchange(written, true))
            throw PictureError::BadRun;
        const ov::qkt::NumberText number(bits, letter == u'$' ? 16 : 2);
        // Zero has no digits at all, so its run is left blank.
        const std::string_view digits = bits != 0 ? number.view() : std::string_view();
        // Digits stand at the right: 255 in $$$$ gives two blanks and FF. A longer number widens
        // the text, and the minimum keeps the blank count from wrapping.
        text.Append(length - std::min(length, static_cast<uint32_t>(digits.size())), u' ');
        for (const char digit : digits)
            text += static_cast<char16_t>(ov::qkt::ToAsciiUpper(digit));
    });
}

} // namespace Kestrix::picture
