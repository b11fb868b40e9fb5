#pragma once

#include <cstdint>
#include <string_view>

/// The text-to-double reader as it stood before its fast paths, kept word for word apart from its names. Stored
/// files depend on every bit of its results, so the reader in use is checked against it.
namespace Kestrix::reference {

double TextToDouble(std::string_view text) noexcept;
double TextToDouble(std::u16string_view text) noexcept;
double TextToDouble(const char* text) noexcept;
double TextToDouble(const char16_t* text) noexcept;
double DecimalDigitsToDouble(const int8_t* digits, int32_t count, int32_t exponent) noexcept;

} // namespace Kestrix::reference
