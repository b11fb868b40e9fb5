#pragma once

#include "atfx/ReadContext.h"

/// What happens to values on their way into the store. Findings are logged, and the read goes on.
namespace ATFX {

/// Logs an element without values, or with several where one is allowed. `noun` is "Attribute" or "Relation". Answers
/// whether there is anything to store.
bool checkValueCount(ILog& log, const char* noun, ToAttributeKx& attribute, size_t count);
/// Starts an error line with the noun and "'Entity.Attribute' ".
ILogOut& attributeError(ILog& log, const char* noun, IAttributeKx& attribute);

/// Respells "1" and "0" as booleans, and "DS_" data types as the "DT_" ones. False when the attribute is neither.
bool normalizeEnumValues(IAttributeKx& attribute, ValueSequenceBase& values);

/// Normalizes, checks and stores the values of one element as the attribute with that index.
void storeValues(ILog& log, ToInstKx& instance, int32_t index, ValueSequenceBase& values);
/// The same for the strings in an element's "s" children. Items of an enumeration may be a plain list instead.
void storeStringSequence(const ReadContext& context, ToInstKx& instance, int32_t index, const DOMElement* element);

/// Folds the calibration of a local column into its parameters: (p0 + p1 x) p2 is the linear p0 p2 + p1 p2 x.
void checkSequenceRepresentation(ILog& log, ToInstKx& column);

} // namespace ATFX
