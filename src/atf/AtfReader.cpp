/*
 * Opens the log if asked to, parses the file into the store, clears the name map cache, then runs
 * the optional linking and the logged checks. These later steps run even when the parser refuses
 * the file, and they report to the one log held by `AtfReadState`.
 */
#include "atf/AtfReader.h"

#include "atf/Columns.h"
#include "atf/Hierarchy.h"
#include "atf/NameClashes.h"
#include "atf/ReadState.h"
#include "model/NameMapCache.h"
#include "model/Structure.h"

namespace Kestrix::atf {
namespace {

using ov::util::parse::ParseResult;

bool Includes(ReadMode mode, ReadMode part)
{
    // One shared bit is enough: `LogAndLinkHierarchy` is 3, so both 3 & 1 and 3 & 2 are nonzero,
    // while `Plain` includes nothing.
    return (static_cast<uint32_t>(mode) & static_cast<uint32_t>(part)) != 0;
}

} // namespace

cErrCodeKx ReadAtfFile(ToStructureKx& model, WideView path, ReadMode mode, WideView logPath)
{
    if (!CanBeRead(path))
        return cErrCodeKx::CannotOpenFile;
    AtfReadState state(model, path);
    if (Includes(mode, ReadMode::Log))
        state.log.Open(logPath.empty() ? u"atf.log" : logPath);

    const ParseResult result = state.AtfParser(path);
    // The file may have held instances of the name maps themselves.
    model.GetNameMapCache().ClearNameMapCache();
    if (Includes(mode, ReadMode::LinkHierarchy))
        LinkTestHierarchy(model, state.log);
    LogColumnsAnAtfxLoadLogs(model, state.log);
    LogNameClashesAnAtfxLoadLogs(model, state.log);
    state.log.WriteStatus(result);
    return result == ParseResult::Accepted ? cErrCodeKx::Ok : cErrCodeKx::Failed;
}

void CompactReferenceLists(ToStructureKx& model)
{
    model.RemoveNullReferences();
}

} // namespace Kestrix::atf
