/*
 * Treats the instances of all entities as one set by walking the entity list and each entity's
 * records. The modified state is asked of and set on the entities; the store itself holds only the
 * callback for instance events and its context.
 */
#include "instances/Instance.h"
#include "model/Structure.h"
#include "platform/TextFile.h"
#include "qkt/Format.h"

#include <algorithm>

namespace Kestrix {
namespace {

void AppendText(WideView path, WideView text)
{
    using namespace ov::platform;
    // Creates the file if it is missing, even when the text is empty.
    File file(path, Access::Append, Creation::OpenAlways);
    BufferedWriter writer(file);
    writer.WriteText(NarrowStringBase(text));
    // Buffered text must reach the file before it is closed.
    writer.Flush();
    file.Close();
}

} // namespace

bool ToStructureKx::IsModified() const
{
    return std::ranges::any_of(entities_, [](const auto& entity) { return entity->IsModified(); });
}

void ToStructureKx::SetModified()
{
    for (const auto& entity : entities_)
        entity->SetModified();
}

void ToStructureKx::ClearModified()
{
    for (const auto& entity : entities_)
        entity->ClearModified();
}

cErrCodeKx ToStructureKx::CollectModifiedInstances(PointerArray& records) const
{
    // A store without entities is an error, but one without modified records is not. Records are
    // appended to what the array already holds.
    if (entities_.empty())
        return cErrCodeKx::EntityNotFound;
    for (const auto& entity : entities_) {
        for (const auto& record : entity->instances()) {
            if (record->IsModified())
                records.push_back(record.get());
        }
    }
    return cErrCodeKx::Ok;
}

void ToStructureKx::DumpMarkedInstances(WideView path) const
{
    StringBase text;
    int32_t line = 0;
    for (const auto& entity : entities_) {
        int32_t index = 0;
        for (const auto& record : entity->instances()) {
            ++index;
            if (record->GetUserData() == 0)
                continue;
            const StringBase name = record->Value<StringBase>(u"name").value_or(u"--");
            text += ov::Format(u"%ld. %s, Inst[%ld], '%s'\n", ++line, entity->GetInternalName(), index, name);
        }
    }
    try {
        AppendText(path, text);
    } catch (const ov::platform::SystemError&) {
        // A diagnostic listing is not worth a failure.
    }
}

void ToStructureKx::SetInstanceCallback(InstanceCallback callback, void* context)
{
    // Replaces the former pair; a null callback turns notification off.
    instanceCallback_ = callback;
    instanceCallbackContext_ = context;
}

void ToStructureKx::NotifyInstanceEvent(ToInstKx& record, InstanceEvent event) const
{
    if (instanceCallback_)
        instanceCallback_(&record, event, instanceCallbackContext_);
}

} // namespace Kestrix
