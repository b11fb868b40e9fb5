#pragma once

#include <string>
#include <string_view>

namespace ov::platform {

/// Standard UTF-8, as the system and the terminal speak it: a surrogate pair is one sequence of four bytes.
/// Neither direction fails. A byte B that is no part of a valid sequence becomes the lone surrogate U+DC00 + B and
/// turns into B again, so a file name in a foreign encoding survives the round trip.
std::string ToUtf8(std::u16string_view text);
std::u16string FromUtf8(std::string_view bytes);

} // namespace ov::platform
