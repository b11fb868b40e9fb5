// The driver's operations on whole instances.

#include "plugin/Driver.h"
#include "plugin/InstanceHandle.h"
#include "plugin/OperationFrame.h"
#include "plugin/hosttypes/ValueBufferGuard.h"

namespace PLUGIN {

ToEntityKx& ToDriver::MapEntity(const StringBase& name)
{
    return *AsStored(store_.GetEntity(name));
}

// A handle carries no pointer to its record, just the entity name and an id, and the record is
// looked up anew for each operation. A handle whose record is gone thus ends in InstanceNotFound.
ToInstKx& ToDriver::MapInstance(const IPluginInstanceKx* handle)
{
    const ToEntityKx& entity = MapEntity(Require(handle).GetEntityName());
    const int64_t id = handle->GetId();
    // The handle's id has 64 bits and the store's has 32. Without the range check 4294967297 would
    // be cut to 1 and find a different record.
    ToInstKx* record = std::in_range<int32_t>(id) ? entity.FindInstanceById(static_cast<int32_t>(id)) : nullptr;
    if (!record)
        throw cErrCodeKx::InstanceNotFound;
    return *record;
}

IntrusivePtr<IPluginInstanceKx> ToDriver::MakeInstanceHandle(const ToInstKx* record)
{
    if (!record)
        return nullptr;
    // Without a host model the handle is made with a null entity.
    IEntityKx* hostEntity = hostModel_ ? hostModel_->FindEntity(record->GetEntity().GetMappedName()) : nullptr;
    return CreatePluginInstance(record->GetId(), hostEntity);
}

void ToDriver::WrapRecordsAsHandles(std::span<ToInstKx* const> records, ValueSequence& handles)
{
    // The handles are made before the sequence is touched. If one fails, the vector releases those
    // made so far and the caller's sequence stays as it was.
    std::vector<IntrusivePtr<IPluginInstanceKx>> made;
    made.reserve(records.size());
    for (const ToInstKx* record : records)
        made.push_back(MakeInstanceHandle(record));

    const auto count = static_cast<int32_t>(made.size());
    ValueBufferGuard guard(handles, DataTypeCode::Reference, count);
    // Detach gives the vector's reference away, so from here on the buffer holds the handles.
    for (int32_t i = 0; i < count; ++i)
        guard.Buffer<IPluginInstanceKx*>()[i] = made[i].Detach();
    guard.Commit(count);
}

void ToDriver::CountInstances(IEntityKx* entity, uint32_t* count, ToIntMsgKx& status)
{
    RunOperation(log_, u"InstancesCount", status, [&] {
        // For a name map the count is not written, so the caller's value stays.
        if (Require(entity).GetCategory() != EntityCategory::NameMap)
            Require(count) = MapEntity(entity->GetName()).InstanceCount(SelectionMode::Visible);
    });
}

// Hands out one page of the visible instances. An entity without any returns early, whatever the
// start, and leaves both the sequence and startOut untouched.
void ToDriver::GetInstance(IEntityKx* entity, uint32_t start, int32_t count, uint32_t* startOut, ValueSequence* handles,
                           ToIntMsgKx& status)
{
    RunOperation(log_, u"InstancesGet", status, [&] {
        Require(handles);
        if (Require(entity).GetCategory() == EntityCategory::NameMap)
            return;
        const ToEntityKx& stored = MapEntity(entity->GetName());
        const int32_t total = stored.InstanceCount(SelectionMode::Visible);
        if (total == 0)
            return;
        // Compares the unsigned start with the signed total without converting either. A start
        // equal to the total passes and gives an empty page; anything beyond it throws, so the
        // cast below fits.
        if (std::cmp_greater(start, total))
            throw cErrCodeKx::OutOfRange;

        const auto skip = static_cast<int32_t>(start);
        // With 10 instances, start 8 and count 5, two are taken. Start 10 leaves none, and a
        // negative count takes none either; the sequence is then cleared.
        if (int32_t taken = std::min(count, total - skip); taken > 0) {
            std::vector<ToInstKx*> page(taken);
            stored.SelectInstances(SelectionMode::Visible, skip, taken, page.data(), &taken);
            WrapRecordsAsHandles(page, *handles);
        } else {
            handles->ClearUnlocked();
        }
        if (startOut)
            *startOut = start;
    });
}

void ToDriver::CreateInstance(IPluginInstanceKx** instance, IEntityKx* entity, IValuesRequestSource* values,
                              ToIntMsgKx& status)
{
    RunOperation(log_, u"InstanceCreate", status, [&] {
        // Cleared before anything else can fail, so the host does not find an old pointer after an
        // error.
        Require(instance) = nullptr;
        ToEntityKx& stored = MapEntity(Require(entity).GetName());
        ToInstKx* record = stored.CreateInstance();
        if (!record)
            throw cErrCodeKx::InstanceNotFound;
        try {
            ids_.Assign(*record);
            *instance = MakeInstanceHandle(record).Detach();
        } catch (...) {
            // Undoes the creation when the id or the handle cannot be made. The id is read first,
            // because the record no longer exists after the deletion and Drop still needs it.
            const int32_t storeId = record->GetId();
            stored.DeleteInstance(record);
            ids_.Drop(stored, storeId);
            throw;
        }
        // Stands outside the try block: if a value fails here, the new record and its handle
        // remain, and the host has both.
        if (values)
            ApplyValueRequests(*instance, *values, status);
    });
}

void ToDriver::DeleteInstance(IPluginInstanceKx* instance, ToIntMsgKx& status)
{
    RunOperation(log_, u"InstanceDelete", status, [&] {
        ToInstKx& record = MapInstance(instance);
        ToEntityKx& entity = record.GetEntity();
        // Entity and id are fetched while the record still exists, for the Drop after the
        // deletion.
        const int32_t storeId = record.GetId();
        status = entity.DeleteInstanceAndReferences(&record);
        ids_.Drop(entity, storeId);
    });
}

bool ToDriver::IsInstanceIdValid(IPluginInstanceKx* instance)
{
    // The lookup reports by throwing, which RunOperation turns into this local status. Any
    // failure, not just a missing record, therefore makes the answer false.
    ToIntMsgKx status;
    RunOperation(log_, u"InstanceIdIsValid", status, [&] { MapInstance(instance); });
    return status == cErrCodeKx::Ok;
}

} // namespace PLUGIN
