#pragma once

#include "plugin/hosttypes/ErrCode.h"
#include "qkt/StringBase.h"

#include <string>
#include <vector>

namespace Kestrix {
class ToStructureKx;
}

namespace Kestrix::atf {

enum class ComponentMode : uint32_t { Inline = 0, Components = 1, ModelOnly = 2 };

struct WriteOptions {
    bool writeBaseModelEnums = false;
    bool numericEnums = false;
    ComponentMode componentMode = ComponentMode::Inline;
};

/// Writes the store as an ATF classic file. The old file and its component files are replaced all or not at all.
///
/// Answers `FileOperationFailed` when the file cannot be created, `Failed` for a path that its links lead nowhere,
/// such as one past a link to nothing, and `CannotOpenFile` for any failure after that, such as a name that ATF
/// cannot spell; `reason` may then say more. A complete save adds to `notices` a sentence for each attribute whose
/// references it could not all write, as a reader would not find their targets, and then one for each file it could
/// not tidy, such as an old file that stays as a second name. A store without a base model throws a status.
/// Local columns are brought into the form in which they are written; see `NormalizeColumns`. Each parent of the
/// test hierarchy is given the children that name it, as a load of the file would give them; see `LinkTestHierarchy`.
cErrCodeKx WriteAtfFile(ToStructureKx& model, ov::qkt::WideView path, const WriteOptions& options,
                        ov::StringBase* reason = nullptr, std::vector<std::u16string>* notices = nullptr);

} // namespace Kestrix::atf
