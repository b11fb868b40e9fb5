#include "atfx/XAtfWriter.h"

#include "atfx/DocumentSaving.h"
#include "atfx/NameEscape.h"
#include "atfx/Names.h"
#include "instances/Instance.h"
#include "model/Structure.h"
#include "plugin/logging/Log.h"
#include "qkt/TextCompare.h"

#include <algorithm>

#include <unordered_set>

namespace ATFX {
namespace {

using Kestrix::EntityCategory;

/// The others are parts of an instance, or of the model.
bool hasOwnIdentity(const ToEntityKx& entity)
{
    const EntityCategory category = entity.category();
    return category != EntityCategory::NameMap && category != EntityCategory::ValueSequence &&
           category != EntityCategory::InstanceAttribute;
}

/// An element further down gets its id from the one right below the base model.
bool takesIdFromBase(ToEntityKx& entity)
{
    IEntityKx* base = entity.GetBaseEntity();
    return base && base == entity.GetSupertype() && hasOwnIdentity(entity) &&
           base->FindAttributeByInternalName(attr::kId);
}

bool lacksIdAttribute(ToEntityKx& entity)
{
    return takesIdFromBase(entity) && !entity.HasAttribute(attr::kId);
}

/// An id list whose values the base's id cannot hold is declared as an attribute of the element's own, so a reader
/// gives the element no id, unless the document adds one, as the save of what it reads does.
bool declaresIdAsOwnAttribute(ToEntityKx& entity)
{
    ToAttributeKx* id = entity.FindStoredAttribute(attr::kId);
    if (!id || !takesIdFromBase(entity) || declaredBaseOf(*id))
        return false;
    // Nor may the added one hide an attribute of that name, here or below; an id of an element's own below gives way
    // to it, as it does to any id that the save adds, unless the document declares it there (`declaredBelow`).
    const auto hides = [&entity, id](ToEntityKx* holder) {
        IAttributeKx* namesake = holder->FindAttributeByName(attr::kAddedIdName);
        if (!namesake || !ov::qkt::EqualsNoCase(namesake->GetMappedName(), attr::kAddedIdName))
            return false;
        return holder == &entity || namesake == id || AsStored(namesake)->name() != attr::kId;
    };
    return !hides(&entity) && std::ranges::none_of(entity.Descendants(), hides);
}

/// Whether an element below declares an attribute of its own by the name of the id that `gained` adds, as an id list
/// of its own, which a reader would then ignore as a second occurrence.
bool declaredBelow(const GainedId& gained, std::span<const ElementPlan> plans)
{
    return std::ranges::any_of(plans, [&gained](const ElementPlan& plan) {
        return plan.entity != gained.entity && plan.entity->DescendsFrom(gained.entity) &&
               std::ranges::any_of(plan.documentOrder, [&](size_t position) {
                   const AttributePlan& attribute = plan.attributes[position];
                   return !attribute.isInherited() && ov::qkt::EqualsNoCase(attribute.name(), gained.name);
               });
    });
}

/// The elements below that hold an id of their own.
std::vector<ToEntityKx*> ownersOfIdsBelow(const ToEntityKx& entity)
{
    std::vector<ToEntityKx*> owners = entity.Descendants();
    std::erase_if(owners, [](const ToEntityKx* heir) { return !heir->HasAttribute(attr::kId); });
    return owners;
}

/// The name by which the first element below calls its own id, which is to become the inherited one.
StringBase addedIdName(const ToEntityKx& entity)
{
    const std::vector<ToEntityKx*> owners = ownersOfIdsBelow(entity);
    return owners.empty() ? StringBase(attr::kAddedIdName)
                          : owners.front()->FindStoredAttribute(attr::kId)->GetMappedName();
}

/// Giving an element without instances an id would only take the place of an id list below, which keeps its values.
bool needsId(const ToEntityKx& entity)
{
    return !entity.instances().empty() || std::ranges::none_of(ownersOfIdsBelow(entity), [](const ToEntityKx* owner) {
        return !owner->FindStoredAttribute(attr::kId)->IsSingleValued();
    });
}

/// Throws what giving the element its id would throw, without changing anything.
void checkIdCanBeAdded(const GainedId& gained)
{
    gained.entity->GetStructure().CheckWritable();
    IAttributeKx* present = gained.entity->FindAttributeByName(gained.name);
    if (present && present->GetMappedName() == gained.name)
        throw cErrCodeKx::AttributeExists;
}

/// The ids of the elements below give way to the inherited one.
void addId(const GainedId& gained)
{
    const Kestrix::ReplacingAttributes replacing(ownersOfIdsBelow(*gained.entity));
    gained.entity->DeriveAttribute(gained.name, attr::kId);
}

} // namespace

XAtfWriter::XAtfWriter(ToStructureKx& model, const StringBase& path, const ExportOptions& options, ILog& log)
    : model_(model), options_(options), log_(log), valueText_(log, &options.timeFormat), documentFile_(files_.Add(path))
{
    for (const auto& entity : model.entities()) {
        const bool keepsList = declaresIdAsOwnAttribute(*entity);
        if (keepsList || (lacksIdAttribute(*entity) && needsId(*entity))) {
            GainedId gained{entity.get(), keepsList ? StringBase(attr::kAddedIdName) : addedIdName(*entity)};
            checkIdCanBeAdded(gained);
            gainingId_.push_back(std::move(gained));
        }
    }
    elements_ = planElements(model, gainingId_);
    const auto declaredAgain = [this](const GainedId& gained) {
        return declaresIdAsOwnAttribute(*gained.entity) && declaredBelow(gained, elements_);
    };
    if (std::erase_if(gainingId_, declaredAgain) > 0)
        elements_ = planElements(model, gainingId_);
    planIds();
}

XAtfWriter::~XAtfWriter() = default;

std::vector<ToEntityKx*> XAtfWriter::numberedEntities() const
{
    std::vector<ToEntityKx*> entities;
    for (const ElementPlan& plan : elements_)
        entities.push_back(plan.entity);
    std::unordered_set<const ToEntityKx*> planned(entities.begin(), entities.end());
    for (const auto& entity : model_.entities())
        if (!planned.contains(entity.get()))
            entities.push_back(entity.get());
    std::erase_if(entities, [](const ToEntityKx* entity) { return !hasOwnIdentity(*entity); });
    return entities;
}

void XAtfWriter::planIds()
{
    int32_t counter = 1;
    for (ToEntityKx* entity : numberedEntities()) {
        if (entity->GetBaseEntity() != entity)
            firstIds_[entity] = counter;
        counter += static_cast<int32_t>(entity->instances().size());
    }
}

void XAtfWriter::numberInstanceIds()
{
    // An element that gains an id may have passed one on to another.
    for (const GainedId& gained : gainingId_)
        if (lacksIdAttribute(*gained.entity))
            addId(gained);
    int32_t counter = 1;
    for (ToEntityKx* entity : numberedEntities()) {
        const int32_t index = entity->FindAttributeIndex(attr::kId);
        for (const auto& instance : entity->instances()) {
            instance->SetValuesAt(index, 1, 1, &counter, DataTypeCode::Long);
            ++counter;
        }
    }
}

int32_t XAtfWriter::idOf(const ToInstKx* instance) const
{
    const auto first = firstIds_.find(instance ? &instance->GetEntity() : nullptr);
    return first != firstIds_.end() ? first->second + instance->GetEntity().IndexOfInstance(instance) - 1 : 0;
}

StringBase XAtfWriter::escapeName(WideView name) const
{
    return ATFX::escapeName(name, escapeUsed_);
}

void XAtfWriter::saveDocument()
{
    writeDocument(*document_, documentFile_.file());
    if (binaryFile_)
        binaryFile_->close();
    for (const std::u16string& notice : files_.Commit())
        log_.Warning() << notice << "\n";
}

} // namespace ATFX
