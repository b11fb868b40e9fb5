#pragma once

#include "platform/TextFile.h"

#include <span>

namespace Kestrix {
class ToEntityKx;
class ToStructureKx;
} // namespace Kestrix

namespace Kestrix::step {

/// Writes the instances of the entities as the records of a DATA section, numbered from 1 in that order. A reference
/// to any other instance is written "$", as is every value that is undefined or has no form. A time outside the years 0
/// to 9999 throws a `ToIntMsgKx` that names the instance and the attribute.
void WriteRecords(const ToStructureKx& store, std::span<const ToEntityKx* const> entities,
                  ov::platform::BufferedWriter& out);

/// A finite real with a point and at most `precision` digits: "100.", "0.5", "1.5E-7".
std::string FormatStepReal(double value, int precision);

} // namespace Kestrix::step
