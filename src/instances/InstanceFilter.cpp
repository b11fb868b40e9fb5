#include "instances/InstanceFilter.h"

#include "instances/Instance.h"
#include "instances/OutOfMemory.h"
#include "instances/QueryXml.h"

#include <algorithm>

namespace Kestrix {
namespace {

/// Keeps parsing and evaluating within the stack.
constexpr int32_t kMaxNesting = 2000;

} // namespace

cErrCodeKx InstanceFilter::AddOperator(FilterToken kind)
{
    if (kind == FilterToken::Condition)
        return cErrCodeKx::NoFilterOperator;
    if (kind < FilterToken::Condition || kind > FilterToken::Close)
        return cErrCodeKx::UnknownCode;
    if (kind == FilterToken::Close && depth_ == 0)
        return cErrCodeKx::UnopenedParenthesis;
    return OrOutOfMemory([&] {
        tokens_.push_back({kind});
        depth_ += (kind == FilterToken::Open) - (kind == FilterToken::Close);
        return cErrCodeKx::Ok;
    });
}

cErrCodeKx InstanceFilter::AddCondition(const FilterCondition& condition)
{
    return OrOutOfMemory([&] {
        FilterNode node{FilterToken::Condition, condition};
        const ValueSequence* value = condition.GetValue();
        if (value && value->GetCount() != node.condition->GetValue()->GetCount())
            return cErrCodeKx::OutOfMemory;
        tokens_.push_back(std::move(node));
        return cErrCodeKx::Ok;
    });
}

cErrCodeKx InstanceFilter::Bind(ToEntityKx* entity)
{
    if (!entity)
        return cErrCodeKx::EntityNotFound;
    if (depth_ != 0)
        return cErrCodeKx::UnclosedParenthesis;
    entity_ = nullptr;
    try {
        for (FilterNode& token : tokens_) {
            token.negate = false;
            if (token.condition) {
                token.condition->SplitPath();
                ThrowIfFailed(token.condition->ResolvePath(*entity));
            }
        }
        size_t next = 0;
        root_ = ParseExpression(next, 0);
        if (next != tokens_.size())
            return cErrCodeKx::BadFilterExpression;
    } catch (cErrCodeKx code) {
        return code;
    }
    entity_ = entity;
    return cErrCodeKx::Ok;
}

bool InstanceFilter::Take(size_t& next, FilterToken kind) const
{
    const bool found = next < tokens_.size() && tokens_[next].kind == kind;
    next += found;
    return found;
}

size_t InstanceFilter::ParseExpression(size_t& next, int32_t nesting)
{
    const size_t left = ParsePrimary(next, nesting);
    const size_t node = next;
    if (!Take(next, FilterToken::And) && !Take(next, FilterToken::Or))
        return left;
    tokens_[node].left = left;
    tokens_[node].right = ParseExpression(next, nesting + 1);
    return node;
}

size_t InstanceFilter::ParsePrimary(size_t& next, int32_t nesting)
{
    bool negate = false;
    while (Take(next, FilterToken::Not))
        negate = !negate;
    size_t node = next;
    if (nesting < kMaxNesting && Take(next, FilterToken::Open)) {
        node = ParseExpression(next, nesting + 1);
        if (!Take(next, FilterToken::Close))
            throw cErrCodeKx::BadFilterExpression;
    } else if (nesting >= kMaxNesting || !Take(next, FilterToken::Condition)) {
        throw cErrCodeKx::BadFilterExpression;
    }
    tokens_[node].negate ^= negate;
    return node;
}

bool InstanceFilter::Evaluate(size_t node, const ToInstKx& record) const
{
    const FilterNode& token = tokens_[node];
    if (token.condition)
        return EvaluateCondition(record, *token.condition) != token.negate;
    const bool holds = token.kind == FilterToken::And ? Evaluate(token.left, record) && Evaluate(token.right, record)
                                                      : Evaluate(token.left, record) || Evaluate(token.right, record);
    return holds != token.negate;
}

bool InstanceFilter::Matches(const ToInstKx* record, cErrCodeKx* error) const
{
    bool matches = false;
    *error = OrOutOfMemory([&] {
        if (!record)
            return cErrCodeKx::InvalidInstance;
        if (!record->IsOfEntity(entity_))
            return cErrCodeKx::EntityNotFound;
        try {
            matches = Evaluate(root_, *record);
            return cErrCodeKx::Ok;
        } catch (cErrCodeKx code) {
            return code;
        }
    });
    return matches;
}

cErrCodeKx InstanceFilter::GetToken(int32_t index, FilterToken* kind, const FilterCondition** condition) const
{
    if (index < 1 || index > GetTokenCount())
        return cErrCodeKx::OutOfRange;
    const FilterNode& token = tokens_[index - 1];
    *kind = token.kind;
    *condition = token.condition ? &*token.condition : nullptr;
    return cErrCodeKx::Ok;
}

int32_t InstanceFilter::GetConditionCount() const
{
    return static_cast<int32_t>(std::ranges::count(tokens_, FilterToken::Condition, &FilterNode::kind));
}

cErrCodeKx InstanceFilter::GetCondition(int32_t index, const FilterCondition** condition) const
{
    int32_t seen = 0;
    for (const FilterNode& token : tokens_) {
        if (token.condition && ++seen == index) {
            *condition = &*token.condition;
            return cErrCodeKx::Ok;
        }
    }
    return cErrCodeKx::OutOfRange;
}

bool InstanceFilter::HasReferencePath() const
{
    return std::ranges::any_of(
        tokens_, [](const FilterNode& token) { return token.condition && token.condition->FollowsReferences(); });
}

StringBase InstanceFilter::ToXml() const
{
    return QueryToXml(this);
}

} // namespace Kestrix
