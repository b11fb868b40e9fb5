#pragma once

#include "platform/File.h"
#include "plugin/hosttypes/DataType.h"

#include <vector>

namespace Kestrix {
class ToInstKx;
}

namespace Kestrix::atf {

/// Where the raw values of a `COMPONENT` value lie: value i of block b at `initialOffset + b * blockSize + offsets[i]`.
/// Every number is as the file gives it.
struct Component {
    DataTypeCode type = DataTypeCode::Unknown;
    /// 0 for the values of all whole blocks.
    int64_t count = 0;
    int64_t initialOffset = 0;
    int64_t blockSize = 0;
    int64_t valuesPerBlock = 0;
    std::vector<int64_t> offsets;

    /// Whether the type is one that can be read and the layout makes sense.
    bool IsSupported() const;
};

/// The end of a value list that is being filled.
struct ValueCursor {
    ToInstKx* instance = nullptr;
    int32_t attribute = 0;
    /// Of the last value; 0 before the first.
    int32_t position = 0;
};

/// Appends the values of a supported component, as far as the file holds them, and answers whether that was all.
/// Throws `SystemError`.
bool ReadComponentValues(const ov::platform::File& file, const Component& component, ValueCursor& cursor);

} // namespace Kestrix::atf
