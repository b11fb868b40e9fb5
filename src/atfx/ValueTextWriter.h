#pragma once

#include "atfx/Vocabulary.h"
#include "util/conv/TimeFormat.h"

namespace ATFX {

/// Spells numbers, times and references, with one blank between two of them. `ValueTextReader` reads them back.
class ValueTextWriter {
public:
    /// Without a time format, times are "2004-03-05T06:07:08.25".
    explicit ValueTextWriter(const StringBase* timeFormat);

    /// A long text is staged in a temporary file, so that memory holds it only once and at its exact size.
    /// Throws `WrongValueType` for strings and for types without elements.
    StringBase text(const ValueSequenceBase& values) const;

private:
    void append(StringBase& out, const ValueSequenceBase& values, int32_t first, int32_t last) const;
    void appendTime(StringBase& out, const ToTimeKx& time) const;
    /// False when the temporary file cannot be had or filled.
    bool stage(StringBase& out, const ValueSequenceBase& values) const;

    ov::IntrusivePtr<ov::util::conv::ITimeFormat> timeFormat_;
};

/// 15 significant digits, or "NaN", "INF" and "-INF".
void appendRealText(StringBase& out, double value);
/// Such as "tav3".
StringBase idText(int64_t id);
/// Such as `id("tav3")`; a null instance has the id 0.
StringBase referenceToken(const Kestrix::IPluginInstanceKx* instance);

} // namespace ATFX
