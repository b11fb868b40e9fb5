/*
 * Creates instances, fills them and links them, turning the store's codes into a null or false
 * that callers can log. All codes pass through `succeeded`, which lets a lack of memory escape as
 * an exception. For a local column, `createValueSequence` makes the record, `storeAll` can fill it
 * and `linkValueSequence` attaches it.
 */
#include "atfx/Records.h"

#include "atfx/Names.h"
#include "model/Structure.h"
#include "plugin/hosttypes/ValueSequenceBase.h"
#include "plugin/logging/Log.h"

namespace ATFX {
namespace {

bool succeeded(cErrCodeKx code)
{
    // The bare code is thrown, not the `ToIntMsgKx` that `readFailure` builds, so a handler for
    // the one does not catch the other.
    if (code == cErrCodeKx::OutOfMemory)
        throw code;
    return !Failed(code);
}

} // namespace

ToInstKx* createRecord(ToEntityKx& entity)
{
    cErrCodeKx code = cErrCodeKx::Ok;
    ToInstKx* record = entity.CreateInstance(&code);
    return succeeded(code) ? record : nullptr;
}

bool storeAll(ToInstKx& instance, int32_t index, const void* values, size_t count, DataTypeCode type)
{
    // The range is checked before the cast: a count above 2147483647 is refused without a call to
    // the store, where the cast would have changed it.
    return std::in_range<int32_t>(count) &&
           succeeded(instance.SetValuesAt(index, 1, static_cast<int32_t>(count), values, type));
}

bool storeAll(ToInstKx& instance, int32_t index, const ValueSequenceBase& values)
{
    return storeAll(instance, index, values.GetData(), values.GetCount(), values.GetType());
}

// The type leads to the name of a sequence entity, and that name to the entity in the model. Each
// step that fails logs its own line, so a caller need not log a null again.
ToInstKx* createValueSequence(ToStructureKx& model, DataTypeCode type, WideView source, ILog& log)
{
    if (type == DataTypeCode::Unknown) {
        log.Error() << source << ": There is no datatype given\n";
        return nullptr;
    }
    const WideView name = SequenceNameFromType(type);
    if (name.empty()) {
        log.Error() << source << ": datatype could not be converted to sequenceType\n";
        return nullptr;
    }
    ToEntityKx* entity = model.FindEntityByName(name);
    if (!entity) {
        log.Error() << source << ", " << name << " :Entity could not be found.\n";
        return nullptr;
    }
    ToInstKx* sequence = createRecord(*entity);
    if (!sequence)
        log.Error() << "Instance could not be created!\n";
    return sequence;
}

bool linkValueSequence(ToInstKx& column, ToInstKx& sequence)
{
    return succeeded(column.SetReferenceValue(attr::kValues, &sequence));
}

} // namespace ATFX
