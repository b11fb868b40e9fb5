/*
 * Compares the values of a record's attribute with those of a filter condition. CompareTyped
 * checks the condition's type, reads the attribute in that type and passes both sequences to a
 * callback, which the equality, order and set comparisons supply. Wildcard comparisons go through
 * MatchTexts instead, which brings both sides to text. Position-by-position comparisons first
 * require equal counts; the set comparisons do not.
 */
#include "instances/ValueComparison.h"

#include "instances/Instance.h"
#include "model/Structure.h"
#include "model/TextScan.h"

#include <algorithm>
#include <cstring>

namespace Kestrix {
namespace {

IEnumKx* EnumerationOf(const Comparison& operands)
{
    return operands.record.GetAttribute(operands.attribute)->enumeration();
}

bool CountsAgree(const Comparison& operands)
{
    return operands.record.GetValueCountAt(operands.attribute) == operands.values.GetCount();
}

template <class T>
std::vector<T> ReadAttribute(const Comparison& operands)
{
    const int32_t count = operands.record.GetValueCountAt(operands.attribute);
    std::vector<T> values(count);
    // Positions count from 1 here, and an attribute without values is not read at all.
    if (count > 0)
        ThrowIfFailed(operands.record.GetValuesAt(operands.attribute, 1, count, values.data(), kStoredTypeOf<T>));
    return values;
}

/// Calls `compare(attribute's values, condition's values)` with two spans of the condition's type.
template <class Compare>
bool CompareTyped(const Comparison& operands, Compare compare)
{
    if (!IsStoredType(operands.values.GetType()))
        throw cErrCodeKx::WrongDataType;
    return VisitDataType<ToInstKx*>(operands.values.GetType(), [&]<class T>(std::type_identity<T>) {
        // The callback gets a span into this local vector, so it must not keep the span beyond its
        // own run.
        const std::vector<T> own = ReadAttribute<T>(operands);
        return compare(std::span(own), operands.values.Elements<T>());
    });
}

/// The order of two values. Texts go by their enumeration, if the attribute has one, else by the case rule.
template <class T>
std::partial_ordering Order(const Comparison& operands, const T& a, const T& b)
{
    if constexpr (std::is_same_v<T, StringBase>) {
        // Items are ordered by their values rather than their names, and looking up an unknown one
        // throws.
        if (IEnumKx* enumeration = EnumerationOf(operands))
            return enumeration->GetItemValue(a) <=> enumeration->GetItemValue(b);
        return (operands.caseSensitive ? a.Compare(b.view()) : a.CompareNoCase(b.view())) <=> 0;
    } else {
        return std::compare_three_way()(a, b);
    }
}

// An unordered result, as from NaN, is neither equal, less nor greater, so no relation holds.
// Whatever is not Less or LessOrEqual is treated as a greater-than relation once the values
// differ.
bool Holds(std::partial_ordering order, FilterOperatorCode relation)
{
    using enum FilterOperatorCode;
    if (order == 0)
        return relation == LessOrEqual || relation == GreaterOrEqual;
    return relation == Less || relation == LessOrEqual ? order < 0 : order > 0;
}

// Repeats and order do not matter: {1, 1} is a subset of {2, 1}. An empty `part` is a subset of
// anything.
template <class T>
bool IsSubset(const Comparison& operands, std::span<const T> part, std::span<const T> whole)
{
    if constexpr (std::is_same_v<T, StringBase>) {
        // An unknown item is an error even where an earlier one would match.
        if (IEnumKx* enumeration = EnumerationOf(operands))
            for (const StringBase& item : whole)
                enumeration->GetItemValue(item);
    }
    return std::ranges::all_of(part, [&](const T& a) {
        return std::ranges::any_of(whole, [&](const T& b) { return Order(operands, a, b) == 0; });
    });
}

bool MatchTexts(const Comparison& operands, Wildcards wildcards, bool attributeIsPattern)
{
    // Must come first: `given` is sized by the attribute's values but filled with as many as the
    // condition has.
    if (!CountsAgree(operands))
        return false;
    const std::vector<StringBase> own = ReadAttribute<StringBase>(operands);
    std::vector<StringBase> given(own.size());
    const ValueSequence& values = operands.values;
    if (values.GetType() == DataTypeCode::String)
        std::ranges::copy(values.Elements<StringBase>(), given.begin());
    else if (!given.empty())
        ThrowIfFailed(operands.record.GetModel().ConvertValues(given.data(), DataTypeCode::String, values.GetData(),
                                                               values.GetType(), values.GetCount(),
                                                               EnumerationOf(operands)));
    // Both sides hold item names by now, so wildcard signs in them have no special meaning.
    if (EnumerationOf(operands))
        return own == given;

    // The first argument is the text and the second the pattern, so the order of the ranges passed
    // to `equal` below decides which side supplies the patterns.
    const auto match = [&](const StringBase& text, const StringBase& pattern) {
        return operands.caseSensitive ? WildcardMatch(text, pattern, wildcards)
                                      : WildcardMatch(ToLowerAscii(text), ToLowerAscii(pattern), wildcards);
    };
    return attributeIsPattern ? std::ranges::equal(given, own, match) : std::ranges::equal(own, given, match);
}

} // namespace

// Comparing bits makes a NaN equal to one with the same bits and keeps 0.0 apart from -0.0. The
// set comparisons go through Order instead, where NaN equals nothing and both zeros are equal.
bool CompareValuesEqual(const Comparison& operands)
{
    const bool ordinal = operands.caseSensitive && !EnumerationOf(operands);
    const auto equal = [ordinal]<class T>(const T& a, const T& b) {
        if constexpr (std::is_same_v<T, StringBase>)
            return ordinal ? a.view() == b.view() : a == b;
        else
            return std::memcmp(&a, &b, sizeof a) == 0;
    };
    // Different counts answer false before the condition's type is examined or a value is read.
    return CountsAgree(operands) &&
           CompareTyped(operands, [&](auto own, auto given) { return std::ranges::equal(own, given, equal); });
}

bool CompareValuesOrdered(const Comparison& operands, FilterOperatorCode relation)
{
    if (!CountsAgree(operands))
        return false;
    if (operands.values.GetType() == DataTypeCode::Reference)
        throw cErrCodeKx::WrongDataType;
    const auto holds = [&](const auto& a, const auto& b) { return Holds(Order(operands, a, b), relation); };
    // Two empty sequences satisfy every relation, as no position contradicts it.
    return CompareTyped(operands, [&](auto own, auto given) { return std::ranges::equal(own, given, holds); });
}

bool CompareValuesIn(const Comparison& operands)
{
    // The attribute's values are the part, so an attribute without values is in any list.
    return CompareTyped(operands, [&](auto own, auto given) { return IsSubset(operands, own, given); });
}

bool CompareValuesContain(const Comparison& operands)
{
    // Here the condition's values are the part, so an empty condition is contained in every
    // attribute.
    return CompareTyped(operands, [&](auto own, auto given) { return IsSubset(operands, given, own); });
}

bool MatchWildcardValues(const Comparison& operands, Wildcards wildcards)
{
    return MatchTexts(operands, wildcards, false);
}

bool MatchWildcardValuesReverse(const Comparison& operands, Wildcards wildcards)
{
    return MatchTexts(operands, wildcards, true);
}

bool WildcardMatch(WideView text, WideView pattern, Wildcards wildcards)
{
    // Only the last run needs another try: it can take whatever an earlier one could.
    size_t behindRun = WideView::npos;
    size_t runEnd = 0;
    size_t next = 0;
    for (size_t at = 0; at < text.size();) {
        const WideView rest = pattern.substr(next);
        if (rest.starts_with(wildcards.any)) {
            // The run starts out taking no characters; `runEnd` marks where the text behind it is
            // currently tried.
            behindRun = ++next;
            runEnd = at;
            continue;
        }
        const bool escaped = rest.starts_with(wildcards.escape);
        // An escape makes the next pattern character literal and uses up two. At the end of the
        // pattern it has nothing to stand for and matches no character.
        if (rest.substr(escaped).starts_with(text[at]) || (!escaped && rest.starts_with(wildcards.one))) {
            next += escaped ? 2 : 1;
            ++at;
        } else if (behindRun != WideView::npos) {
            // The run takes one more character and the pattern behind it starts afresh. With
            // "abcbd" against "a*bd", the try at the first b fails on c; the run then grows to
            // "bc" and "bd" matches.
            next = behindRun;
            at = ++runEnd;
        } else {
            return false;
        }
    }
    // The text is used up, so what remains of the pattern may consist only of run signs. An empty
    // text thus matches an empty pattern or one made of run signs.
    return pattern.find_first_not_of(wildcards.any, next) == WideView::npos;
}

} // namespace Kestrix
