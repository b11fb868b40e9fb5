#pragma once

#include "qkt/StringBase.h"

#include <unordered_map>

/// Comparing and hashing texts without regard to case. Nothing here allocates or asks the locale.
namespace ov::qkt {

/// Punctuation sorts before digits, digits before letters; only the sign of the result counts.
int CompareNoCase(WideView a, WideView b) noexcept;
int CompareNoCase(std::string_view a, std::string_view b) noexcept;

bool EqualsNoCase(WideView a, WideView b) noexcept;
bool EqualsNoCase(std::string_view a, std::string_view b) noexcept;

/// The order of `CompareNoCase`, with the lower case of a letter before its upper case. Answers -1, 0 or 1.
int CompareChar(char16_t a, char16_t b) noexcept;

/// Orders by code unit, as `<` on the views does.
int CompareOrdinal(WideView a, WideView b) noexcept;

/// Ignores case too, but orders by code unit: wide text in upper case, 8-bit text with ASCII letters in lower case.
int CompareOrdinalNoCase(WideView a, WideView b) noexcept;
int CompareOrdinalNoCase(std::string_view a, std::string_view b) noexcept;

struct NoCaseHash {
    using is_transparent = void;
    size_t operator()(WideView text) const noexcept;
};

struct NoCaseEqual {
    using is_transparent = void;
    bool operator()(WideView a, WideView b) const noexcept { return EqualsNoCase(a, b); }
};

struct OrdinalHash {
    using is_transparent = void;
    size_t operator()(WideView text) const noexcept { return std::hash<WideView>{}(text); }
};

struct OrdinalEqual {
    using is_transparent = void;
    bool operator()(WideView a, WideView b) const noexcept { return a == b; }
};

struct OrdinalLess {
    using is_transparent = void;
    bool operator()(WideView a, WideView b) const noexcept { return CompareOrdinal(a, b) < 0; }
};

/// Hash maps keyed by a name; `find` takes a view.
template <class T>
using NoCaseMap = std::unordered_map<StringBase, T, NoCaseHash, NoCaseEqual>;
template <class T>
using OrdinalMap = std::unordered_map<StringBase, T, OrdinalHash, OrdinalEqual>;

} // namespace ov::qkt
