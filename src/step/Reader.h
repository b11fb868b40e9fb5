#pragma once

#include "plugin/hosttypes/ErrCode.h"
#include "plugin/hosttypes/Interface.h"
#include "util/parse/ParseLog.h"

#include <cstdio>

namespace Kestrix {
class ToStructureKx;
}

namespace Kestrix::step {

/// Reads an EXPRESS schema into the model, or a physical file into the entities that its schema made. With `log`, the
/// store's reader log is replaced by a trace of the read.
///
/// Answers `CannotOpenFile`, or `Failed` for a bad file; what was read until then stays in the store. Throws
/// `EnumerationError` for an enumeration or an item that is declared twice.
cErrCodeKx ReadExpressFile(ToStructureKx& store, WideView path, bool log);
/// The same, tracing to `log` when there is one, which may be a log of another read that is under way.
cErrCodeKx ReadExpressFile(ToStructureKx& store, WideView path, ov::util::parse::ParseLog* log);

/// The same for an open stream, which is read up to a line "END-ISO-10303-21;" or "END_SCHEMA;" and no further.
/// Answers `NoStore` without a store and `FileOperationFailed` without a stream.
cErrCodeKx ReadStepFile(ToStructureKx* store, std::FILE* stream, bool log);

} // namespace Kestrix::step
