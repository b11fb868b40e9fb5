#pragma once

#include "platform/CodePage.h"

#include <span>

/// Converting between wide text and a code page chosen by name: "" (Windows-1252), "US-ASCII" or "cp932", spelled
/// exactly so. Another name throws `InvalidLocale`, unless the text is empty; too small a destination throws
/// `WinError`. What a code page lacks becomes "?".
namespace ov::qkt {

platform::CodePage GetCodePageID(std::string_view name);

struct AnsiToWide {
    static size_t Measure(std::string_view bytes, std::string_view codePage);
    /// Answers the units written.
    static size_t Convert(std::string_view bytes, std::string_view codePage, std::span<char16_t> destination);
    static std::u16string Convert(std::string_view bytes, std::string_view codePage);
    /// Knows no code page and refuses "cp932": each byte becomes the unit of its value.
    static size_t ConvertPlain(std::string_view bytes, std::string_view codePage, std::span<char16_t> destination);
};

struct WideToAnsi {
    static size_t Measure(std::u16string_view text, std::string_view codePage);
    /// Answers the bytes written.
    static size_t Convert(std::u16string_view text, std::string_view codePage, std::span<char> destination);
    static std::string Convert(std::u16string_view text, std::string_view codePage);
    /// Knows no code page and refuses "cp932": each unit below 256 becomes the byte of its value.
    static size_t ConvertPlain(std::u16string_view text, std::string_view codePage, std::span<char> destination);
};

} // namespace ov::qkt
