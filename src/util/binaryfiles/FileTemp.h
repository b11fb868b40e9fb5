#pragma once

#include "platform/ReplacementFile.h"
#include "qkt/StringBase.h"

namespace ov::util::file::bin {

/// The new content of a component file, written beside it. Without `commit` it leaves nothing behind. Every failure
/// throws `Exception`.
class FileTemp {
public:
    explicit FileTemp(const StringBase& target);

    void write(uint64_t length, const void* data);
    void writeByte(uint8_t value) { write(sizeof value, &value); }
    /// Renames it over the target, which stays as it was when this fails.
    void commit();

private:
    platform::ReplacementFile replacement_;
};

} // namespace ov::util::file::bin
