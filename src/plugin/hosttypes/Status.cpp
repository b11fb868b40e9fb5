#include "plugin/hosttypes/Status.h"

namespace Kestrix {

ToIntMsgKx::ToIntMsgKx(const char* sourcePath, int32_t line, cErrCodeKx code) : code_(code)
{
    std::string_view name = sourcePath ? sourcePath : "";
    name.remove_prefix(name.find_last_of("/\\") + 1);
    *this << name.substr(0, name.rfind('.')) << u"(" << line << u"): ERROR(" << static_cast<int32_t>(code) << u"): ";
}

} // namespace Kestrix
