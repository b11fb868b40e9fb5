#pragma once

#include "qkt/ByteOrder.h"

/// The record that buffers and strings serialise to: a little-endian 32-bit length and that many bytes.
namespace ov::qkt {

inline constexpr uint32_t kLengthPrefixSize = sizeof(uint32_t);

/// Writes the length, moves the cursor behind the whole record and answers the room for its bytes. A record that
/// would pass `limit` throws `BufferOverflow` before anything is written.
std::span<uint8_t> BeginRecord(uint8_t*& cursor, const uint8_t* limit, size_t length);

/// The bytes of the record at `cursor`. One that passes `limit` throws `DeserializationError`.
ByteView PeekRecord(const uint8_t* cursor, const uint8_t* limit);

} // namespace ov::qkt
