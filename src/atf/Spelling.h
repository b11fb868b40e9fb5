#pragma once

#include "qkt/StringBase.h"

#include <string>

/// How names, texts and reals are written, in Windows-1252.
namespace Kestrix::atf {

/// With a backslash before every byte but ASCII letters, digits and the underscore.
///
/// Throws `WriteFailed` for a name that would not be read back as itself: an empty one, a keyword, one that begins with
/// a digit, one with a control character or with a character that the code page lacks.
std::string EscapeAtfName(ov::WideView name);

/// What stands between the quotes of a string. A line break becomes `\n`, as does a backslash before an n, and what
/// the code page lacks "?".
std::string EscapeAtfString(ov::WideView text);

inline constexpr int32_t kFloatDigits = 7;
inline constexpr int32_t kDoubleDigits = 14;

/// Appends a real that is not NaN, rounded to `precision` digits and always with a point: "0.5", "2.", "1.000000E-5".
void FormatAtfReal(double value, int32_t precision, std::string& out);

} // namespace Kestrix::atf
