#pragma once

#include "qkt/IntrusivePtr.h"
#include "qkt/StringBase.h"
#include "util/conv/TimeFields.h"

#include <cstdint>

namespace ov::util::conv {

/// Writes and reads times by a pattern such as `YYYY-MM-DD hh:mm:ss.fff`.
///
/// A run of one of the letters `YMDhmsf` is a field; every other character is literal text. The pattern is compiled
/// once, so make one format for a list of values. No text is refused: what does not fit gives zero or misplaced fields.
class ITimeFormat {
public:
    virtual uint32_t Release() = 0;
    virtual uint32_t AddRef() = 0;

    /// The alphabet names the caller's letters for year, month, day, hour, minute, second and fraction, in this order.
    virtual bool setFormat(WideView pattern, WideView alphabet) = 0;
    virtual bool setCanonicalFormat(WideView pattern) = 0;

    /// Fields that the text does not supply are 0. Where two fields of the pattern touch, the text is cut by position,
    /// otherwise at its separators; by position, a fraction that is the pattern's last field takes all the digits
    /// behind its run as well, as `append` may write one more. The text may go on behind the time at no cost. For one
    /// thread at a time.
    virtual TimeFields parse(WideView text) const = 0;
    /// `parse` of the digits that `text` starts with, at most as many as the pattern is long but for those of a last
    /// fraction, where a fraction that ends the pattern and is cut short reads as if zeros filled it. It answers how
    /// many digits it read and fills `time`; 0, leaving `time` alone, where there is no digit or the pattern is not
    /// read by position or has a field too long to read so. `text` must end with a character that is no digit.
    virtual size_t parseDigits(const char16_t* text, TimeFields& time) const = 0;
    /// Whether `parse` cuts the text by position, so that each field stands where it stands in the pattern.
    virtual bool readsByPosition() const = 0;
    /// The fields that the last `parse` or `parseDigits` found in its text, as the bits `1 << n` of year, month, day,
    /// hour, minute, second and fraction, n counting from 0 in this order. A field that the text ends inside is not
    /// found, but for a fraction.
    virtual uint32_t foundFields() const = 0;
    /// Whether the last `parse` or `parseDigits`, cutting its text at separators, put digits where the pattern has no
    /// field, or left them behind it. A text cut by position leaves its tests to the caller.
    virtual bool lostDigits() const = 0;

    /// A field is padded with zeros to the length of its run and never cut; the fraction gets one digit more unless
    /// that digit is 0. Literal text is written between two fields, and before the first where `parse` would take
    /// the first field for it: where the fields touch, or where there is one field.
    virtual void append(StringBase& text, const TimeFields& time) const = 0;
    StringBase format(const TimeFields& time) const
    {
        StringBase text;
        append(text, time);
        return text;
    }

protected:
    ~ITimeFormat() = default;
};

IntrusivePtr<ITimeFormat> createTimeFormat(WideView pattern);
IntrusivePtr<ITimeFormat> createTimeFormatMapped(WideView pattern, WideView alphabet);

/// The older dialect: it rounds a fraction to ten digits and then cuts it, and an empty field keeps its place.
IntrusivePtr<ITimeFormat> createCompatibilityTimeFormat(WideView pattern);
IntrusivePtr<ITimeFormat> createCompatibilityTimeFormat(WideView pattern, WideView alphabet);

} // namespace ov::util::conv
