/*
 * Maps the names of a `FILES` section to paths, in one map for includes and one for components.
 * `Declare` fills both, and includes are found only after `Close`.
 */
#include "atf/ComponentTable.h"

#include "platform/File.h"
#include "platform/FileSystem.h"
#include "qkt/osdep/Path.h"

namespace Kestrix::atf {

using ov::StringBase;
using ov::WideView;

ComponentTable::ComponentTable(WideView atfPath) : atfPath_(atfPath) {}

void ComponentTable::Declare(const StringBase& name, WideView fileName)
{
    const StringBase path = PathOf(fileName);
    includes_.try_emplace(name, path);
    // An unreadable file takes no entry here, so a later declaration of the same name can still
    // supply one, whereas `includes_` keeps the first path even if its file is missing.
    if (CanBeRead(path))
        components_.try_emplace(name, path);
}

const StringBase* ComponentTable::FindComponent(WideView name) const
{
    const auto found = components_.find(name);
    return found != components_.end() ? &found->second : nullptr;
}

const StringBase* ComponentTable::FindInclude(WideView name) const
{
    const auto found = includes_.find(name);
    return closed_ && found != includes_.end() ? &found->second : nullptr;
}

StringBase ComponentTable::PathOf(WideView fileName) const
{
    try {
        return WideView(ov::platform::CompanionPath(atfPath_, fileName));
    } catch (const ov::platform::SystemError&) {
        // A name that cannot be resolved still gets a path, so `Declare` can go on.
        return StringBase::Concat(ov::SplitPath(atfPath_).folder(), fileName);
    }
}

bool CanBeRead(WideView path)
{
    try {
        return ov::platform::File(path).IsOpen();
    } catch (const ov::platform::SystemError&) {
        return false;
    }
}

} // namespace Kestrix::atf
