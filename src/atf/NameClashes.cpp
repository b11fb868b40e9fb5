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

/// The attribute that `own`, declared without a base attribute, takes the place of, where it holds values of another
/// form and was copied from a base attribute: an ATFX reader keeps such a one and ignores the declaration below it.
ToAttributeKx* ReplacedBaseCopy(ToAttributeKx& own)
{
    if (!own.Is(Inheritance::Own) || own.IsReference())
        return nullptr;
    ToEntityKx* above = own.owner().GetLastSupertype();
    const IEntityKx* base = own.owner().GetBaseEntity();
    ToAttributeKx* replaced = nullptr;
    for (; above && above != base; above = above->GetLastSupertype()) {
        replaced = above->FindStoredAttribute(own.name());
        if (!replaced || !replaced->Is(Inheritance::Inherited))
            break;
    }
    if (!replaced || above == base || !replaced->Is(Inheritance::Redeclared) || replaced->IsReference())
        return nullptr;
    const bool sameForm = replaced->type() == own.type() && replaced->IsSingleValued() == own.IsSingleValued() &&
                          replaced->enumeration() == own.enumeration();
    return sameForm ? nullptr : replaced;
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
            else if (ToAttributeKx* replaced = ReplacedBaseCopy(*attribute))
                log.Write(ov::Format("\n*** ERROR: [Ent:\"%s\" Att:\"%s\"] : there already exists an attribute \"%s\" "
                                     "which is inherited from \"%s\". The second occurrence will be ignored! The "
                                     "values of the file are in the inherited form. ***\n",
                                     entity->GetMappedName().view(), attribute->GetMappedName().view(),
                                     replaced->GetMappedName().view(), replaced->GetInternalName().view()));
        }
    }
}

} // namespace Kestrix::atf
