#pragma once

#include "instances/FilterCondition.h"

namespace Kestrix {

enum class FilterToken : int32_t { Condition = 0, And = 1, Or = 2, Not = 3, Open = 4, Close = 5 };

/// A token of a filter, and once that is bound, a node of its tree. Children are indexes among the tokens.
struct FilterNode {
    FilterToken kind;
    std::optional<FilterCondition> condition = {};
    bool negate = false;
    size_t left = 0;
    size_t right = 0;
};

/// A query over the instances of one entity, built token by token. AND and OR have the same precedence and group to
/// the right: `a AND b OR c` is `a AND (b OR c)`. A copy of a bound filter is bound too. Indexes count from 1.
class InstanceFilter {
public:
    cErrCodeKx AddOperator(FilterToken kind);
    cErrCodeKx AddCondition(const FilterCondition& condition);
    void Clear() { *this = {}; }

    /// Checks the paths against the entity and builds the tree.
    cErrCodeKx Bind(ToEntityKx* entity);
    /// Only for records of exactly the bound entity. With an error the answer is false, whatever is negated.
    bool Matches(const ToInstKx* record, cErrCodeKx* error) const;

    int32_t GetTokenCount() const { return static_cast<int32_t>(tokens_.size()); }
    /// The condition is null for an operator.
    cErrCodeKx GetToken(int32_t index, FilterToken* kind, const FilterCondition** condition) const;
    int32_t GetConditionCount() const;
    cErrCodeKx GetCondition(int32_t index, const FilterCondition** condition) const;
    bool HasReferencePath() const;
    StringBase ToXml() const;

private:
    // Each answers the node it read, and leaves `next` behind it.
    size_t ParseExpression(size_t& next, int32_t nesting);
    size_t ParsePrimary(size_t& next, int32_t nesting);
    bool Take(size_t& next, FilterToken kind) const;
    bool Evaluate(size_t node, const ToInstKx& record) const;

    std::vector<FilterNode> tokens_;
    int32_t depth_ = 0;
    ToEntityKx* entity_ = nullptr;
    size_t root_ = 0;
};

} // namespace Kestrix
