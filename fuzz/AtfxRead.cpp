// An ATFX document with its component files, only loaded and read.

#include "fuzz/support/Target.h"

void fuzz::Run(std::string_view input)
{
    const Workspace workspace;
    LoadAndRead(workspace.Unpack(u"data.atfx", input));
}
