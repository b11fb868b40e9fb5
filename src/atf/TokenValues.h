#pragma once

#include "qkt/StringBase.h"

#include <string>

/// What the text of a token stands for. Each function takes a whole token of its kind, as the scanner matched it.
namespace Kestrix::atf {

/// A token's text. It lives as long as the scanner.
using AtfSemanticValue = std::string_view;

enum class SpecialReal { Undefined, NaN, Infinity, NegativeInfinity };

ov::StringBase NameValue(std::string_view token);
/// Line breaks are no part of a string, and two quotes in a row stand for one.
std::string StringValue(std::string_view token);
/// A decimal number beyond 64 bits is held to that range; a hexadecimal one wraps.
int64_t IntegerValue(std::string_view token);
/// Whether the token is a decimal number that no 64-bit integer holds.
bool IsBeyond64Bits(std::string_view token);
SpecialReal SpecialRealValue(std::string_view token);
int32_t AtfCharLiteralValue(std::string_view token);
/// The text inside a list's brackets.
std::string AtfBracketBody(std::string_view token);

std::string AtfUnescapeText(std::string_view text);
/// The text between the first and the last byte, without line breaks and with one quote for each run of them.
std::string AtfStripQuotes(std::string_view text);
/// What is no hexadecimal digit counts as 0.
uint64_t HexTextToUInt64(std::string_view digits);
/// Copies the low bytes of as much as fits, with a final NUL; answers the bytes written.
int32_t CopyWideToNarrow(ov::WideView text, char* buffer, int32_t size);

} // namespace Kestrix::atf
