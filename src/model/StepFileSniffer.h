#pragma once

#include "plugin/hosttypes/ErrCode.h"
#include "plugin/hosttypes/Interface.h"

namespace Kestrix {

/// Tells, without parsing it, whether a file is a complete ISO 10303-21 file and which schema it names.
class StepFileSniffer {
public:
    /// A file that cannot be read is not valid.
    explicit StepFileSniffer(WideView path);

    bool IsValid() const { return awaited_ == Mark::None; }
    const StringBase& GetSchemaName() const { return schemaName_; }

private:
    enum class Mark { Start, Schema, End, None };

    void ReadLines(WideView path);
    void Examine(std::string_view line);

    Mark awaited_ = Mark::Start;
    StringBase schemaName_;
};

/// `FileOperationFailed` unless the file is complete.
cErrCodeKx GetStepSchemaName(WideView path, StringBase& schema);

} // namespace Kestrix
