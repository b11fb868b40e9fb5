#include "atf/NameClashes.h"

#include "atf/ReadLog.h"
#include "model/Structure.h"
#include "qkt/Format.h"
#include "qkt/TextCompare.h"

#include <unordered_map>

namespace Kestrix::atf {
namespace {

/// The attributes that the entity inherits, by name without regard to case; of two such names, the first.
std::unordered_map<WideView, ToAttributeKx*, ov::qkt::NoCaseHash, ov::qkt::NoCaseEqual>
InheritedNames(const ToEntityKx& entity)
{
    std::unordered_map<WideView, ToAttributeKx*, ov::qkt::NoCaseHash, ov::qkt::NoCaseEqual> names;
    for (const auto& attribute : entity.attributes())
        if (attribute->Is(Inheritance::Inherited))
            names.try_emplace(attribute->GetMappedName().view(), attribute.get());
    return names;
}

} // namespace

void LogNameClashesAnAtfxLoadLogs(const ToStructureKx& model, ReadLog& log)
{
    for (const auto& entity : model.entities()) {
        // One look-up each, as an element may have thousands of attributes.
        const auto inherited = InheritedNames(*entity);
        if (inherited.empty())
            continue;
        for (const auto& attribute : entity->attributes()) {
            if (attribute->Is(Inheritance::Inherited))
                continue;
            if (const auto namesake = inherited.find(attribute->GetMappedName().view()); namesake != inherited.end())
                log.Write(ov::Format("\n*** ERROR: [Ent:\"%s\" Att:\"%s\"] : there already exists an attribute \"%s\" "
                                     "which is inherited from \"%s\". The second occurrence will be ignored! ***\n",
                                     entity->GetMappedName().view(), attribute->GetMappedName().view(),
                                     namesake->second->GetMappedName().view(),
                                     namesake->second->GetInternalName().view()));
        }
    }
}

} // namespace Kestrix::atf
