#pragma once

#include "platform/Unicode.h"

namespace ov::qkt {

using platform::CharacterClass;

/// Classes and case of characters. The rules are Unicode's, whatever the environment says, and a byte counts as
/// Windows-1252; only the locale "C" differs, in knowing nothing but ASCII.
class CharacterAttributes {
public:
    CharacterAttributes() = default;
    /// A name that the runtime rejects throws `InvalidArgument2` with its reason.
    explicit CharacterAttributes(const char* localeName);

    bool Is(CharacterClass characterClass, char16_t unit) const noexcept;
    bool Is(CharacterClass characterClass, char byte) const noexcept;
    char16_t ToUpper(char16_t unit) const noexcept;
    char16_t ToLower(char16_t unit) const noexcept;
    // A byte whose other case is not in the code page stays as it is.
    char ToUpper(char byte) const noexcept;
    char ToLower(char byte) const noexcept;

private:
    bool Knows(char16_t unit) const noexcept;

    bool asciiOnly_ = false;
};

} // namespace ov::qkt
