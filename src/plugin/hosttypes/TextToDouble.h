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

/// Reads the tokens from `text` on that have the form most lists hold, such as `-352.33`: an optional sign, then at
/// most 16 digits, or 15 and one point among them, and then a blank, a tab, a line feed or a carriage return. Each
/// value is what `TokenToDouble` gives for its token. Stops after `count` values, at a token of any other form and
/// near `end`, where the tokens are left to `TokenToDouble`; returns how many were read and moves `text` past them and
/// the white space behind them.
int32_t ReadShortTokens(const char16_t*& text, const char16_t* end, double* values, int32_t count) noexcept;
/// The same, each value converted to a float.
int32_t ReadShortTokens(const char16_t*& text, const char16_t* end, float* values, int32_t count) noexcept;

/// `digits * 10^exponent`, for at most 19 digit values with the most significant first.
double DecimalDigitsToDouble(const int8_t* digits, int32_t count, int32_t exponent) noexcept;
/// `significand * 10^exponent`, as `DecimalDigitsToDouble` gives it for the significand's digits.
double DecimalToDouble(uint64_t significand, int32_t exponent) noexcept;

} // namespace Kestrix
