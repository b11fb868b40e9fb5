#include "atf/NameClashes.h"

#include "atf/ReadLog.h"
#include "model/Structure.h"
#include "qkt/Format.h"
#include "qkt/TextCompare.h"

#include <algorithm>

namespace Kestrix::atf {
namespace {

ToAttributeKx* InheritedNamesake(ToAttributeKx& own)
{
    const StringBase& name = own.GetMappedName();
    for (const auto& other : own.owner().attributes())
        if (other.get() != &own && other->Is(Inheritance::Inherited) &&
            ov::qkt::EqualsNoCase(other->GetMappedName(), name))
            return other.get();
    return nullptr;
}

} // namespace

void LogNameClashesAnAtfxLoadLogs(const ToStructureKx& model, ReadLog& log)
{
    for (const auto& entity : model.entities()) {
        for (const auto& attribute : entity->attributes()) {
            if (attribute->Is(Inheritance::Inherited))
                continue;
            if (ToAttributeKx* inherited = InheritedNamesake(*attribute))
                log.Write(ov::Format("\n*** ERROR: [Ent:\"%s\" Att:\"%s\"] : there already exists an attribute \"%s\" "
                                     "which is inherited from \"%s\". The second occurrence will be ignored! ***\n",
                                     entity->GetMappedName().view(), attribute->GetMappedName().view(),
                                     inherited->GetMappedName().view(), inherited->GetInternalName().view()));
        }
    }
}

} // namespace Kestrix::atf
