#include "host/walk/Walk.h"

namespace tavwalk {

int RunFileScript(const tavhost::Plugin&, ov::WideView, const tavhost::Output& out)
{
    out("files: not built yet\n");
    return 2;
}

} // namespace tavwalk
