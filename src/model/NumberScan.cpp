/*
 * Checks, reads and formats numbers as text. Checking a real number and reading a wide text both
 * start from a bounded copy with points for commas, and the `Skip` functions then walk it without
 * a length, relying on the NUL to stop them.
 */
#include "model/NumberScan.h"

#include "instances/PictureFormat.h"
#include "plugin/hosttypes/TextToDouble.h"
#include "qkt/Format.h"
#include "qkt/LeadingInteger.h"

#include <algorithm>

namespace Kestrix {

using ov::StringBase;
using ov::WideView;

namespace {

constexpr size_t kMaxNumberLength = 254;
constexpr uint32_t kMaxIntegerTextLength = 63;
constexpr uint32_t kMaxDoubleTextLength = 103;

/// The start of a text, with points for its commas and a NUL behind it.
template <class Char>
class PointText {
public:
    explicit PointText(WideView text)
    {
        const auto withPoint = [](char16_t character) {
            return static_cast<Char>(character == u',' ? u'.' : character);
        };
        *std::ranges::transform(text.substr(0, kMaxNumberLength), text_, withPoint).out = 0;
    }

    const Char* c_str() const { return text_; }

private:
    // One more than the maximum leaves room for the NUL, so a text of 254 characters fits whole.
    Char text_[kMaxNumberLength + 1];
};

const char16_t* SkipSign(const char16_t* at)
{
    return *at == u'+' || *at == u'-' ? at + 1 : at;
}

const char16_t* SkipDigits(const char16_t* at)
{
    while (ov::qkt::IsAsciiDigit(*at))
        ++at;
    return at;
}

const char16_t* SkipExponent(const char16_t* at)
{
    // The view leaves out the literal's NUL, so the end of a text does not pass for an exponent.
    if (WideView(u"eEdD").find(*at) == WideView::npos)
        return at;
    const char16_t* const digits = SkipSign(at + 1);
    // An exponent without digits is not part of the number: `2e+` ends after the `2`.
    return ov::qkt::IsAsciiDigit(*digits) ? SkipDigits(digits) : at;
}

const char16_t* EndOfReal(const char16_t* text)
{
    const char16_t* start = text;
    while (ov::qkt::IsAsciiSpace(*start))
        ++start;
    start = SkipSign(start);
    const char16_t* end = SkipDigits(start);
    const bool hasPoint = *end == u'.';
    if (hasPoint)
        end = SkipDigits(end + 1);
    // The point is within the counted range, so it must not count as a digit: `5.` and `.5` have
    // length 2 and pass, a lone `.` has 1 and fails.
    const bool hasDigits = end - start > (hasPoint ? 1 : 0);
    return hasDigits ? SkipExponent(end) : text;
}

bool IsWholly(WideView text, NumberKind kind)
{
    if (kind == NumberKind::Integer)
        return ov::qkt::ReadLeadingInteger<int64_t>(text).length == text.size();
    if (kind != NumberKind::Real)
        return true;
    const PointText<char16_t> number(text);
    // `1,5` is scanned as `1.5` and ends at 3, its size. A trailing space makes the size 4 and
    // fails. For the empty text both sides are the start.
    return EndOfReal(number.c_str()) == number.c_str() + text.size();
}

} // namespace

cErrCodeKx CheckNumberText(WideView text, NumberKind kind)
{
    // The length comes first because `IsWholly` compares against a copy that holds no more than
    // this.
    return text.size() <= kMaxNumberLength && IsWholly(text, kind) ? cErrCodeKx::Ok : cErrCodeKx::WrongDataType;
}

double WideTextToDouble(WideView text)
{
    return TextToDouble(PointText<char>(text).c_str());
}

double ScanDouble(const char16_t* text, const char16_t** end)
{
    // The text is scanned as it stands, so `1,5` ends at the comma.
    if (end)
        *end = text ? EndOfReal(text) : nullptr;
    return TextToDouble(text);
}

StringBase FormatIntegerText(WideView format, int32_t value, uint64_t extra)
{
    return ov::Format(format, value, extra).Substr(0, kMaxIntegerTextLength);
}

StringBase FormatDoubleText(WideView format, double value, uint64_t extra)
{
    return ov::Format(format, value, extra).Substr(0, kMaxDoubleTextLength);
}

StringBase FormatWithPicture(double value, uint32_t maxLength, WideView picture)
{
    // With 0, the maximum set by an earlier call remains in force.
    if (maxLength != 0)
        SetPictureMaxLength(static_cast<int32_t>(maxLength));
    return formatPictureDouble(value, picture);
}

} // namespace Kestrix
