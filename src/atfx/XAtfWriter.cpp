#include "atfx/XAtfWriter.h"

#include "atfx/DocumentSaving.h"
#include "atfx/NameEscape.h"
#include "atfx/Names.h"
#include "instances/Instance.h"
#include "model/Structure.h"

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
bool lacksIdAttribute(ToEntityKx& entity)
{
    IEntityKx* base = entity.GetBaseEntity();
    return base && base == entity.GetSupertype() && hasOwnIdentity(entity) && !entity.HasAttribute(attr::kId) &&
           base->FindAttributeByInternalName(attr::kId);
}

} // namespace

XAtfWriter::XAtfWriter(ToStructureKx& model, const StringBase& path, const ExportOptions& options, ILog& log)
    : model_(model), path_(path), options_(options), log_(log), valueText_(log, &options.timeFormat),
      documentFile_(files_.Add(path))
{
    for (const auto& entity : model.entities()) {
        if (lacksIdAttribute(*entity)) {
            entity->CheckDerivable(attr::kAddedIdName, attr::kId);
            gainingId_.push_back(entity.get());
        }
    }
    elements_ = planElements(model, gainingId_);
    planIds();
}

void XAtfWriter::planIds()
{
    int32_t counter = 1;
    for (const auto& entity : model_.entities()) {
        if (!hasOwnIdentity(*entity))
            continue;
        if (entity->GetBaseEntity() != entity.get())
            firstIds_[entity.get()] = counter;
        counter += static_cast<int32_t>(entity->instances().size());
    }
}

void XAtfWriter::numberInstanceIds()
{
    // An element that gains an id may have passed one on to another.
    for (ToEntityKx* entity : gainingId_)
        if (lacksIdAttribute(*entity))
            entity->DeriveAttribute(attr::kAddedIdName, attr::kId);
    int32_t counter = 1;
    for (const auto& entity : model_.entities()) {
        if (!hasOwnIdentity(*entity))
            continue;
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
    files_.Commit();
}

} // namespace ATFX
