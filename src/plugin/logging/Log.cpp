#include "plugin/logging/Log.h"

#include "plugin/hosttypes/EntityInterface.h"
#include "plugin/hosttypes/PluginInstance.h"

namespace Kestrix::Logging {

ILogOut& ILogOut::operator<<(const IPluginInstanceKx& instance)
{
    return *this << u"\"Inst(" << instance.GetEntityName() << u")\"";
}

ILogOut& ILogOut::operator<<(IEntityKx& entity)
{
    return Write(entity.GetName());
}

ILogOut& ILogOut::operator<<(IAttributeKx& attribute)
{
    return Write(attribute.GetName());
}

} // namespace Kestrix::Logging
