#include "atf/FileIds.h"

#include "atf/Spelling.h"
#include "atf/TokenValues.h"

#include "instances/Instance.h"
#include "model/BaseNames.h"
#include "model/Structure.h"
#include "qkt/TextCompare.h"

#include <algorithm>
#include <unordered_map>

namespace Kestrix::atf {
namespace {

bool IsReal(DataTypeCode type)
{
    return type == DataTypeCode::Float || type == DataTypeCode::Double;
}

/// A save writes UNDEFINED at a position without a value, or ends the list before it, and a reader then knows the
/// instance by none there. Only a list of reals is written with the value a host reads at such a position, up to its
/// last value.
bool IsWrittenUndefined(const ToInstKx& instance, int32_t attribute, int32_t position)
{
    if (instance.IsDefinedAt(attribute, position))
        return false;
    if (!IsReal(instance.GetDataTypeAt(attribute)))
        return true;
    for (int32_t later = instance.GetValueCountAt(attribute); later > position; --later) {
        if (instance.IsDefinedAt(attribute, later))
            return false;
    }
    return true;
}

std::optional<int64_t> OwnId(const ToInstKx& instance, int32_t attribute)
{
    if (IsWrittenUndefined(instance, attribute, 1))
        return std::nullopt;
    const DataTypeCode type = instance.GetDataTypeAt(attribute);
    const std::optional id = IsNumberType(type) ? instance.ValueAt<int64_t>(attribute) : std::nullopt;
    if (!id || *id == instance.GetModel().UndefinedLongLong())
        return std::nullopt;
    return IsReal(type) && instance.ValueAt<double>(attribute) != static_cast<double>(*id) ? std::nullopt : id;
}

/// The whole number a save writes at a position of a list of ids, where a reader knows the instance by it; a list of
/// reals is written whole, also where a value of it is marked undefined.
std::optional<int64_t> WrittenId(const ToInstKx& instance, int32_t attribute, int32_t position)
{
    int64_t id = 0;
    double real = 0;
    if (IsWrittenUndefined(instance, attribute, position) ||
        Failed(instance.GetValuesAt(attribute, position, 1, &id, DataTypeCode::LongLong)) ||
        id == instance.GetModel().UndefinedLongLong())
        return std::nullopt;
    if (!IsReal(instance.GetDataTypeAt(attribute)))
        return id;
    if (Failed(instance.GetValuesAt(attribute, position, 1, &real, DataTypeCode::Double)))
        return std::nullopt;
    return real == static_cast<double>(id) ? std::optional(id) : std::nullopt;
}

size_t PlaceOf(const ToInstKx& instance)
{
    return instance.GetEntity().IndexOfInstance(&instance) - 1;
}

} // namespace

FileIds::FileIds(const std::vector<Element>& elements)
{
    bool hasSpares = false;
    for (const Element& element : elements) {
        order_.emplace(element.entity, order_.size());
        if (const int32_t index = element.entity->FindAttributeIndex(names::kId)) {
            Numbering& numbering = numberings_[element.entity];
            numbering.idAttribute = index;
            hasSpares |= FindSpares(*element.entity, numbering);
            FindNames(*element.entity, numbering);
        }
    }
    for (const Element& element : elements) {
        for (const Field& field : element.fields) {
            if (field.role != FieldRole::Plain || !field.attribute->IsReference())
                continue;
            if (hasSpares)
                MarkTargets(field);
            const ToEntityKx* declared = element.entity->GetReferenceTarget(field.index, 1);
            if (declared && !order_.contains(declared) && !shadows_.contains(declared))
                FindShadows(*declared);
        }
    }
}

std::optional<int64_t> FileIds::Of(const ToInstKx& instance) const
{
    const auto found = numberings_.find(&instance.GetEntity());
    if (found == numberings_.end())
        return instance.GetId();
    const auto& [idAttribute, spares, firstNamed] = found->second;
    const size_t place = PlaceOf(instance);
    if (place < spares.size() && spares[place].isReferredTo && (spares[place].number || spares[place].isLost))
        return spares[place].number;
    return OwnId(instance, idAttribute);
}

bool FileIds::HasTextId(const ToInstKx& instance) const
{
    const auto found = numberings_.find(&instance.GetEntity());
    return found != numberings_.end() && !IsNumberType(instance.GetDataTypeAt(found->second.idAttribute));
}

std::optional<std::string_view> FileIds::NameOf(const ToInstKx& target, const ToInstKx& referrer,
                                                const ToEntityKx& declared) const
{
    const auto found = numberings_.find(&target.GetEntity());
    if (found == numberings_.end() || found->second.firstNamed.empty())
        return std::nullopt;
    const size_t place = PlaceOf(target);
    const std::vector<std::string>& firstNamed = found->second.firstNamed;
    if (place >= firstNamed.size() || firstNamed[place].empty())
        return std::nullopt;
    // A reader that meets a name it has not yet read makes a new instance of it.
    const std::optional<ReadAt> targetAt = ReadAtOf(target);
    const std::optional<ReadAt> referrerAt = ReadAtOf(referrer);
    if (!targetAt || !referrerAt || !(*targetAt < *referrerAt))
        return std::nullopt;
    if (&target.GetEntity() != &declared) {
        const auto ofDeclared = shadows_.find(&declared);
        if (ofDeclared == shadows_.end())
            return std::nullopt;
        const auto shadow = ofDeclared->second.find(&target);
        // The referrer itself is among what a reader searches.
        if (shadow == ofDeclared->second.end() || (shadow->second && *shadow->second <= *referrerAt))
            return std::nullopt;
    }
    return firstNamed[place];
}

std::optional<FileIds::ReadAt> FileIds::ReadAtOf(const ToInstKx& instance) const
{
    const auto order = order_.find(&instance.GetEntity());
    return order != order_.end() ? std::optional<ReadAt>(ReadAt{order->second, PlaceOf(instance)}) : std::nullopt;
}

/// A reader searches the elements below a base entity depth first, each for the first instance of the name it has read.
void FileIds::FindShadows(const ToEntityKx& declared)
{
    std::unordered_map<const ToInstKx*, std::optional<ReadAt>>& shadows = shadows_[&declared];
    ov::qkt::NoCaseMap<ReadAt> earlier;
    for (const ToEntityKx* entity : declared.Descendants()) {
        const auto order = order_.find(entity);
        if (order == order_.end())
            continue;
        const auto instances = entity->instances();
        const auto numbering = numberings_.find(entity);
        if (numbering != numberings_.end() && !numbering->second.firstNamed.empty()) {
            for (size_t place = 0; place < instances.size(); ++place) {
                if (numbering->second.firstNamed[place].empty())
                    continue;
                const auto found = earlier.find(*instances[place]->Value<StringBase>(names::kName));
                shadows.emplace(instances[place].get(),
                                found != earlier.end() ? std::optional<ReadAt>(found->second) : std::nullopt);
            }
        }
        for (size_t place = 0; place < instances.size(); ++place) {
            const ToInstKx& instance = *instances[place];
            const std::optional name = instance.Value<StringBase>(names::kName);
            if (!name || name->empty() || *name == instance.GetModel().UndefinedString())
                continue;
            const auto [at, isNew] = earlier.try_emplace(*name, ReadAt{order->second, place});
            if (!isNew)
                at->second = std::min(at->second, ReadAt{order->second, place});
        }
    }
}

/// Answers whether there are any. A reader knows an instance by every whole number its id holds, and of several
/// instances known by one number it finds the last. One found by none of its own gets a spare; one found by a later
/// number of its list than the first is referred to by that.
bool FileIds::FindSpares(const ToEntityKx& entity, Numbering& numbering)
{
    if (!IsNumberType(entity.GetAttributeType(numbering.idAttribute)))
        return false;
    const auto instances = entity.instances();
    std::unordered_map<int64_t, size_t> lastKnownBy;
    std::vector<std::vector<int64_t>> known(instances.size());
    for (size_t place = 0; place < instances.size(); ++place) {
        const ToInstKx& instance = *instances[place];
        const int32_t count = instance.GetValueCountAt(numbering.idAttribute);
        for (int32_t position = 1; position <= count; ++position) {
            const std::optional id = count == 1 ? OwnId(instance, numbering.idAttribute)
                                                : WrittenId(instance, numbering.idAttribute, position);
            if (id) {
                known[place].push_back(*id);
                lastKnownBy[*id] = place;
            }
        }
    }
    std::vector<int64_t> taken;
    taken.reserve(lastKnownBy.size());
    for (const auto& entry : lastKnownBy)
        taken.push_back(entry.first);
    std::ranges::sort(taken);

    // Spares go first to those without an id, then in the order of their ids.
    std::vector<std::pair<std::optional<int64_t>, size_t>> order;
    order.reserve(instances.size());
    for (size_t place = 0; place < instances.size(); ++place)
        order.emplace_back(OwnId(*instances[place], numbering.idAttribute), place);
    if (!std::ranges::is_sorted(order))
        std::ranges::sort(order);

    bool hasAny = false;
    int64_t spare = 0;
    auto next = taken.begin();
    for (const auto& entry : order) {
        const size_t place = entry.second;
        const std::vector<int64_t>& ids = known[place];
        const auto found = std::ranges::find_if(ids, [&](int64_t id) { return lastKnownBy[id] == place; });
        if (found == ids.begin() && found != ids.end() && OwnId(*instances[place], numbering.idAttribute) == *found)
            continue;
        numbering.spares.resize(instances.size());
        hasAny = true;
        if (found != ids.end()) {
            numbering.spares[place].number = *found;
            continue;
        }
        // A list is written whole, so a spare would go unread.
        if (instances[place]->GetValueCountAt(numbering.idAttribute) > 1) {
            numbering.spares[place].isLost = true;
            continue;
        }
        spare = std::max<int64_t>(spare + 1, instances[place]->GetId());
        for (; next != taken.end() && *next <= spare; ++next)
            spare += *next == spare;
        numbering.spares[place].number = spare;
    }
    return hasAny;
}

void FileIds::FindNames(const ToEntityKx& entity, Numbering& numbering)
{
    if (IsNumberType(entity.GetAttributeType(numbering.idAttribute)))
        return;
    const auto instances = entity.instances();
    // What a reader finds by, which ignores case.
    ov::qkt::NoCaseMap<bool> seen;
    numbering.firstNamed.resize(instances.size());
    for (size_t place = 0; place < instances.size(); ++place) {
        const ToInstKx& instance = *instances[place];
        const std::optional name = instance.Value<StringBase>(names::kName);
        // Such names read back as none.
        if (!name || name->empty() || *name == instance.GetModel().UndefinedString())
            continue;
        std::string spelling = '"' + EscapeAtfString(*name) + '"';
        if (seen.try_emplace(StringBase(StringValue(spelling)), true).second)
            numbering.firstNamed[place] = std::move(spelling);
    }
}

void FileIds::MarkTargets(const Field& field)
{
    for (const auto& instance : field.attribute->owner().instances()) {
        for (int32_t position = instance->GetValueCountAt(field.index); position > 0; --position) {
            const ToInstKx* target = instance->ValueAt<ToInstKx*>(field.index, position).value_or(nullptr);
            const auto found = target ? numberings_.find(&target->GetEntity()) : numberings_.end();
            if (found != numberings_.end() && PlaceOf(*target) < found->second.spares.size())
                found->second.spares[PlaceOf(*target)].isReferredTo = true;
        }
    }
}

} // namespace Kestrix::atf
