#include "atf/FileIds.h"

#include "instances/Instance.h"
#include "model/BaseNames.h"
#include "model/Structure.h"

#include <algorithm>

namespace Kestrix::atf {

FileIds::FileIds(const std::vector<Element>& elements)
{
    Numbers spares;
    for (const Element& element : elements) {
        const ToEntityKx& entity = *element.entity;
        if (const int32_t index = entity.FindAttributeIndex(names::kId))
            idAttributes_.emplace(&entity, index);
        if (IsNumberType(entity.GetAttributeTypeByName(names::kId)))
            FindSpares(entity, spares);
    }
    for (const Element& element : elements) {
        for (const Field& field : element.fields) {
            if (!spares.empty() && field.role == FieldRole::Plain && field.attribute->IsReference())
                KeepSparesOfTargets(field, spares);
        }
    }
}

std::optional<int64_t> FileIds::Of(const ToInstKx& instance) const
{
    const auto spare = spares_.find(&instance);
    return spare != spares_.end() ? spare->second : OwnId(instance);
}

std::optional<int64_t> FileIds::OwnId(const ToInstKx& instance) const
{
    const auto attribute = idAttributes_.find(&instance.GetEntity());
    if (attribute == idAttributes_.end())
        return instance.GetId();
    const int32_t index = attribute->second;
    const DataTypeCode type = instance.GetDataTypeAt(index);
    const std::optional id = IsNumberType(type) ? instance.ValueAt<int64_t>(index) : std::nullopt;
    if (!id || *id == instance.GetModel().UndefinedLongLong())
        return std::nullopt;
    const bool isReal = type == DataTypeCode::Float || type == DataTypeCode::Double;
    return isReal && instance.ValueAt<double>(index) != static_cast<double>(*id) ? std::nullopt : id;
}

/// Of several instances with one id, a reader finds the last.
void FileIds::FindSpares(const ToEntityKx& entity, Numbers& spares) const
{
    const auto instances = entity.instances();
    std::vector<std::pair<std::optional<int64_t>, size_t>> ids;
    ids.reserve(instances.size());
    for (const auto& instance : instances)
        ids.emplace_back(OwnId(*instance), ids.size());
    if (!std::ranges::is_sorted(ids))
        std::ranges::sort(ids);

    const auto idOf = [](const auto& entry) { return entry.first; };
    int64_t spare = 0;
    for (size_t i = 0; i < ids.size(); ++i) {
        if (ids[i].first && (i + 1 == ids.size() || ids[i + 1].first != ids[i].first))
            continue;
        const ToInstKx& instance = *instances[ids[i].second];
        spare = std::max<int64_t>(spare + 1, instance.GetId());
        while (std::ranges::binary_search(ids, std::optional(spare), {}, idOf))
            ++spare;
        spares.emplace(&instance, spare);
    }
}

void FileIds::KeepSparesOfTargets(const Field& field, Numbers& spares)
{
    for (const auto& instance : field.attribute->owner().instances()) {
        for (int32_t position = instance->GetValueCountAt(field.index); position > 0; --position)
            spares_.insert(spares.extract(instance->ValueAt<ToInstKx*>(field.index, position).value_or(nullptr)));
    }
}

} // namespace Kestrix::atf
