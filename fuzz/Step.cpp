// An ISO 10303-21 file, followed by its schema as data.exp.

#include "fuzz/support/Target.h"

void fuzz::Run(std::string_view input)
{
    const Workspace workspace;
    LoadReadAndSave(workspace, workspace.Unpack(u"data.stp", input), input.size());
}
