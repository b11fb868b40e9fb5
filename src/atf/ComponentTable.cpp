#include "atf/ComponentTable.h"

#include "platform/File.h"
#include "qkt/osdep/Path.h"

namespace Kestrix::atf {

using ov::StringBase;
using ov::WideView;

ComponentTable::ComponentTable(WideView atfPath) : folder_(ov::SplitPath(atfPath).folder()) {}

void ComponentTable::Declare(const StringBase& name, WideView fileName)
{
    const StringBase path = folder_ + fileName;
    includes_.try_emplace(name, path);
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

bool CanBeRead(WideView path)
{
    try {
        return ov::platform::File(path).IsOpen();
    } catch (const ov::platform::SystemError&) {
        return false;
    }
}

} // namespace Kestrix::atf
