#pragma once

#include "instances/InstanceFilter.h"

/// A filter as an XML fragment of `q:function`, `q:identifier` and `q:constant` elements.
namespace Kestrix {

class IEntityKx;

/// The vocabulary has only AND: every condition is listed under it, whatever joins them in the filter.
StringBase QueryToXml(const InstanceFilter* filter);
/// Empty for a condition without a value.
StringBase ConditionToXml(const FilterCondition& condition);
/// Nothing is escaped, and nothing is appended for a blank name.
void AppendXmlElement(StringBase& out, WideView name, WideView content, WideView attributes = {});
StringBase EscapeXmlText(WideView text);
/// Escaped for use in an attribute; empty for an operator that the vocabulary lacks.
WideView OperatorXmlName(FilterOperatorCode code);

/// The first value alone; empty for references.
StringBase ValueToText(const ValueSequence& value);
/// The reverse of `ValueToText`. Throws `BadFilterExpression` for a null text.
void ParseValueText(DataTypeCode type, const char16_t* text, ValueSequence& value);
/// The type of the attribute at the end of a dotted path of reported names; subtypes are searched too. Throws a code.
DataTypeCode ResolvePathType(WideView path, IEntityKx* entity);

} // namespace Kestrix
