#include "model/DateScan.h"

#include "qkt/LeadingInteger.h"

#include <algorithm>

namespace Kestrix {
namespace {

using ov::WideView;

constexpr int32_t kWholeFields = 6;

struct DateLayout {
    /// Of year, month, day, hour, minute and second.
    std::array<size_t, kWholeFields> positions;
    size_t dateLength;
};

constexpr DateLayout kPointForm{{6, 3, 0, 11, 14, 17}, 10};
constexpr DateLayout kDigitForm{{0, 4, 6, 8, 10, 12}, 8};
constexpr size_t kFractionPosition = 20;

/// The digits that stand at the position, at most `count`.
WideView DigitsAt(WideView text, size_t position, size_t count)
{
    const WideView piece = text.substr(std::min(position, text.size()), count);
    return {piece.begin(), std::ranges::find_if_not(piece, ov::qkt::IsAsciiDigit<char16_t>)};
}

/// Answers how many of the three fields below the second it filled.
int32_t ScanFraction(WideView text, ScannedDate& fields)
{
    constexpr std::array<int, 3> kWeights{100, 10, 1};
    const WideView digits = DigitsAt(text, kFractionPosition, 3 * kWeights.size());
    for (size_t i = 0; i < digits.size(); ++i)
        fields[kWholeFields + i / kWeights.size()] += (digits[i] - u'0') * kWeights[i % kWeights.size()];
    return static_cast<int32_t>((digits.size() + kWeights.size() - 1) / kWeights.size());
}

} // namespace

int32_t ScanDateFields(WideView text, ScannedDate& fields)
{
    fields = {};
    const bool hasPoint = text.find(u'.') != WideView::npos;
    const DateLayout& layout = hasPoint ? kPointForm : kDigitForm;
    if (text.size() < layout.dateLength)
        return 0;

    for (int32_t field = 0; field < kWholeFields; ++field) {
        const size_t width = field == 0 ? 4 : 2;
        const WideView digits = DigitsAt(text, layout.positions[field], width);
        if (digits.size() < width)
            return field;
        fields[field] = static_cast<uint16_t>(ov::qkt::Atoi(digits));
    }
    return kWholeFields + (hasPoint ? ScanFraction(text, fields) : 0);
}

} // namespace Kestrix
