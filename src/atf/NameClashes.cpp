#include "atf/NameClashes.h"

#include "atf/ReadLog.h"
#include "model/Structure.h"
#include "qkt/Format.h"
#include "qkt/TextCompare.h"

namespace Kestrix::atf {
namespace {

/// The first inherited attribute of each name, in any case: looked up once for each own attribute, so that an element
/// of many attributes takes a time linear in their number.
ov::qkt::NoCaseMap<ToAttributeKx*> InheritedByName(const ToEntityKx& entity)
{
    ov::qkt::NoCaseMap<ToAttributeKx*> inherited;
    for (const auto& attribute : entity.attributes())
        if (attribute->Is(Inheritance::Inherited))
            inherited.emplace(attribute->GetMappedName(), attribute.get());
    return inherited;
}

} // namespace

void LogNameClashesAnAtfxLoadLogs(const ToStructureKx& model, ReadLog& log)
{
    for (const auto& entity : model.entities()) {
        const auto inherited = InheritedByName(*entity);
        if (inherited.empty())
            continue;
        for (const auto& attribute : entity->attributes()) {
            if (attribute->Is(Inheritance::Inherited))
                continue;
            if (const auto namesake = inherited.find(attribute->GetMappedName()); namesake != inherited.end())
                log.Write(ov::Format("\n*** ERROR: [Ent:\"%s\" Att:\"%s\"] : there already exists an attribute \"%s\" "
                                     "which is inherited from \"%s\". The second occurrence will be ignored! ***\n",
                                     entity->GetMappedName().view(), attribute->GetMappedName().view(),
                                     namesake->second->GetMappedName().view(),
                                     namesake->second->GetInternalName().view()));
        }
    }
}

} // namespace Kestrix::atf
