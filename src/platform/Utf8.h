#pragma once

#include <string>
#include <string_view>

namespace ov::platform {

/// The lone surrogate that stands for a byte.
constexpr char16_t EscapeByte(char byte)
{
    return static_cast<char16_t>(0xDC00 + static_cast<unsigned char>(byte));
}

/// Standard UTF-8, as the system and the terminal speak it: a surrogate pair is one sequence of four bytes.
/// Neither direction fails. A byte that is no part of a valid sequence is escaped, and turns into that byte
/// again, so a file name in a foreign encoding survives the round trip.
std::string ToUtf8(std::u16string_view text);
std::u16string FromUtf8(std::string_view bytes);

} // namespace ov::platform
