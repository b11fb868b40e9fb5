#include "util/conv/TimeFormat.h"

#include "plugin/hosttypes/TextToDouble.h"
#include "plugin/hosttypes/Time.h"
#include "qkt/LeadingInteger.h"
#include "qkt/NumberText.h"
#include "qkt/RefCounted.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace ov::util::conv {
namespace {

using qkt::NumberText;

enum class Field { Year, Month, Day, Hour, Minute, Second, Fraction, Literal };

/// In the order of `Field`.
constexpr WideView kFieldLetters = u"YMDhmsf";

enum class Dialect { Current, Version1_3 };

constexpr size_t kVersion1_3FractionDigits = 10;

/// The longest field that reads as plain digits, and the most digits of a fraction that the text conversion keeps.
constexpr size_t kExactDigits = 9;
constexpr size_t kKeptFractionDigits = 17;
/// Room for "0." and the shortest digits of a fraction that a time holds: at least 2^-64, which needs about forty.
constexpr size_t kShortestFractionText = 160;
/// 10^0 to 10^17.
constexpr auto kTens = [] {
    std::array<uint64_t, kKeptFractionDigits + 1> tens{1};
    for (size_t i = 1; i < tens.size(); ++i)
        tens[i] = tens[i - 1] * 10;
    return tens;
}();

/// One character of a pattern with its repetitions.
struct Run {
    char16_t character;
    uint32_t length;
    Field field;

    bool isField() const { return field != Field::Literal; }
};

constexpr uint32_t bitOf(Field field)
{
    return field == Field::Literal ? 0 : uint32_t{1} << static_cast<int>(field);
}

Field fieldOf(char16_t character, WideView alphabet)
{
    return static_cast<Field>(std::min(alphabet.find(character), kFieldLetters.size()));
}

WideView takeFront(WideView& text, size_t length)
{
    const WideView front(text.data(), std::min(length, text.size()));
    text.remove_prefix(front.size());
    return front;
}

WideView takeRepetitions(WideView& text)
{
    return takeFront(text, text.find_first_not_of(text.front()));
}

WideView takeDigits(WideView& text)
{
    const auto end = std::ranges::find_if_not(text, qkt::IsAsciiDigit<char16_t>);
    return takeFront(text, static_cast<size_t>(end - text.begin()));
}

/// `Fields` may be const.
template <class Fields>
auto& unsignedField(Fields& time, Field field)
{
    static constexpr uint32_t TimeFields::*kMembers[] = {&TimeFields::month, &TimeFields::day, &TimeFields::hour,
                                                         &TimeFields::minute, &TimeFields::second};
    return time.*kMembers[static_cast<int>(field) - static_cast<int>(Field::Month)];
}

void appendZeros(StringBase& text, size_t written, size_t width)
{
    if (written < width)
        text.Append(static_cast<uint32_t>(width - written), u'0');
}

void appendNumber(StringBase& text, int64_t value, uint32_t width)
{
    const NumberText digits(std::abs(value));
    if (value < 0)
        text += u'-';
    appendZeros(text, digits.view().size() + (value < 0), width);
    qkt::AppendAscii(text, digits);
}

/// The fraction of a second that a time holds for `fraction`, in units of 2^-64.
uint64_t heldFraction(double fraction)
{
    return Kestrix::ToTimeKx::FromSecondsAndFraction(0, fraction).GetFractionField();
}

/// The digits behind "0." to write for `fraction`, given those that it rounds to. A reader keeps 17 significant digits
/// of a fraction, and a time holds it in units of 2^-64, so more digits than 17 may read as a neighbouring value: then
/// the shortest digits that the value has, or else the rounded ones raised by one in their last place, stand in their
/// place where they read as what the time holds. The last resort is `digits` as they are.
std::string_view readableDigits(std::string_view digits, double fraction, uint32_t width, std::string& buffer)
{
    if (digits.size() <= kKeptFractionDigits)
        return digits;
    const uint64_t held = heldFraction(fraction);
    // The readers are also given the zeros that fill the text up to the width of the field.
    std::string text;
    const auto readsAsHeld = [&](std::string_view candidate) {
        text.assign("0.").append(candidate).append(std::max<size_t>(width, candidate.size()) - candidate.size(), '0');
        return heldFraction(Kestrix::TextToDouble(text)) == held;
    };
    if (readsAsHeld(digits))
        return digits;
    std::array<char, kShortestFractionText> shortest;
    const auto [end, fault] =
        std::to_chars(shortest.data(), shortest.data() + shortest.size(), fraction, std::chars_format::fixed);
    const std::string_view exact = fault == std::errc() ? std::string_view(shortest.data(), end) : std::string_view();
    if (exact.starts_with("0.") && exact.size() - 2 <= digits.size() && readsAsHeld(exact.substr(2)))
        return buffer.assign(exact.substr(2));
    buffer.assign(digits).resize(size_t{width} + 1, '0');
    const auto last = std::find_if(buffer.rbegin(), buffer.rend(), [](char digit) { return digit != '9'; });
    if (last == buffer.rend())
        return digits;
    ++*last;
    std::fill(buffer.rbegin(), last, '0');
    if (buffer.ends_with('0'))
        buffer.pop_back();
    return readsAsHeld(buffer) ? std::string_view(buffer) : digits;
}

void appendFraction(StringBase& text, double fraction, uint32_t width, Dialect dialect)
{
    const size_t mostDigits = size_t{width} + 1;
    const size_t precision = dialect == Dialect::Version1_3 ? kVersion1_3FractionDigits
                                                            : std::min<size_t>(mostDigits, NumberText::kMaxPrecision);
    const double belowOne = std::isfinite(fraction) ? fraction - std::floor(fraction) : 0.0;
    const NumberText fixed = NumberText::Fixed(belowOne, static_cast<int>(precision));
    std::string_view digits = fixed.view().substr(std::string_view("0.").size(), mostDigits);

    // The second is already written, so a carry would set the time back by a whole second.
    if (fixed.view().starts_with('1')) {
        text.Append(static_cast<uint32_t>(digits.size()), u'9');
    } else {
        if (digits.size() == mostDigits && digits.ends_with('0'))
            digits.remove_suffix(1);
        std::string buffer;
        if (dialect == Dialect::Current)
            digits = readableDigits(digits, belowOne, width, buffer);
        qkt::AppendAscii(text, digits);
    }
    appendZeros(text, digits.size(), width);
}

class TimeFormatImp : public qkt::RefCounted<ITimeFormat> {
public:
    explicit TimeFormatImp(Dialect dialect = Dialect::Current) : dialect_(dialect) {}

    bool setFormat(WideView pattern, WideView alphabet) final
    {
        StringBase canonical = pattern;
        for (char16_t& character : canonical) {
            if (const Field field = fieldOf(character, alphabet); field != Field::Literal)
                character = kFieldLetters[static_cast<size_t>(field)];
        }
        return setCanonicalFormat(canonical);
    }

    bool setCanonicalFormat(WideView pattern) final
    {
        runs_.clear();
        while (!pattern.empty()) {
            const WideView run = takeRepetitions(pattern);
            runs_.push_back({run.front(), static_cast<uint32_t>(run.size()), fieldOf(run.front(), kFieldLetters)});
        }
        const auto bothFields = [](const Run& a, const Run& b) { return a.isField() && b.isField(); };
        fieldsTouch_ = std::ranges::adjacent_find(runs_, bothFields) != runs_.end();
        const auto readsPlainly = [](const Run& run) {
            return !run.isField() || run.length <= (run.field == Field::Fraction ? kKeptFractionDigits : kExactDigits);
        };
        readsDigits_ = fieldsTouch_ && std::ranges::all_of(runs_, readsPlainly);
        const auto lastField = std::ranges::find_if(runs_.rbegin(), runs_.rend(), &Run::isField);
        // Read by position, the text has a place for the literal text that starts the pattern; read at separators,
        // it tells the one field where it stands.
        writesLead_ = fieldsTouch_ || (lastField != runs_.rend() && std::ranges::count_if(runs_, &Run::isField) == 1);
        openFraction_ = lastField != runs_.rend() && lastField->field == Field::Fraction ? &*lastField : nullptr;
        return true;
    }

    size_t parseDigits(const char16_t* text, TimeFields& time) const final
    {
        if (!readsDigits_)
            return 0;
        uint32_t whole[static_cast<size_t>(Field::Fraction)] = {};
        double fraction = 0.0;
        uint32_t found = 0;
        size_t at = 0;
        for (const Run& run : runs_) {
            size_t end = at + run.length;
            uint64_t value = 0;
            size_t next = at;
            for (; next < end; ++next) {
                const uint32_t digit = static_cast<uint32_t>(text[next]) - u'0';
                if (digit > 9)
                    break;
                value = value * 10 + digit;
                // The digits behind the last field's run are more of it, as many as the text has.
                if (next + 1 == end && &run == openFraction_ && qkt::IsAsciiDigit(text[end])) {
                    if (end - at == kKeptFractionDigits)
                        return 0;
                    ++end;
                }
            }
            if (next < end) {
                // Only a fraction means the same with its last digits missing; one that ends the pattern is
                // filled with zeros.
                if (run.field == Field::Fraction && next > at) {
                    const bool filled = &run == &runs_.back();
                    const size_t digits = filled ? run.length : next - at;
                    fraction = fractionOf(filled ? value * kTens[end - next] : value, digits);
                    found |= bitOf(run.field);
                }
                at = next;
                break;
            }
            if (run.field == Field::Fraction)
                fraction = fractionOf(value, end - at);
            else if (run.isField())
                whole[static_cast<size_t>(run.field)] = static_cast<uint32_t>(value);
            found |= bitOf(run.field);
            at = end;
        }
        lostDigits_ = false;
        if (at != 0) {
            time = {static_cast<int32_t>(whole[0]), whole[1], whole[2], whole[3], whole[4], whole[5], fraction};
            found_ = found;
        }
        return at;
    }

    bool readsByPosition() const final { return fieldsTouch_; }

    TimeFields parse(WideView text) const final
    {
        TimeFields time;
        found_ = 0;
        lostDigits_ = false;
        if (fieldsTouch_) {
            readByPosition(time, text);
            return time;
        }
        pieces_.clear();
        const WideView rest = cutAtSeparators(text);
        lostDigits_ = std::ranges::any_of(rest, qkt::IsAsciiDigit<char16_t>);
        for (size_t i = 0; i < pieces_.size(); ++i) {
            if (i < runs_.size() && runs_[i].isField()) {
                if (!pieces_[i].empty()) {
                    readField(time, runs_[i].field, pieces_[i]);
                    found_ |= bitOf(runs_[i].field);
                }
            } else if (std::ranges::any_of(pieces_[i], qkt::IsAsciiDigit<char16_t>)) {
                lostDigits_ = true;
            }
        }
        return time;
    }

    uint32_t foundFields() const final { return found_; }
    bool lostDigits() const final { return lostDigits_; }

    void append(StringBase& text, const TimeFields& time) const final
    {
        const auto first = writesLead_ ? runs_.begin() : std::ranges::find_if(runs_, &Run::isField);
        const auto end = std::ranges::find_if(runs_.rbegin(), runs_.rend(), &Run::isField).base();
        for (auto run = first; run < end; ++run)
            appendRun(text, *run, time);
    }

private:
    /// `digits` digits behind "0.", remembered: the times of a list mostly have few different fractions.
    double fractionOf(uint64_t significand, size_t digits) const
    {
        constexpr size_t kDigitBits = 5;
        constexpr int kSlotBits = 12;
        const uint64_t key = significand << kDigitBits | digits;
        if (!fractions_)
            fractions_ = std::make_unique<Fraction[]>(size_t{1} << kSlotBits);
        Fraction& slot = fractions_[key * 0x9E3779B97F4A7C15 >> (64 - kSlotBits)];
        if (slot.key != key)
            slot = {key, Kestrix::DecimalToDouble(significand, -static_cast<int32_t>(digits))};
        return slot.value;
    }

    void appendRun(StringBase& text, const Run& run, const TimeFields& time) const
    {
        if (run.field == Field::Literal)
            text.Append(run.length, run.character);
        else if (run.field == Field::Fraction)
            appendFraction(text, time.fraction, run.length, dialect_);
        else if (run.field == Field::Year)
            appendNumber(text, time.year, run.length);
        else
            appendNumber(text, unsignedField(time, run.field), run.length);
    }

    /// Each run takes as many characters as it is long, whatever they are, and a last field's fraction the digits
    /// behind it too.
    void readByPosition(TimeFields& time, WideView text) const
    {
        for (const Run& run : runs_) {
            // Only a fraction means the same with its last digits missing.
            if (text.size() < run.length && run.field != Field::Fraction)
                return;
            WideView piece = takeFront(text, run.length);
            if (&run == openFraction_ && piece.size() == run.length)
                piece = WideView(piece.data(), piece.size() + takeDigits(text).size());
            if (run.isField() && !piece.empty()) {
                readField(time, run.field, piece);
                found_ |= bitOf(run.field);
            }
        }
    }

    /// A separator that the pattern has puts the number before it in its place; others only keep the order.
    /// Answers the text that is left where the pattern has no place for more.
    WideView cutAtSeparators(WideView text) const
    {
        auto next = runs_.begin();
        bool leading = true;
        while (!text.empty() && (next != runs_.end() || pieces_.size() < runs_.size())) {
            const WideView number = takeDigits(text);
            const WideView separator = text.empty() ? text : takeRepetitions(text);
            const auto follows = next;
            next = std::ranges::find_if(next, runs_.end(), [&](const Run& run) {
                return run.length == separator.size() && run.character == separator.front();
            });
            leading = leading && number.empty();
            // Literal runs that follow each other in the pattern, as in "MM - DD", keep their places in the text too.
            const bool adjacent = number.empty() && next == follows;
            if (next != runs_.end())
                alignPieces(static_cast<size_t>(next++ - runs_.begin()), !number.empty(), leading || adjacent);
            if (!number.empty())
                pieces_.push_back(number);
            pieces_.push_back(separator);
        }
        return text;
    }

    /// The literal text that a pattern starts with keeps its place, so that the first field stands behind it, and so
    /// does literal text that follows other literal text.
    void alignPieces(size_t separatorIndex, bool numberPending, bool keepsOwnPlace) const
    {
        const bool keepsPlace = !numberPending && (keepsOwnPlace || dialect_ == Dialect::Version1_3);
        if (separatorIndex > 0)
            pieces_.resize(keepsPlace ? separatorIndex : separatorIndex - 1);
    }

    /// Each character counts by its low byte. A fraction reads as the digits behind "0.".
    void readField(TimeFields& time, Field field, WideView piece) const
    {
        // Most fields are a few plain digits, and read so without a copy.
        if (field == Field::Fraction ? !readPlainFraction(time, piece) : !readPlainNumber(time, field, piece))
            readFieldText(time, field, piece);
    }

    static bool readPlainNumber(TimeFields& time, Field field, WideView piece)
    {
        if (piece.size() > kExactDigits)
            return false;
        uint32_t value = 0;
        for (const char16_t character : piece) {
            if (!qkt::IsAsciiDigit(character))
                return false;
            value = value * 10 + static_cast<uint32_t>(character - u'0');
        }
        if (field == Field::Year)
            time.year = static_cast<int32_t>(value);
        else
            unsignedField(time, field) = value;
        return true;
    }

    [[gnu::noinline]] void readFieldText(TimeFields& time, Field field, WideView piece) const
    {
        constexpr std::string_view kBelowOne = "0.";
        char shortText[64];
        std::string_view text;
        if (piece.size() + kBelowOne.size() <= sizeof shortText) {
            char* end = field == Field::Fraction ? std::ranges::copy(kBelowOne, shortText).out : shortText;
            end = std::ranges::transform(piece, end, [](char16_t c) { return static_cast<char>(c); }).out;
            text = std::string_view(shortText, end);
        } else {
            scratch_ = field == Field::Fraction ? kBelowOne : "";
            for (const char16_t character : piece)
                scratch_ += static_cast<char>(character);
            text = scratch_;
        }

        if (field == Field::Fraction)
            time.fraction = Kestrix::TextToDouble(text);
        else if (field == Field::Year)
            time.year = qkt::Atoi(text);
        else
            unsignedField(time, field) = static_cast<uint32_t>(qkt::Atoi(text));
    }

    /// The digits behind "0." give the value that the text "0." and the digits would, while there are no more than
    /// the text conversion keeps.
    static bool readPlainFraction(TimeFields& time, WideView piece)
    {
        int8_t digits[kKeptFractionDigits];
        if (piece.size() > kKeptFractionDigits)
            return false;
        for (size_t i = 0; i < piece.size(); ++i) {
            if (!qkt::IsAsciiDigit(piece[i]))
                return false;
            digits[i] = static_cast<int8_t>(piece[i] - u'0');
        }
        const auto count = static_cast<int32_t>(piece.size());
        time.fraction = Kestrix::DecimalDigitsToDouble(digits, count, -count);
        return true;
    }

    Dialect dialect_;
    std::vector<Run> runs_;
    bool fieldsTouch_ = false;
    /// Whether `parseDigits` can read the pattern.
    bool readsDigits_ = false;
    /// Whether `append` writes the literal text before the first field.
    bool writesLead_ = false;
    /// The run of a fraction that is the pattern's last field, which takes all the digits that follow it where the
    /// text is read by position: the fraction is written with one digit more than its run where that digit is not 0.
    const Run* openFraction_ = nullptr;
    /// Fractions that `parseDigits` has read, by a hash of their digits; the key of a slot never filled is no key.
    struct Fraction {
        uint64_t key = ~uint64_t{0};
        double value = 0.0;
    };
    mutable std::unique_ptr<Fraction[]> fractions_;

    // Kept between parses, so that a list of times allocates once. Piece i belongs to run i; the scratch text holds
    // a long field.
    mutable std::vector<WideView> pieces_;
    mutable std::string scratch_;
    mutable uint32_t found_ = 0;
    mutable bool lostDigits_ = false;
};

class TimeFormatImp_1_3 final : public TimeFormatImp {
public:
    TimeFormatImp_1_3() : TimeFormatImp(Dialect::Version1_3) {}
};

template <class Format>
IntrusivePtr<ITimeFormat> create(WideView pattern, WideView alphabet)
{
    auto format = IntrusivePtr<ITimeFormat>::Adopt(new Format);
    format->setFormat(pattern, alphabet);
    return format;
}

} // namespace

IntrusivePtr<ITimeFormat> createTimeFormat(WideView pattern)
{
    return create<TimeFormatImp>(pattern, kFieldLetters);
}

IntrusivePtr<ITimeFormat> createTimeFormatMapped(WideView pattern, WideView alphabet)
{
    return create<TimeFormatImp>(pattern, alphabet);
}

IntrusivePtr<ITimeFormat> createCompatibilityTimeFormat(WideView pattern)
{
    return create<TimeFormatImp_1_3>(pattern, kFieldLetters);
}

IntrusivePtr<ITimeFormat> createCompatibilityTimeFormat(WideView pattern, WideView alphabet)
{
    return create<TimeFormatImp_1_3>(pattern, alphabet);
}

} // namespace ov::util::conv
