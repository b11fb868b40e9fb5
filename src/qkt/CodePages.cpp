#include "qkt/CodePages.h"

#include "qkt/Exception.h"

#include <algorithm>
#include <cerrno>

namespace ov::qkt {
namespace {

using platform::CodePage;

constexpr uint32_t kInsufficientBuffer = 122;

template <class String>
String Checked(std::optional<String> converted)
{
    if (!converted)
        Throw(osdep::WinError::FromErrno(EINVAL));
    return std::move(*converted);
}

template <class Text, class Char, class Map = std::identity>
size_t Deliver(const Text& text, std::span<Char> destination, Map map = {})
{
    if (text.size() > destination.size())
        Throw(osdep::WinError(kInsufficientBuffer));
    std::ranges::transform(text, destination.begin(), map);
    return text.size();
}

void RequireSingleByte(std::string_view codePage)
{
    if (GetCodePageID(codePage) == CodePage::ShiftJis)
        Throw(exception::InvalidLocale());
}

} // namespace

CodePage GetCodePageID(std::string_view name)
{
    if (name.empty())
        return CodePage::Ansi;
    if (name == "US-ASCII")
        return CodePage::Ascii;
    if (name == "cp932")
        return CodePage::ShiftJis;
    Throw(exception::InvalidLocale());
}

size_t AnsiToWide::Measure(std::string_view bytes, std::string_view codePage)
{
    return Convert(bytes, codePage).size();
}

size_t AnsiToWide::Convert(std::string_view bytes, std::string_view codePage, std::span<char16_t> destination)
{
    return Deliver(Convert(bytes, codePage), destination);
}

std::u16string AnsiToWide::Convert(std::string_view bytes, std::string_view codePage)
{
    return bytes.empty() ? std::u16string() : Checked(platform::Widen(bytes, GetCodePageID(codePage)));
}

size_t AnsiToWide::ConvertPlain(std::string_view bytes, std::string_view codePage, std::span<char16_t> destination)
{
    RequireSingleByte(codePage);
    return Deliver(bytes, destination, [](unsigned char byte) { return byte; });
}

size_t WideToAnsi::Measure(WideView text, std::string_view codePage)
{
    return Convert(text, codePage).size();
}

size_t WideToAnsi::Convert(WideView text, std::string_view codePage, std::span<char> destination)
{
    return Deliver(Convert(text, codePage), destination);
}

std::string WideToAnsi::Convert(WideView text, std::string_view codePage)
{
    return text.empty() ? std::string() : Checked(platform::Narrow(text, GetCodePageID(codePage)));
}

size_t WideToAnsi::ConvertPlain(WideView text, std::string_view codePage, std::span<char> destination)
{
    RequireSingleByte(codePage);
    return Deliver(text, destination, [](char16_t unit) { return unit <= UINT8_MAX ? static_cast<char>(unit) : '?'; });
}

} // namespace ov::qkt
