#include "qkt/CharacterAttributes.h"

#include "platform/CodePage.h"
#include "qkt/Ascii.h"
#include "qkt/Exception.h"

#include <locale>

namespace ov::qkt {
namespace {

char NarrowOr(char16_t unit, char fallback) noexcept
{
    const char byte = platform::NarrowAnsi(unit);
    return platform::WidenAnsi(byte) == unit ? byte : fallback;
}

} // namespace

CharacterAttributes::CharacterAttributes(const char* localeName)
{
    try {
        asciiOnly_ = std::locale(localeName) == std::locale::classic() && *localeName != '\0';
    } catch (const std::exception& error) {
        Throw(exception::InvalidArgument2(error.what()));
    }
}

bool CharacterAttributes::Knows(char16_t unit) const noexcept
{
    return !asciiOnly_ || IsAscii(unit);
}

bool CharacterAttributes::Is(CharacterClass characterClass, char16_t unit) const noexcept
{
    return Knows(unit) && platform::HasClass(unit, characterClass);
}

bool CharacterAttributes::Is(CharacterClass characterClass, char byte) const noexcept
{
    return Is(characterClass, platform::WidenAnsi(byte));
}

char16_t CharacterAttributes::ToUpper(char16_t unit) const noexcept
{
    return Knows(unit) ? platform::ToUpper(unit) : unit;
}

char16_t CharacterAttributes::ToLower(char16_t unit) const noexcept
{
    return Knows(unit) ? platform::ToLower(unit) : unit;
}

char CharacterAttributes::ToUpper(char byte) const noexcept
{
    return NarrowOr(ToUpper(platform::WidenAnsi(byte)), byte);
}

char CharacterAttributes::ToLower(char byte) const noexcept
{
    return NarrowOr(ToLower(platform::WidenAnsi(byte)), byte);
}

} // namespace ov::qkt
