#pragma once

#include "atf/ElementPlan.h"
#include "platform/TextFile.h"

namespace Kestrix::atf {

/// The type of an attribute's values as ATF calls it, whatever enumeration it has.
std::string_view AtfTypeName(const ToAttributeKx& attribute);

void WriteApplElem(ov::platform::BufferedWriter& out, const Element& element, OutputNames& names);

} // namespace Kestrix::atf
