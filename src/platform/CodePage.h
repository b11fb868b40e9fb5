#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

/// 8-bit text in the code pages that Windows users exchange. What a code page lacks becomes "?".
namespace ov::platform {

enum class CodePage : uint32_t {
    /// Always Windows-1252, whatever the environment says. All 256 bytes survive a round trip.
    Ansi = 0,
    ShiftJis = 932,
    Ascii = 20127,
};

char16_t WidenAnsi(char byte) noexcept;
char NarrowAnsi(char16_t unit) noexcept;

// These write exactly one element for each that they read.
void WidenAnsi(std::string_view bytes, char16_t* out) noexcept;
void NarrowAnsi(std::u16string_view text, char* out) noexcept;
void WidenAscii(std::string_view bytes, char16_t* out) noexcept;
void NarrowAscii(std::u16string_view text, char* out) noexcept;

// Nothing is answered when the converter fails as a whole; no content makes it fail.
std::optional<std::u16string> Widen(std::string_view bytes, CodePage codePage);
std::optional<std::string> Narrow(std::u16string_view text, CodePage codePage);

} // namespace ov::platform
