/*
 * Answers questions of class and case from the tables of ICU, which do not depend on the locale.
 * Where the ICU function that seems to fit would accept more or less than wanted, the test uses
 * the general category or a property instead.
 */
#include "platform/Unicode.h"

#include <unicode/uchar.h>

namespace ov::platform {

bool HasClass(char16_t unit, CharacterClass characterClass) noexcept
{
    switch (characterClass) {
    case CharacterClass::Alnum:
        return u_isalnum(unit);
    case CharacterClass::Alpha:
        return u_isalpha(unit);
    case CharacterClass::Cntrl:
        // u_iscntrl would also accept format characters and the line and paragraph separators.
        return u_charType(unit) == U_CONTROL_CHAR;
    case CharacterClass::Digit:
        return u_isdigit(unit);
    case CharacterClass::Graph:
        return u_isgraph(unit);
    case CharacterClass::Lower:
        return u_islower(unit);
    case CharacterClass::Print:
        return u_isprint(unit);
    case CharacterClass::Punct:
        // Symbols count too, because C's ispunct accepts "$" and "+", which Unicode does not class
        // as punctuation.
        return (U_GET_GC_MASK(unit) & (U_GC_P_MASK | U_GC_S_MASK)) != 0;
    case CharacterClass::Space:
        // u_isspace would also accept U+001C to U+001F, which C's isspace rejects.
        return u_isUWhiteSpace(unit);
    case CharacterClass::Upper:
        return u_isupper(unit);
    case CharacterClass::XDigit:
        return u_isxdigit(unit);
    }
    return false;
}

// No simple case mapping leads out of the Basic Multilingual Plane, so the casts lose nothing.

char16_t ToUpper(char16_t unit) noexcept
{
    return static_cast<char16_t>(u_toupper(unit));
}

char16_t ToLower(char16_t unit) noexcept
{
    return static_cast<char16_t>(u_tolower(unit));
}

char16_t FoldCase(char16_t unit) noexcept
{
    // Not the same as ToLower: the final sigma U+03C2 folds to U+03C3, as the capital sigma does,
    // but is its own lower case.
    return static_cast<char16_t>(u_foldCase(unit, U_FOLD_CASE_DEFAULT));
}

} // namespace ov::platform
