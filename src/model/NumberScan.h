#pragma once

#include "plugin/hosttypes/ErrCode.h"
#include "qkt/StringBase.h"

#include <cstdint>

/// Number texts as users type them: a comma is a decimal mark too.
namespace Kestrix {

enum class NumberKind : uint32_t { Integer = 1, Real = 2 };

/// `WrongDataType` unless the whole text, of at most 254 characters, is a number of that kind. The empty text passes.
cErrCodeKx CheckNumberText(ov::WideView text, NumberKind kind);

/// Reads as many characters as `CheckNumberText` accepts; 0 when they are no number.
double WideTextToDouble(ov::WideView text);

/// `TextToDouble`, which also tells where the number ends: `*end` is `text` when there is none. The decimal mark is
/// the point alone. Both pointers may be null.
double ScanDouble(const char16_t* text, const char16_t** end);

/// A printf-style format applied to the value and the extra argument, cut to 63 and 103 characters.
ov::StringBase FormatIntegerText(ov::WideView format, int32_t value, uint64_t extra);
ov::StringBase FormatDoubleText(ov::WideView format, double value, uint64_t extra);

/// A maximum length other than 0 becomes the picture formatter's, for this and all later calls.
ov::StringBase FormatWithPicture(double value, uint32_t maxLength, ov::WideView picture);

} // namespace Kestrix
