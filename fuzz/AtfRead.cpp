// An ATF classic file with its includes and component files, only loaded and read.

#include "fuzz/support/Target.h"

void fuzz::Run(std::string_view input)
{
    const Workspace workspace;
    LoadAndRead(workspace.Unpack(u"data.atf", input));
}
