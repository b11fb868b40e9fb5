// An ISO 10303-21 file, followed by its schema as data.exp, only loaded and read.

#include "fuzz/support/Target.h"

void fuzz::Run(std::string_view input)
{
    const Workspace workspace;
    LoadAndRead(workspace.Unpack(u"data.stp", input));
}
