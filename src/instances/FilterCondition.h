#pragma once

#include "plugin/hosttypes/ValueSequence.h"

#include <optional>
#include <vector>

namespace Kestrix {

class ToEntityKx;
class ToInstKx;

enum class FilterOperatorCode : uint32_t {
    Equal = 0,
    NotEqual = 1,
    Less = 2,
    LessOrEqual = 3,
    Greater = 4,
    GreaterOrEqual = 5,
    /// Every value of the attribute is among the condition's.
    In = 6,
    NotIn = 7,
    /// Every value of the condition is among the attribute's.
    Contains = 8,
    NotContains = 9,
    /// The condition's text is a wildcard pattern.
    Like = 10,
    NotLike = 11,
    /// The attribute's text is the pattern.
    MatchesAsPattern = 15,
};

struct Wildcards {
    char16_t one = u'?';
    char16_t any = u'*';
    char16_t escape = u'\\';
};

/// Compares an attribute with given values. In a dotted path every name but the last is a reference, and the
/// condition holds when any instance at its end satisfies it.
class FilterCondition {
public:
    /// Copies the values.
    cErrCodeKx Set(WideView path, FilterOperatorCode code, DataTypeCode type, const void* data, int32_t count);
    void SetCaseSensitive(bool sensitive) { caseSensitive_ = sensitive; }
    void SetWildcards(Wildcards wildcards) { wildcards_ = wildcards; }

    /// The whole path until `SplitPath`, then its first name.
    const StringBase& GetPath() const { return links_.front(); }
    StringBase GetFullPath() const;
    FilterOperatorCode GetOperator() const { return operator_; }
    const ValueSequence* GetValue() const { return value_ ? &*value_ : nullptr; }
    bool GetCaseSensitive() const { return caseSensitive_; }
    Wildcards GetWildcards() const { return wildcards_; }
    /// `NoConditionValue` before `Set`.
    cErrCodeKx GetDetails(StringBase* path, FilterOperatorCode* code, DataTypeCode* type, const void** data,
                          int32_t* count) const;

    void SplitPath();
    bool FollowsReferences() const { return links_.size() > 1; }
    /// Whether the split path leads somewhere from the entity. Behind a reference, a subtype's attribute will do.
    cErrCodeKx ResolvePath(ToEntityKx& entity) const;

    /// Throws the code of whatever keeps it from being evaluated.
    friend bool EvaluateCondition(const ToInstKx& record, const FilterCondition& condition)
    {
        return condition.Evaluate(record, 0);
    }

private:
    bool Evaluate(const ToInstKx& record, size_t link) const;
    bool Compare(const ToInstKx& record, int32_t attribute) const;

    std::vector<StringBase> links_{StringBase()};
    FilterOperatorCode operator_ = FilterOperatorCode::Equal;
    std::optional<ValueSequence> value_;
    bool caseSensitive_ = false;
    Wildcards wildcards_;
};

} // namespace Kestrix
