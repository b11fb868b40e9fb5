#pragma once

#include <cstdint>
#include <string_view>

namespace Kestrix {

/// Reads the number at the start of a text, after any white space; 0.0 when there is none. The point is '.', and the
/// exponent letter is 'e' or 'd' in either case. Neither allocates nor asks the locale.
///
/// Digits after the 17th significant one are dropped and powers of ten have 64 bits, so the result can be one unit
/// off the nearest double. It is what every other reader of our files gets, which `strtod` would not be.
double TextToDouble(std::string_view text) noexcept;
double TextToDouble(std::u16string_view text) noexcept;

/// A null text is the empty text. These read no further than the number, however long the text.
double TextToDouble(const char* text) noexcept;
double TextToDouble(const char16_t* text) noexcept;

/// Reads from `begin` to at most `end`, and sets `numberEnd` to the first character after the number, or to `begin`
/// when there is none. An exponent belongs to the number when a digit follows its letter and sign, however many.
/// Neither pointer may be null unless both are.
double TextToDouble(const char16_t* begin, const char16_t* end, const char16_t*& numberEnd) noexcept;
/// The same for a text whose tokens end at white space, read from a token's start: a blank behind the exponent letter
/// ends the number rather than being its sign. Where the number ends at white space or at `end`, it is what the form
/// above gives for the token alone.
double TokenToDouble(const char16_t* begin, const char16_t* end, const char16_t*& numberEnd) noexcept;

/// `digits * 10^exponent`, for at most 19 digit values with the most significant first.
double DecimalDigitsToDouble(const int8_t* digits, int32_t count, int32_t exponent) noexcept;
/// `significand * 10^exponent`, as `DecimalDigitsToDouble` gives it for the significand's digits.
double DecimalToDouble(uint64_t significand, int32_t exponent) noexcept;

} // namespace Kestrix
