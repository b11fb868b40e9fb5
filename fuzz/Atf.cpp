// An ATF classic file with its includes and component files.

#include "fuzz/support/Target.h"

void fuzz::Run(std::string_view input)
{
    const Workspace workspace;
    LoadReadAndSave(workspace, workspace.Unpack(u"data.atf", input), input.size());
}
