#pragma once

#include "atfx/ComponentTable.h"
#include "atfx/ReadContext.h"

/// The two ways in which a document says that a column's values lie in a file. Both give the column an empty value
/// sequence and enter it into the table.
namespace ATFX {

/// A `component` element. One whose file is not declared throws a `ToIntMsgKx`; other faults are logged.
void readComponentDeclaration(const ReadContext& context, ToInstKx& column, const DOMElement* component,
                              ComponentTable& table);

/// The instances of AoExternalComponent, once all relations are resolved. A column that has got its values from the
/// document, be it through a `component` element, takes none.
void attachExternalComponents(const ReadContext& context, ComponentTable& table);

} // namespace ATFX
