#pragma once

#include "platform/TextFile.h"
#include "plugin/hosttypes/ErrCode.h"
#include "plugin/hosttypes/Interface.h"

#include <string>
#include <vector>

namespace Kestrix {
class ToStructureKx;
}

namespace Kestrix::step {

// A file is replaced only by a complete one. These two answer `ResourceMissing` when it cannot be created and
// `WriteFailed` when it cannot be finished.

/// Writes the instances of the store's own schema as a physical file. The file names `schemaName`, or without one the
/// store's schema. The store is given the header entities and instances that it lacks, or the answer is
/// `CannotCreateInstance`. A time outside the years 0 to 9999 fails the save; `reason`, when given, then names the
/// instance and the attribute, and for a file that cannot be created or finished the file and why. A complete save adds
/// to `notices` a sentence for each thing it could not carry over, such as the old file's permissions.
cErrCodeKx WriteStepFile(ToStructureKx& store, WideView path, WideView schemaName, StringBase* reason = nullptr,
                         std::vector<std::u16string>* notices = nullptr);
/// Writes the model, but for the header entities, as an EXPRESS schema.
cErrCodeKx WriteExpressSchema(ToStructureKx& store, WideView path);

// The same into an open file. These throw `SystemError`, and the first a `ToIntMsgKx` for a time it cannot write.
cErrCodeKx WriteStepStream(ToStructureKx& store, ov::platform::BufferedWriter& out, WideView schemaName);
void WriteExpressStream(ToStructureKx& store, ov::platform::BufferedWriter& out);

} // namespace Kestrix::step
