#pragma once

#include "plugin/hosttypes/Time.h"
#include "qkt/StringBase.h"

namespace Kestrix {

/// Writes a time by the directives `%Y %m %d %H %I %p %M %S` and `%s`, the fraction of the second. One digit may follow
/// the percent sign: `%2Y` is the short year, `%3s` three digits of the fraction. Any other directive writes its own
/// character, and a format that ends inside one gives "Format Error!".
ov::StringBase FormatTimeText(const ToTimeKx& time, ov::WideView format);

} // namespace Kestrix
