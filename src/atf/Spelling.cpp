#include "atf/Spelling.h"

#include "atf/Scanner.h"
#include "atf/TokenValues.h"
#include "platform/CodePage.h"
#include "plugin/hosttypes/Status.h"
#include "qkt/Ascii.h"
#include "qkt/LeadingInteger.h"
#include "qkt/NumberText.h"

#include <cmath>

namespace Kestrix::atf {
namespace {

using ov::platform::NarrowAnsi;
using ov::qkt::NumberText;

constexpr int kSmallestFixedExponent = -4;

/// The mantissa is a digit, the point and more digits; the exponent is less than their number.
void AppendFixed(std::string& out, std::string_view mantissa, int exponent)
{
    const std::string_view fraction = mantissa.substr(2);
    if (exponent < 0) {
        out.append("0.").append(-exponent - 1, '0') += mantissa.front();
        out += fraction;
    } else {
        out += mantissa.front();
        out.append(fraction.substr(0, exponent)) += '.';
        out += fraction.substr(exponent);
    }
    out.resize(out.find_last_not_of('0') + 1);
}

} // namespace

std::string EscapeAtfName(ov::WideView name)
{
    std::string out;
    for (const char16_t unit : name) {
        if (!ov::qkt::IsAsciiAlnum(unit) && unit != u'_')
            out += '\\';
        out += NarrowAnsi(unit);
    }
    if (!ScansAsName(out) || NameValue(out).view() != name)
        throw ToIntMsgKx(cErrCodeKx::WriteFailed) << u"ATF classic cannot spell the name \"" << name << u"\".";
    return out;
}

std::string EscapeAtfString(ov::WideView text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t at = 0; at < text.size(); ++at) {
        const char16_t unit = text[at];
        if (unit == u'\r')
            continue;
        // A reader keeps a backslash before an n as it stands, so a line break reads back as that: left alone, it is
        // written again as the line break was.
        const bool beforeN = unit == u'\\' && at + 1 < text.size() && text[at + 1] == u'n';
        if (unit < u' ' || unit == u'"' || (unit == u'\\' && !beforeN))
            out += '\\';
        out += unit == u'\n' ? 'n' : NarrowAnsi(unit);
    }
    return out;
}

void FormatAtfReal(double value, int32_t precision, std::string& out)
{
    if (std::signbit(value))
        out += '-';
    if (std::isinf(value)) {
        out += "INFINITY";
        return;
    }
    const NumberText scientific = NumberText::Scientific(std::abs(value), precision - 1);
    const std::string_view mantissa = scientific.view().substr(0, precision + 1);
    const int exponent = ov::qkt::Atoi(scientific.view().substr(mantissa.size() + 1));
    if (exponent >= kSmallestFixedExponent && exponent < precision)
        AppendFixed(out, mantissa, exponent);
    else
        out.append(mantissa).append("E").append(NumberText(exponent).view());
}

} // namespace Kestrix::atf
