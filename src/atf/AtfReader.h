#pragma once

#include "plugin/hosttypes/ErrCode.h"
#include "qkt/StringBase.h"

namespace Kestrix {
class ToStructureKx;
}

namespace Kestrix::atf {

/// Whether a read writes its log, and whether it ends by entering children into their parents' lists.
enum class ReadMode : uint32_t { Plain = 0, Log = 1, LinkHierarchy = 2, LogAndLinkHierarchy = 3 };

/// Reads an ATF classic file, with its includes and component files, into an empty store.
///
/// Answers `Ok` for an accepted file, even one with faults that were only logged; `CannotOpenFile` when the file cannot
/// be opened; `Failed` when it is refused, and the store then keeps what was read so far. A code thrown by the store
/// passes through. An empty `logPath` means "atf.log" in the working folder.
cErrCodeKx ReadAtfFile(ToStructureKx& model, ov::qkt::WideView path, ReadMode mode, ov::qkt::WideView logPath = {});

/// Closes the gaps that references to missing instances have left in the lists.
void CompactReferenceLists(ToStructureKx& model);

} // namespace Kestrix::atf
