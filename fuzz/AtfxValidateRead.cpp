// An ATFX document read with validation, only loaded and read.

#include "fuzz/support/Target.h"

void fuzz::Run(std::string_view input)
{
    const Workspace workspace;
    const StringBase options[] = {u"validate=yes"};
    LoadAndRead(workspace.Unpack(u"data.atfx", input), options);
}
