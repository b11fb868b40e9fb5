#pragma once

#include "atfx/ValueTextReader.h"
#include "atfx/Vocabulary.h"
#include "instances/UnwritableTime.h"
#include "util/conv/TimeFormat.h"

#include <array>
#include <memory>

namespace ATFX {

using Kestrix::UnwritableTime;

/// Spells numbers, times and references, with one blank between two of them. `ValueTextReader` reads them back.
class ValueTextWriter {
public:
    /// Without a time format, times are "2004-03-05T06:07:08.25".
    explicit ValueTextWriter(const StringBase* timeFormat);

    /// A long text is staged in a temporary file, so that memory holds it only once and at its exact size.
    /// Throws `WrongValueType` for strings and for types without elements, and `UnwritableTime` for a time beyond the
    /// years -9999 to 9999 where the text holds a year, or one that the time format writes as a text that the reader
    /// makes another time of. A time that is not set is written as the 0000-01-01 00:00:00 that it breaks down as,
    /// since lists hold it where they have no value; where the pattern has no month, that is a span of no days.
    StringBase text(const ValueSequenceBase& values) const;

private:
    void append(StringBase& out, const ValueSequenceBase& values, int32_t first, int32_t last) const;
    void appendTime(StringBase& out, const ToTimeKx& time, int32_t index) const;
    /// Whether the time that the reader makes of `text`, which ends with a NUL, has the fields of `fields` that the
    /// pattern writes, all but the fraction, which it rounds.
    bool readsBack(const char16_t* text, const ov::util::conv::TimeFields& fields) const;
    /// False when the temporary file cannot be had or filled.
    bool stage(StringBase& out, const ValueSequenceBase& values) const;

    ov::IntrusivePtr<ov::util::conv::ITimeFormat> timeFormat_;
    StringBase pattern_;
    /// Which of year, month, day, hour, minute and second the pattern writes.
    std::array<bool, 6> written_{};
    /// With the time format; it keeps no more than the text it last read.
    std::unique_ptr<ValueTextReader> reader_;
};

/// 15 significant digits, or "NaN", "INF" and "-INF".
void appendRealText(StringBase& out, double value);
/// Such as "tav3".
StringBase idText(int64_t id);
/// Such as `id("tav3")`; a null instance has the id 0.
StringBase referenceToken(const Kestrix::IPluginInstanceKx* instance);

} // namespace ATFX
