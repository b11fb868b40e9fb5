#pragma once

#include "qkt/StringBase.h"

#include <optional>

/// Hierarchical object names such as `\\host\namespace\group.'a.b'`. Components are separated by a backslash or a
/// point; single quotes protect those, and a doubled quote inside stands for one. Every view that is answered lies
/// inside the text it came from.
namespace ov::qkt {

enum class ObjectPathStatus : int32_t {
    Valid = 0,
    MissingPath = 2,
    MissingHost = 3,
    MissingNamespace = 4,
    ThreeBackslashes = 5,
    HostNotClosed = 7,
    DoubleSeparator = 8,
    BadNamespace = 9,
    UnexpectedText = 11,
    EmptyName = 12,
    BadHost = 13,
    UnclosedQuote = 14,
};

/// A part that the text lacks, or that parsing did not reach, is empty and lies at the text's start.
struct ObjectPath {
    ObjectPathStatus status = ObjectPathStatus::Valid;
    WideView host;
    WideView nameSpace;
    WideView path;
    /// The text from where parsing stopped.
    WideView rest;
};

ObjectPath ParseObjectPath(WideView text) noexcept;

/// True for the empty text, and for components behind any number of separators.
bool IsValidObjectPath(WideView text) noexcept;

/// The host if the text names one, or if `rooted` says that it starts with one; else the first name, quotes included.
/// What cannot be read gives an empty view at the end of the text.
WideView FirstComponent(WideView text, bool rooted = false) noexcept;
std::optional<size_t> FirstComponentEnd(WideView text, bool rooted = false) noexcept;

/// The position of the separator before the last readable component; the text's length if there is only one.
std::optional<size_t> LastSeparator(WideView text) noexcept;

// These ignore case and quoting; only the sign of the result counts.
int CompareNames(WideView a, WideView b) noexcept;
int ComparePaths(WideView a, WideView b) noexcept;
/// Ignores case, and every quote in `quoted`; the quotes in `plain` count.
int CompareQuotedWithPlain(WideView quoted, WideView plain) noexcept;

constexpr bool IsSpecialChar(char16_t character) noexcept
{
    return WideView(u"\\.'\r\n").find(character) != WideView::npos;
}

constexpr bool IsPlainChar(char16_t character) noexcept
{
    return !IsSpecialChar(character);
}

/// What a host name may start with; further on it may hold points too.
constexpr bool IsHostChar(char16_t character) noexcept
{
    return IsPlainChar(character) && WideView(u"/ \t").find(character) == WideView::npos;
}

constexpr bool ContainsNoSlash(WideView text) noexcept
{
    return text.find_first_of(u"\\/") == WideView::npos;
}

bool ContainsSpecialChar(WideView text) noexcept;

constexpr WideView WithoutOpeningQuote(WideView name) noexcept
{
    return name.substr(name.starts_with(u'\'') ? 1 : 0);
}

} // namespace ov::qkt
