#pragma once

#include <cstdint>

namespace ov::util::file::bin {

/// The type of a channel's values. The numbers are not those of the host's `DataTypeCode`.
enum class BinType : uint32_t {
    None = 0,
    Int8 = 1,
    Int16 = 2,
    Int32 = 3,
    Int64 = 4,
    Float32 = 5,
    Float64 = 6,
    String = 7, ///< has no size, so it never reaches a file
    Blob = 9,   ///< likewise
    Time = 13,  ///< the 16 bytes of a `ToTimeKx`
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    UInt8 = 17,
};

/// How reading treats the stored bytes. Writing never reorders them.
enum class ByteOrder : uint32_t { FileDefault = 0, LittleEndian = 1, BigEndian = 2 };

bool isSupportedDatatype(BinType datatype) noexcept;
/// In bytes. Throws `Exception` for a type that is not supported.
uint64_t getValueSize(BinType datatype);

void reverseValueBytes(uint8_t* value, uint64_t size) noexcept;
/// Reverses each of `count` values as one unit.
void reverseValuesBytes(uint8_t* values, uint64_t count, uint64_t size) noexcept;

} // namespace ov::util::file::bin
