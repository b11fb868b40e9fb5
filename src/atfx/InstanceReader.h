#pragma once

#include "atfx/ComponentTable.h"
#include "atfx/ReadContext.h"

namespace ATFX {

/// Makes an instance of each child of `instance_data`, which may be null. Values that lie in component files are only
/// entered into the table. Relations are resolved last, so an instance may refer to one that comes later in the file.
void readInstances(const ReadContext& context, const DOMElement* instanceData, ComponentTable& components);

} // namespace ATFX
