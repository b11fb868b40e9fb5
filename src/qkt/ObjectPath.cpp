#include "qkt/ObjectPath.h"

#include "platform/Unicode.h"

#include <algorithm>

namespace ov::qkt {
namespace {

using Status = ObjectPathStatus;

constexpr WideView kSeparators = u"\\.";
constexpr WideView kBackslash = u"\\";
constexpr WideView kHostPrefix = u"\\\\";
constexpr WideView kPoint = u".";
constexpr WideView kParent = u"..";
constexpr WideView kQuote = u"'";

// Each `Take` function moves the start of `rest` behind what it has read.

bool Take(WideView& rest, WideView word) noexcept
{
    const bool found = rest.starts_with(word);
    rest.remove_prefix(found ? word.size() : 0);
    return found;
}

bool TakeWhile(WideView& rest, bool (*belongs)(char16_t)) noexcept
{
    const auto count = std::ranges::find_if_not(rest, belongs) - rest.begin();
    rest.remove_prefix(static_cast<size_t>(count));
    return count != 0;
}

/// What was taken off `start` to leave `rest`.
WideView Taken(WideView start, WideView rest) noexcept
{
    return start.substr(0, start.size() - rest.size());
}

size_t EndOf(WideView part, WideView text) noexcept
{
    return static_cast<size_t>(part.data() - text.data()) + part.size();
}

bool AtSeparator(WideView rest) noexcept
{
    return rest.starts_with(kBackslash) || rest.starts_with(kPoint);
}

Status TakeName(WideView& rest) noexcept
{
    if (!Take(rest, kQuote))
        return TakeWhile(rest, IsPlainChar) ? Status::Valid : Status::EmptyName;
    do {
        rest.remove_prefix(std::min(rest.find(kQuote), rest.size()));
        if (!Take(rest, kQuote))
            return Status::UnclosedQuote;
    } while (Take(rest, kQuote));
    return Status::Valid;
}

bool TakeHost(WideView& rest) noexcept
{
    if (Take(rest, kPoint))
        return true;
    return TakeWhile(rest, [](char16_t character) { return IsHostChar(character) || character == u'.'; });
}

Status TakeComponents(WideView& rest) noexcept
{
    while (true) {
        if (const Status status = TakeName(rest); status != Status::Valid)
            return status;
        const bool separated = Take(rest, kBackslash) || Take(rest, kPoint);
        if (rest.empty())
            return Status::Valid;
        if (!separated)
            return Status::UnexpectedText;
        if (AtSeparator(rest))
            return Status::DoubleSeparator;
    }
}

Status TakeRelativePath(WideView& rest) noexcept
{
    while (rest.starts_with(kPoint)) {
        if (!Take(rest, kParent) || !Take(rest, kBackslash))
            return Status::UnexpectedText;
        if (rest.starts_with(kBackslash))
            return Status::DoubleSeparator;
    }
    return TakeComponents(rest);
}

/// The backslash behind a host or a namespace; something other than a separator must follow it.
Status TakeDivider(WideView& rest, Status atEnd, Status otherCharacter) noexcept
{
    if (!rest.empty() && !Take(rest, kBackslash))
        return otherCharacter;
    if (rest.empty())
        return atEnd;
    return AtSeparator(rest) ? Status::DoubleSeparator : Status::Valid;
}

Status ReadHost(ObjectPath& result) noexcept
{
    WideView& rest = result.rest;
    const WideView start = rest;
    if (rest.empty())
        return Status::MissingHost;
    if (rest.starts_with(kBackslash))
        return Status::ThreeBackslashes;
    if (!TakeHost(rest))
        return Status::BadHost;
    result.host = Taken(start, rest);
    return TakeDivider(rest, Status::MissingNamespace, Status::HostNotClosed);
}

Status ReadNamespace(ObjectPath& result) noexcept
{
    WideView& rest = result.rest;
    const WideView start = rest;
    if (const Status status = TakeName(rest); status != Status::Valid)
        return status == Status::EmptyName ? Status::MissingNamespace : status;
    result.nameSpace = Taken(start, rest);
    if (!ContainsNoSlash(result.nameSpace))
        return Status::BadNamespace;
    return TakeDivider(rest, Status::MissingPath, Status::BadNamespace);
}

/// Reads what stands before the relative path.
Status ReadPrefix(ObjectPath& result) noexcept
{
    WideView& rest = result.rest;
    if (Take(rest, kHostPrefix)) {
        const Status status = ReadHost(result);
        return status == Status::Valid ? ReadNamespace(result) : status;
    }
    if (!Take(rest, kBackslash))
        return Status::Valid;
    if (Take(rest, kParent) && !Take(rest, kBackslash))
        return Status::UnexpectedText;
    return AtSeparator(rest) ? Status::DoubleSeparator : Status::Valid;
}

WideView NextComponent(WideView text, WideView previous) noexcept
{
    return FirstComponent(text.substr(EndOf(previous, text)));
}

enum class Quotes { Count, PairsCount, Skipped };

/// The next character of a name in lower case; nothing at its end.
std::optional<char16_t> TakeCharacter(WideView& rest, Quotes quotes) noexcept
{
    while (quotes != Quotes::Count && Take(rest, kQuote)) {
        if (quotes == Quotes::PairsCount && Take(rest, kQuote))
            return kQuote.front();
    }
    if (rest.empty())
        return std::nullopt;
    return platform::ToLower(std::exchange(rest, rest.substr(1)).front());
}

int Compare(WideView a, Quotes inA, WideView b, Quotes inB) noexcept
{
    while (true) {
        const std::optional<char16_t> left = TakeCharacter(a, inA);
        const std::optional<char16_t> right = TakeCharacter(b, inB);
        if (!left || left != right)
            return left.value_or(0) - right.value_or(0);
    }
}

} // namespace

ObjectPath ParseObjectPath(WideView text) noexcept
{
    const WideView none = text.substr(0, 0);
    ObjectPath result{Status::Valid, none, none, none, text};
    result.status = ReadPrefix(result);
    if (result.status == Status::Valid) {
        const WideView start = result.rest;
        result.status = TakeRelativePath(result.rest);
        result.path = Taken(start, result.rest);
    }
    return result;
}

bool IsValidObjectPath(WideView text) noexcept
{
    WideView rest = text.substr(std::min(text.find_first_not_of(kSeparators), text.size()));
    return text.empty() || TakeComponents(rest) == Status::Valid;
}

WideView FirstComponent(WideView text, bool rooted) noexcept
{
    const WideView none = text.substr(text.size());
    if (Take(text, kHostPrefix) || rooted) {
        WideView rest = text;
        return TakeHost(rest) ? Taken(text, rest) : none;
    }

    const bool afterBackslash = Take(text, kBackslash);
    if (text == kParent || text.starts_with(u"..\\"))
        return text.substr(0, kParent.size());
    if (!afterBackslash)
        Take(text, kPoint);
    WideView rest = text;
    if (TakeName(rest) != Status::Valid)
        return none;
    return rest == kPoint ? text : Taken(text, rest);
}

std::optional<size_t> FirstComponentEnd(WideView text, bool rooted) noexcept
{
    const WideView component = FirstComponent(text, rooted);
    return component.empty() ? std::nullopt : std::optional(EndOf(component, text));
}

std::optional<size_t> LastSeparator(WideView text) noexcept
{
    WideView component = FirstComponent(text);
    if (component.empty())
        return std::nullopt;
    size_t separator = text.size();
    for (WideView next; !(next = NextComponent(text, component)).empty(); component = next)
        separator = EndOf(component, text);
    return separator;
}

int CompareNames(WideView a, WideView b) noexcept
{
    return Compare(a, Quotes::PairsCount, b, Quotes::PairsCount);
}

int CompareQuotedWithPlain(WideView quoted, WideView plain) noexcept
{
    return Compare(quoted, Quotes::Skipped, plain, Quotes::Count);
}

int ComparePaths(WideView a, WideView b) noexcept
{
    WideView left = FirstComponent(a);
    WideView right = FirstComponent(b);
    for (; !left.empty() && !right.empty(); left = NextComponent(a, left), right = NextComponent(b, right)) {
        if (const int order = CompareNames(left, right))
            return order;
    }
    return static_cast<int>(left.size()) - static_cast<int>(right.size());
}

bool ContainsSpecialChar(WideView text) noexcept
{
    return std::ranges::any_of(text, IsSpecialChar);
}

} // namespace ov::qkt
