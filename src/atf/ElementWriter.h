/*
 * Writes one element of a file through a buffered writer.
 */
#pragma once

#include "atf/ElementPlan.h"
#include "platform/TextFile.h"

namespace Kestrix::atf {

// May change `names`, but takes `element` as const.
void WriteApplElem(ov::platform::BufferedWriter& out, const Element& element, OutputNames& names);

} // namespace Kestrix::atf
