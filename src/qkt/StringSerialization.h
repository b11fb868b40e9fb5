#pragma once

#include "qkt/StringBase.h"

/// Strings as length-prefixed records. A wide string is stored through `WideToUtf8`, a UTF-8 string as it is, and the
/// other 8-bit strings with their final NUL.
///
/// Too little room throws `BufferOverflow` in writing; a damaged record throws `DeserializationError` or
/// `InvalidSequence`. After a failure the cursor and the string are as they were.
namespace ov::qkt {

/// At most 0xFFFFFFFF; a string that needs more cannot be written.
template <Encoding E>
uint32_t SerializedSize(const BasicString<E>& text) noexcept;

template <Encoding E>
void Serialize(const BasicString<E>& text, uint8_t*& cursor, const uint8_t* limit);

template <Encoding E>
void Deserialize(BasicString<E>& text, const uint8_t*& cursor, const uint8_t* limit);

} // namespace ov::qkt
