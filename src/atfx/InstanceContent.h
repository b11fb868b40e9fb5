#pragma once

#include "atfx/ReadContext.h"

/// The elements of an instance that have a structure of their own. What cannot be read is logged and left out.
namespace ATFX {

/// Makes a record of each `inst_attr_*` child, and these the instance's "instance_attributes".
void readInstanceAttributes(const ReadContext& context, ToInstKx& instance, IAttributeKx& attribute,
                            const DOMElement* element);

/// Stores description, mime type and location of each reference in turn, as the attribute with that index.
void readExternalReferences(ILog& log, ToInstKx& instance, int32_t index, const DOMElement* element);

/// The values of a local column that stand in the element of its attribute.
void readInstanceValues(const ReadContext& context, ToInstKx& column, IAttributeKx& attribute,
                        const DOMElement* element);

} // namespace ATFX
