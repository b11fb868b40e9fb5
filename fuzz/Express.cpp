// An EXPRESS schema alone.

#include "fuzz/support/Target.h"

void fuzz::Run(std::string_view input)
{
    const Workspace workspace;
    LoadReadAndSave(workspace, workspace.Unpack(u"data.exp", input), input.size());
}
