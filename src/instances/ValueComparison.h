#pragma once

#include "instances/FilterCondition.h"

/// The comparisons behind a filter's operators. The attribute's values, up to the last defined one, are converted to
/// the type of the condition's. A type that does not compare, a failed read or an unknown item throws its code.
namespace Kestrix {

struct Comparison {
    const ToInstKx& record;
    int32_t attribute;
    const ValueSequence& values;
    bool caseSensitive;
};

/// Position by position; reals by their bits.
bool CompareValuesEqual(const Comparison& operands);
/// The relation must hold at every position. Enumeration items compare by their values.
bool CompareValuesOrdered(const Comparison& operands, FilterOperatorCode relation);
bool CompareValuesIn(const Comparison& operands);
bool CompareValuesContain(const Comparison& operands);
/// As texts, position by position. Enumeration items are compared whole.
bool MatchWildcardValues(const Comparison& operands, Wildcards wildcards);
bool MatchWildcardValuesReverse(const Comparison& operands, Wildcards wildcards);

/// Ordinal, in time proportional to the product of the lengths at worst.
bool WildcardMatch(WideView text, WideView pattern, Wildcards wildcards = {});

} // namespace Kestrix
