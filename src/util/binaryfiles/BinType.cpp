/*
 * Gives each storable type its size in bytes and reverses the byte order of values in place.
 * `sizeOf` is the one table behind both the support test and the size query, so a type added there
 * becomes supported at once.
 */
#include "util/binaryfiles/BinType.h"

#include "qkt/ByteOrder.h"
#include "util/file/Exception.h"

#include <algorithm>

namespace ov::util::file::bin {
namespace {

constexpr uint64_t kNoSize = 0;

constexpr uint64_t sizeOf(BinType datatype) noexcept
{
    switch (datatype) {
    case BinType::Int8:
    case BinType::UInt8:
        return 1;
    case BinType::Int16:
    case BinType::UInt16:
        return 2;
    case BinType::Int32:
    case BinType::UInt32:
    case BinType::Float32:
        return 4;
    case BinType::Int64:
    case BinType::UInt64:
    case BinType::Float64:
        return 8;
    case BinType::Time:
        return 16;
    // `None`, `String` and `Blob` end up here, as does a number cast in that names no enumerator.
    default:
        return kNoSize;
    }
}

template <class Word>
void reverseWords(uint8_t* values, uint64_t count) noexcept
{
    for (; count != 0; --count, values += sizeof(Word))
        qkt::StoreNumber(values, qkt::LoadNumber<Word>(values, std::endian::big));
}

} // namespace

bool isSupportedDatatype(BinType datatype) noexcept
{
    return sizeOf(datatype) != kNoSize;
}

uint64_t getValueSize(BinType datatype)
{
    if (!isSupportedDatatype(datatype))
        throw Exception(ErrorCode::UnsupportedType, u"Data type unknown at this method!");
    return sizeOf(datatype);
}

void reverseValueBytes(uint8_t* value, uint64_t size) noexcept
{
    std::reverse(value, value + size);
}

void reverseValuesBytes(uint8_t* values, uint64_t count, uint64_t size) noexcept
{
    // Sizes 2, 4 and 8 are handled as whole words. Others go byte by byte: a 16-byte `Time` swaps
    // byte 0 with byte 15, not two halves separately, and values of size 1 stay as they are.
    switch (size) {
    case sizeof(uint16_t):
        return reverseWords<uint16_t>(values, count);
    case sizeof(uint32_t):
        return reverseWords<uint32_t>(values, count);
    case sizeof(uint64_t):
        return reverseWords<uint64_t>(values, count);
    default:
        for (; count != 0; --count, values += size)
            reverseValueBytes(values, size);
    }
}

} // namespace ov::util::file::bin
