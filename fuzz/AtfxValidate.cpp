// An ATFX document read with validation, which generates a schema from the document's own model.

#include "fuzz/support/Target.h"

void fuzz::Run(std::string_view input)
{
    const Workspace workspace;
    const StringBase options[] = {u"validate=yes"};
    LoadReadAndSave(workspace, workspace.Unpack(u"data.atfx", input), input.size(), options);
}
