#include "host/walk/Walk.h"

namespace tavwalk {

int RunWalk(const tavhost::Plugin&, ov::WideView, std::span<const ov::StringBase>, uint64_t, uint32_t,
            const tavhost::Output& out)
{
    out("walk: not built yet\n");
    return 2;
}

} // namespace tavwalk
