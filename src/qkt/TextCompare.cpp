#include "qkt/TextCompare.h"

#include "platform/CodePage.h"
#include "platform/Unicode.h"
#include "qkt/Ascii.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace ov::qkt {
namespace {

enum class Rank { Punctuation, Digit, Letter };

template <class T>
int Order(T a, T b) noexcept
{
    return (a > b) - (a < b);
}

char16_t Fold(char16_t unit) noexcept
{
    return IsAscii(unit) ? ToAsciiLower(unit) : platform::FoldCase(unit);
}

char16_t Fold(char byte) noexcept
{
    return Fold(IsAscii(byte) ? static_cast<char16_t>(byte) : platform::WidenAnsi(byte));
}

Rank RankOf(char16_t unit) noexcept
{
    using platform::CharacterClass;
    if (IsAscii(unit) ? IsAsciiAlpha(unit) : HasClass(unit, CharacterClass::Alpha))
        return Rank::Letter;
    if (IsAscii(unit) ? IsAsciiDigit(unit) : HasClass(unit, CharacterClass::Digit))
        return Rank::Digit;
    return Rank::Punctuation;
}

int OrderFolded(char16_t a, char16_t b) noexcept
{
    return Order(std::pair(RankOf(a), a), std::pair(RankOf(b), b));
}

/// The length of the start that two texts share unit for unit. Long names often share long starts, as the generated
/// ones "E", "EE", ... do: those go a block at a time.
template <class View>
size_t IdenticalLength(View a, View b) noexcept
{
    constexpr size_t kUnit = sizeof(a[0]);
    const size_t limit = std::min(a.size(), b.size());
    size_t i = 0;
    while (i + 128 / kUnit <= limit && std::memcmp(a.data() + i, b.data() + i, 128) == 0)
        i += 128 / kUnit;
    while (i + sizeof(uint64_t) / kUnit <= limit && std::memcmp(a.data() + i, b.data() + i, sizeof(uint64_t)) == 0)
        i += sizeof(uint64_t) / kUnit;
    while (i < limit && a[i] == b[i])
        ++i;
    return i;
}

/// The length of the start that two texts share. Equal elements, by far the most, are never folded.
template <class View>
size_t CommonLength(View a, View b) noexcept
{
    const size_t limit = std::min(a.size(), b.size());
    size_t i = IdenticalLength(a, b);
    while (i < limit && (a[i] == b[i] || Fold(a[i]) == Fold(b[i])))
        ++i;
    return i;
}

template <class View>
int CompareFolded(View a, View b) noexcept
{
    const size_t i = CommonLength(a, b);
    if (i == a.size() || i == b.size())
        return Order(a.size(), b.size());
    // Against an embedded NUL the bare element counts, and a byte is signed.
    if (a[i] == 0 || b[i] == 0)
        return Order(a[i], b[i]);
    return OrderFolded(Fold(a[i]), Fold(b[i]));
}

template <class View, class Map>
int CompareMapped(View a, View b, Map map) noexcept
{
    const auto [left, right] = std::ranges::mismatch(a, b, {}, map, map);
    return left == a.end() || right == b.end() ? Order(a.size(), b.size()) : Order(map(*left), map(*right));
}

} // namespace

int CompareNoCase(WideView a, WideView b) noexcept
{
    return CompareFolded(a, b);
}

int CompareNoCase(std::string_view a, std::string_view b) noexcept
{
    return CompareFolded(a, b);
}

bool EqualsNoCase(WideView a, WideView b) noexcept
{
    return a.size() == b.size() && CommonLength(a, b) == a.size();
}

bool EqualsNoCase(std::string_view a, std::string_view b) noexcept
{
    return a.size() == b.size() && CommonLength(a, b) == a.size();
}

int CompareChar(char16_t a, char16_t b) noexcept
{
    const int order = OrderFolded(Fold(a), Fold(b));
    return order != 0 ? order : Order(std::pair(a != Fold(a), a), std::pair(b != Fold(b), b));
}

int CompareOrdinal(WideView a, WideView b) noexcept
{
    const size_t i = IdenticalLength(a, b);
    return i == a.size() || i == b.size() ? Order(a.size(), b.size()) : Order(a[i], b[i]);
}

int CompareOrdinalNoCase(WideView a, WideView b) noexcept
{
    return CompareMapped(a, b, platform::ToUpper);
}

int CompareOrdinalNoCase(std::string_view a, std::string_view b) noexcept
{
    return CompareMapped(a, b, ToAsciiLower<unsigned char>);
}

size_t NoCaseHash::operator()(WideView text) const noexcept
{
    constexpr uint64_t kFnvOffset = 0xCBF29CE484222325;
    constexpr uint64_t kFnvPrime = 0x100000001B3;
    uint64_t hash = kFnvOffset;
    for (const char16_t unit : text)
        hash = (hash ^ Fold(unit)) * kFnvPrime;
    return hash;
}

} // namespace ov::qkt
