/*
 * Tests a record against a condition whose path may lead through references to other records.
 * `Set` stores the path as one name, and `SplitPath` must cut it at the dots before `ResolvePath`
 * or an evaluation can follow it. `ResolvePath` walks the entities of the model, while `Evaluate`
 * walks actual records, one name per level, and leaves the comparison at the last name to
 * `Compare`. Failures during evaluation are thrown as codes, not returned.
 */
#include "instances/FilterCondition.h"

#include "instances/Instance.h"
#include "instances/ValueComparison.h"
#include "model/Entity.h"

#include <algorithm>

namespace Kestrix {
namespace {

int32_t RequireAttribute(const ToInstKx& record, WideView name)
{
    const int32_t index = record.FindAttribute(name);
    if (index == 0)
        throw cErrCodeKx::AttributeNotFound;
    return index;
}

/// The attributes of that name which an instance behind one of the references may have.
std::vector<ToAttributeKx*> AttributesBehind(std::span<ToAttributeKx* const> references, WideView name)
{
    std::vector<ToAttributeKx*> found;
    for (const ToAttributeKx* reference : references) {
        for (ToEntityKx* target : reference->targets()) {
            // Descendants are searched only when the target itself lacks the attribute. Several of
            // them can lead to the same attribute, so duplicates are dropped.
            for (const ToEntityKx* entity : target->HasAttribute(name) ? std::vector{target} : target->Descendants()) {
                ToAttributeKx* attribute = entity->FindStoredAttribute(name);
                if (attribute && std::ranges::find(found, attribute) == found.end())
                    found.push_back(attribute);
            }
        }
    }
    return found;
}

} // namespace

cErrCodeKx FilterCondition::Set(WideView path, FilterOperatorCode code, DataTypeCode type, const void* data,
                                int32_t count)
{
    ValueSequence value(type, count, data);
    // A sequence shorter than asked for means that the copy failed. Returning here, before any
    // member is assigned, keeps the earlier condition intact.
    if (data && HasElementLayout(type) && value.GetCount() < count)
        return cErrCodeKx::OutOfMemory;
    // This undoes an earlier split, so a new dotted path needs `SplitPath` again.
    links_ = {StringBase(path)};
    operator_ = code;
    value_ = std::move(value);
    return cErrCodeKx::Ok;
}

StringBase FilterCondition::GetFullPath() const
{
    StringBase path = links_.front();
    for (const StringBase& link : std::span(links_).subspan(1))
        path.Append(u".").Append(link);
    return path;
}

cErrCodeKx FilterCondition::GetDetails(StringBase* path, FilterOperatorCode* code, DataTypeCode* type,
                                       const void** data, int32_t* count) const
{
    *path = GetFullPath();
    *code = operator_;
    *type = value_ ? value_->GetType() : DataTypeCode::Unknown;
    *data = value_ ? value_->GetData() : nullptr;
    *count = value_ ? value_->GetCount() : 0;
    // Without a value the outputs are still filled in, with an unknown type, null data and a count
    // of 0.
    return value_ ? cErrCodeKx::Ok : cErrCodeKx::NoConditionValue;
}

void FilterCondition::SplitPath()
{
    // Joining the names first makes a second split harmless, and must happen before they are
    // cleared. The loop runs at least once, so even an empty path leaves one empty name for
    // `front` to return. A path of "a." gives "a" and an empty name.
    const StringBase path = GetFullPath();
    links_.clear();
    for (uint32_t start = 0, dot = 0; start <= path.size(); start = dot + 1) {
        dot = std::min(path.Find(u'.', start), path.size());
        links_.push_back(path.Substr(start, dot - start));
    }
}

cErrCodeKx FilterCondition::ResolvePath(ToEntityKx& entity) const
{
    std::vector<ToAttributeKx*> reached{entity.FindStoredAttribute(links_.front())};
    if (!reached.front())
        return cErrCodeKx::AttributeNotFound;
    for (const StringBase& link : std::span(links_).subspan(1)) {
        // One reference among the attributes reached is enough to go on. The last name is not
        // checked, so it may be of any type.
        if (std::ranges::none_of(reached, &ToAttributeKx::IsReference))
            return cErrCodeKx::WrongValueType;
        reached = AttributesBehind(reached, link);
        if (reached.empty())
            return cErrCodeKx::AttributeNotFound;
    }
    return cErrCodeKx::Ok;
}

bool FilterCondition::Compare(const ToInstKx& record, int32_t attribute) const
{
    using enum FilterOperatorCode;
    // `Evaluate` comes here only when there is a value, so it can be dereferenced.
    const Comparison operands{record, attribute, *value_, caseSensitive_};
    switch (operator_) {
    case Equal:
    case NotEqual:
        // One comparison serves an operator and its negation: for `NotEqual` the right side is
        // false, so the result holds when the values are not equal. A comparison that throws does
        // so for both.
        return CompareValuesEqual(operands) == (operator_ == Equal);
    case Less:
    case LessOrEqual:
    case Greater:
    case GreaterOrEqual:
        return CompareValuesOrdered(operands, operator_);
    case In:
    case NotIn:
        return CompareValuesIn(operands) == (operator_ == In);
    case Contains:
    case NotContains:
        return CompareValuesContain(operands) == (operator_ == Contains);
    case Like:
    case NotLike:
        return MatchWildcardValues(operands, wildcards_) == (operator_ == Like);
    case MatchesAsPattern:
        return MatchWildcardValuesReverse(operands, wildcards_);
    }
    // Codes without a case, such as 12 to 14, end here.
    throw cErrCodeKx::UnknownCode;
}

bool FilterCondition::Evaluate(const ToInstKx& record, size_t link) const
{
    // Reached when the condition has no value and its last name is a reference: the target is then
    // left with no name to look up.
    if (link == links_.size())
        throw cErrCodeKx::NoFilterOperator;
    const int32_t index = RequireAttribute(record, links_[link]);
    // The last name is compared even when it is a reference itself. Each level uses up one name,
    // so records that refer to each other in a circle cannot make this run forever.
    if (value_ && link + 1 == links_.size())
        return Compare(record, index);
    if (record.GetDataTypeAt(index) != DataTypeCode::Reference)
        throw cErrCodeKx::WrongDataType;

    // One target that cannot be evaluated does not keep a later one from matching.
    cErrCodeKx last = cErrCodeKx::Ok;
    // One matching target is enough, also for a negated operator: `NotEqual` holds as soon as one
    // target differs, and fails when there are no targets.
    for (int32_t position = 0; position < record.GetValueCountAt(index); ++position) {
        const ToInstKx* target = record.ValueAt<ToInstKx*>(index, position + 1).value_or(nullptr);
        if (!target)
            continue;
        try {
            if (Evaluate(*target, link + 1))
                return true;
            // Without a match, the last target tried decides. A failure followed by a plain
            // mismatch gives false, while the reverse order throws the failure. Null references do
            // not count.
            last = cErrCodeKx::Ok;
        } catch (cErrCodeKx code) {
            last = code;
        }
    }
    ThrowIfFailed(last);
    return false;
}

} // namespace Kestrix
