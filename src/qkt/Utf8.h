#pragma once

#include <cstdint>
#include <string>
#include <string_view>

/// The codec of `Utf8StringBase` and of serialised strings. It takes UTF-16 unit by unit, so a surrogate pair travels
/// as two sequences of three bytes and a sequence of four is refused (CESU-8). **Not for file names or XML.**
///
/// A null destination, or one that ends before it starts, throws `InvalidArgument`.
namespace ov::qkt {

/// A malformed or cut-off sequence throws `InvalidSequence`.
struct Utf8ToWide {
    /// Takes the first character off `source`; 0 when there is none.
    static char16_t Next(std::string_view& source);
    static size_t Measure(std::string_view source);
    /// Takes characters off `source` while there is room, and answers the units written.
    static uint32_t DecodeInto(std::string_view& source, char16_t* first, char16_t* last);
    /// Too little room throws `BufferOverflow`.
    static uint32_t DecodeAll(std::string_view source, char16_t* first, char16_t* last);
    static std::u16string Convert(std::string_view source);
};

struct WideToUtf8 {
    static constexpr int kNoRoom = -2;

    /// Answers the bytes written, or `kNoRoom`.
    static int EncodeOne(char16_t unit, char* first, const char* last) noexcept;
    /// The bytes of as many leading units as stay within `limit`.
    static size_t Measure(std::u16string_view source, size_t limit = SIZE_MAX) noexcept;
    /// Takes units off `source` while they fit, and answers the bytes written.
    static uint32_t EncodeInto(std::u16string_view& source, char* first, char* last);
    /// Too little room throws `BufferOverflow`.
    static uint32_t EncodeAll(std::u16string_view source, char* first, char* last);
    static std::string Convert(std::u16string_view source);
};

// These compare characters, not bytes; only the sign of the result counts.
int CompareUtf8(std::string_view a, std::string_view b);
int CompareUtf8NoCase(std::string_view a, std::string_view b);

} // namespace ov::qkt
