// Persistent keys: "<id> <entity name>".

#include "plugin/Driver.h"
#include "plugin/OperationFrame.h"
#include "plugin/StringTokenizer.h"
#include "qkt/TextTools.h"

#include <algorithm>

namespace PLUGIN {
namespace {

struct Key {
    WideView entityName;
    int64_t id;
};

ToIntMsgKx InvalidKey(WideView reason = {})
{
    return ToIntMsgKx(cErrCodeKx::InstanceNotFound, u"Not a valid instance key!") << reason;
}

/// The id may also come last.
Key ParseKey(WideView key)
{
    StringTokenizer tokenizer(key);
    const auto first = tokenizer.NextToken(u" ", u" ");
    const auto second = tokenizer.NextToken(u" ", u"");
    if (!first || !second)
        throw InvalidKey();
    if (first->empty() || second->empty())
        throw InvalidKey(u" Does not contain two valid tokens!");
    const WideView digits = first->substr(first->starts_with(u'-') ? 1 : 0);
    const bool idFirst = std::ranges::all_of(digits, [](char16_t unit) { return ov::qkt::IsAsciiDigit(unit); });
    return {idFirst ? *second : *first, ov::qkt::Atoi64(idFirst ? *first : *second)};
}

} // namespace

ToInstKx* ToDriver::FindByKey(const StringBase& key)
{
    const Key parsed = ParseKey(key);
    IEntityKx* hostEntity = hostModel_->FindEntity(parsed.entityName);
    if (!hostEntity)
        throw InvalidKey(u" Unknown entity found!");
    ToEntityKx* entity = AsStored(store_.FindEntity(hostEntity->GetName()));
    if (!entity)
        throw InvalidKey(u" Unknown kxentity found!");

    // A key names its instance by this attribute.
    if (!entity->HasAttribute(kIdAttribute))
        throw cErrCodeKx::AttributeNotFound;
    const std::vector<ToInstKx*> found = ids_.Find(*entity, parsed.id);
    if (found.size() > 1)
        log_.Warning()
            << u"Key \"" << key
            << u" is not resolved uniquely! The id is used more than once! The first element is always referenced!\n";
    return found.empty() ? nullptr : found.front();
}

void ToDriver::GetPersistentInstanceKey(IPluginInstanceKx* instance, StringBase& key, ToIntMsgKx& status)
{
    RunOperation(log_, u"GetPersistentInstanceKey", status, [&] {
        const ToInstKx& record = MapInstance(instance);
        key = ov::Format(u"%I64d %s", record.Value<int64_t>(kIdAttribute).value_or(record.GetId()),
                         instance->GetEntityName());
    });
}

void ToDriver::GetInstanceByPersistentInstanceKey(const StringBase& key, IPluginInstanceKx** instance,
                                                  ToIntMsgKx& status)
{
    RunOperation(log_, u"GetInstanceByPersistentInstanceKey", status, [&] {
        Require(instance) = nullptr;
        if (!hostModel_)
            throw cErrCodeKx::Failed;
        *instance = MakeInstanceHandle(FindByKey(key)).Detach();
        // Hosts know this message by the place it names.
        constexpr int32_t kReportedLine = 800;
        if (!*instance)
            throw ToIntMsgKx("ToDriver", kReportedLine, cErrCodeKx::InstanceNotFound)
                << u"No instance that matches \"" << key << u"\" this key!";
    });
}

} // namespace PLUGIN
