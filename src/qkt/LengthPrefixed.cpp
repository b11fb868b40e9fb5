#include "qkt/LengthPrefixed.h"

#include "qkt/Exception.h"

namespace ov::qkt {
namespace {

bool HasRoom(const uint8_t* cursor, const uint8_t* limit, uint32_t length) noexcept
{
    return limit - cursor >= int64_t{kLengthPrefixSize} + length;
}

} // namespace

std::span<uint8_t> BeginRecord(uint8_t*& cursor, const uint8_t* limit, size_t length)
{
    const auto prefix = static_cast<uint32_t>(length);
    if (prefix != length || !HasRoom(cursor, limit, prefix))
        Throw(exception::BufferOverflow());
    StoreNumber(cursor, prefix);
    const std::span room(cursor + kLengthPrefixSize, length);
    cursor = room.data() + length;
    return room;
}

ByteView PeekRecord(const uint8_t* cursor, const uint8_t* limit)
{
    if (!HasRoom(cursor, limit, 0) || !HasRoom(cursor, limit, LoadNumber<uint32_t>(cursor)))
        Throw(exception::DeserializationError());
    return {cursor + kLengthPrefixSize, LoadNumber<uint32_t>(cursor)};
}

} // namespace ov::qkt
