#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <utility>

namespace ov::qkt {

enum class Encoding { Utf16, Ansi, Ascii, Utf8 };

/// The string of the whole system, in the layout the host shares: three pointers into a block of the task allocator.
///
/// - **`==` and `<` ignore letter case**, and so does every ordered map keyed by a string. `Compare` is ordinal, and
///   so is comparing two `view()`s.
/// - Lengths and positions are 32-bit; the text may hold NULs and is always followed by one.
/// - A null text is the empty text. A string of capacity 0 holds no block, so making and moving one cannot fail.
/// - A text argument may lie inside the string it is handed to. An operation that throws keeps the old text.
/// - Wide strings convert from and to the 8-bit kinds; a bare `char` text counts as Windows-1252.
template <Encoding E>
class BasicString {
public:
    using value_type = std::conditional_t<E == Encoding::Utf16, char16_t, char>;
    using Char = value_type;
    using View = std::basic_string_view<Char>;
    /// The character type that needs converting: `char` for a wide string, `char16_t` for the others.
    using ForeignChar = std::conditional_t<E == Encoding::Utf16, char, char16_t>;
    using ForeignView = std::basic_string_view<ForeignChar>;

    static constexpr uint32_t npos = 0xFFFFFFFF;

    // Construction allocates exactly the text's length.
    constexpr BasicString() noexcept = default;
    BasicString(View text);
    BasicString(const Char* text) : BasicString(ViewOf(text)) {}
    BasicString(const Char* text, uint32_t count) : BasicString(ViewOf(text, count)) {}
    BasicString(const Char* first, const Char* last) : BasicString(View(first, last)) {}
    BasicString(uint32_t count, Char fill);
    BasicString(const BasicString& other, uint32_t pos, uint32_t count);
    explicit BasicString(ForeignView text);
    explicit BasicString(const ForeignChar* text) : BasicString(ViewOf(text)) {}
    BasicString(const ForeignChar* text, uint32_t count) : BasicString(ViewOf(text, count)) {}
    BasicString(const ForeignChar* first, const ForeignChar* last) : BasicString(ForeignView(first, last)) {}
    /// Decodes an 8-bit string by its own encoding.
    template <Encoding Other, std::enable_if_t<E == Encoding::Utf16 && Other != E, int> = 0>
    explicit BasicString(const BasicString<Other>& text) : BasicString(Decode(text.view(), Other))
    {}

    BasicString(const BasicString& other) : BasicString(other.view()) {}
    BasicString(BasicString&& other) noexcept { swap(other); }
    BasicString& operator=(const BasicString& other) { return Assign(other.view()); }
    BasicString& operator=(BasicString&& other) noexcept
    {
        BasicString(std::move(other)).swap(*this);
        return *this;
    }
    ~BasicString();

    /// Keeps the block while the text fills at least half of it; otherwise the block gets the text's exact size.
    /// A text that starts at the string's own first character is a self-assignment and changes nothing.
    BasicString& Assign(View text);
    BasicString& Assign(const Char* text) { return Assign(ViewOf(text)); }
    BasicString& Assign(const Char* text, uint32_t count) { return Assign(ViewOf(text, count)); }
    BasicString& Assign(ForeignView text) { return *this = BasicString(text); }
    BasicString& Assign(const ForeignChar* text) { return Assign(ViewOf(text)); }
    BasicString& Assign(const ForeignChar* text, uint32_t count) { return Assign(ViewOf(text, count)); }

    const Char* c_str() const noexcept { return begin_ ? begin_ : kEmpty; }
    View view() const noexcept { return {c_str(), size()}; }
    operator View() const noexcept { return view(); }
    Char* begin() noexcept { return begin_; }
    Char* end() noexcept { return end_; }
    const Char* begin() const noexcept { return begin_; }
    const Char* end() const noexcept { return end_; }
    Char& operator[](uint32_t index) noexcept { return const_cast<Char&>(c_str()[index]); }
    const Char& operator[](uint32_t index) const noexcept { return c_str()[index]; }
    uint32_t size() const noexcept { return static_cast<uint32_t>(end_ - begin_); }
    uint32_t length() const noexcept { return size(); }
    uint32_t capacity() const noexcept { return static_cast<uint32_t>(capacityEnd_ - begin_); }
    bool empty() const noexcept { return begin_ == end_; }
    bool ContainsNul() const noexcept { return view().find(Char{}) != View::npos; }
    void Reserve(uint32_t capacity);
    void swap(BasicString& other) noexcept
    {
        std::swap(begin_, other.begin_);
        std::swap(end_, other.end_);
        std::swap(capacityEnd_, other.capacityEnd_);
    }

    // Appending grows the block to twice what is needed.
    BasicString& Append(View text);
    BasicString& Append(uint32_t count, Char fill);
    BasicString& Append(const Char* text) { return Append(ViewOf(text)); }
    BasicString& Append(const Char* text, uint32_t count) { return Append(ViewOf(text, count)); }
    BasicString& Append(View text, uint32_t pos, uint32_t count);
    BasicString& Append(ForeignView text);
    BasicString& Append(const ForeignChar* text) { return Append(ViewOf(text)); }
    BasicString& Append(const ForeignChar* text, uint32_t count) { return Append(ViewOf(text, count)); }
    BasicString& Append(ForeignView text, uint32_t pos, uint32_t count);
    BasicString& operator+=(View text) { return Append(text); }
    BasicString& operator+=(Char character) { return Append(1, character); }

    // A position beyond the length throws `OutOfRange2`; a count is cut to what is there.
    BasicString& Erase(uint32_t pos, uint32_t count, bool shrink = true);
    Char* erase(Char* first, Char* last, bool shrink = true);
    BasicString& Replace(uint32_t pos, uint32_t count, View source, uint32_t sourcePos = 0,
                         uint32_t sourceCount = npos);
    /// Replaces every occurrence, left to right; inserted text is not searched again.
    BasicString& ReplaceAll(View pattern, View replacement);
    void Resize(uint32_t length, Char fill = Char{}, bool shrink = true);
    BasicString Substr(uint32_t pos, uint32_t count = npos) const;
    uint32_t Copy(Char* destination, uint32_t count, uint32_t pos = 0) const;

    // Searching is ordinal and answers `npos` for no match. A forward search from the end finds nothing.
    uint32_t Find(View pattern, uint32_t pos = 0) const noexcept
    {
        return pos < size() ? uint32_t(view().find(pattern, pos)) : npos;
    }
    uint32_t Find(Char character, uint32_t pos = 0) const noexcept { return uint32_t(view().find(character, pos)); }
    uint32_t FindLast(View pattern, uint32_t pos = npos) const noexcept { return uint32_t(view().rfind(pattern, pos)); }
    uint32_t FindLast(Char character, uint32_t pos = npos) const noexcept
    {
        return uint32_t(view().rfind(character, pos));
    }
    uint32_t FindFirstOf(View set, uint32_t pos = 0) const noexcept { return uint32_t(view().find_first_of(set, pos)); }
    uint32_t FindFirstNotOf(View set, uint32_t pos = 0) const noexcept
    {
        return uint32_t(view().find_first_not_of(set, pos));
    }
    uint32_t FindLastOf(View set, uint32_t pos = npos) const noexcept
    {
        return uint32_t(view().find_last_of(set, pos));
    }
    uint32_t FindLastOf(Char character, uint32_t pos = npos) const noexcept { return FindLast(character, pos); }
    uint32_t FindLastNotOf(View set, uint32_t pos = npos) const noexcept
    {
        return uint32_t(view().find_last_not_of(set, pos));
    }
    uint32_t FindLastNotOf(Char character, uint32_t pos = npos) const noexcept
    {
        return uint32_t(view().find_last_not_of(character, pos));
    }

    // Only the sign of a result counts. Against a bare pointer, both sides end at their first NUL.
    int Compare(View other) const;
    int Compare(const Char* other) const;
    int CompareNoCase(View other) const;
    int CompareNoCase(const Char* other) const;
    int CompareNoCase(uint32_t pos, uint32_t count, const Char* text, uint32_t textCount) const;

    bool operator==(const BasicString& other) const { return CompareNoCase(other.view()) == 0; }
    bool operator==(View other) const { return CompareNoCase(other) == 0; }
    bool operator==(const Char* other) const { return CompareNoCase(other) == 0; }
    std::weak_ordering operator<=>(const BasicString& other) const { return CompareNoCase(other.view()) <=> 0; }
    std::weak_ordering operator<=>(View other) const { return CompareNoCase(other) <=> 0; }
    std::weak_ordering operator<=>(const Char* other) const { return CompareNoCase(other) <=> 0; }

    static BasicString Concat(View left, View right);
    friend BasicString operator+(const BasicString& left, const BasicString& right) { return Concat(left, right); }
    friend BasicString operator+(const BasicString& left, View right) { return Concat(left, right); }
    friend BasicString operator+(const BasicString& left, const Char* right) { return Concat(left, ViewOf(right)); }
    friend BasicString operator+(const Char* left, const BasicString& right) { return Concat(ViewOf(left), right); }
    friend BasicString operator+(const BasicString& left, Char right) { return Concat(left, View(&right, 1)); }
    friend BasicString operator+(const BasicString& left, ForeignView right) { return left + BasicString(right); }

private:
    static constexpr Char kEmpty[1] = {};

    template <class C>
    static std::basic_string_view<C> ViewOf(const C* text) noexcept
    {
        return text ? std::basic_string_view<C>(text) : std::basic_string_view<C>();
    }
    template <class C>
    static std::basic_string_view<C> ViewOf(const C* text, uint32_t count) noexcept
    {
        return {text, text ? count : 0};
    }
    static BasicString<Encoding::Utf16> Decode(std::string_view bytes, Encoding encoding);

    bool Holds(const Char* text) const noexcept;
    void SetCapacity(uint32_t capacity);
    bool TrySetCapacity(uint32_t capacity) noexcept;
    void SetLength(uint32_t length) noexcept;
    void Fit(uint32_t length);
    Char* Extend(size_t count);

    Char* begin_ = nullptr;
    Char* end_ = nullptr;
    Char* capacityEnd_ = nullptr;
};

using StringBase = BasicString<Encoding::Utf16>;
using NarrowStringBase = BasicString<Encoding::Ansi>;
using AsciiStringBase = BasicString<Encoding::Ascii>;
using Utf8StringBase = BasicString<Encoding::Utf8>;

/// What a function takes when it only reads a wide text. Views compare ordinally.
using WideView = std::u16string_view;

extern template class BasicString<Encoding::Utf16>;
extern template class BasicString<Encoding::Ansi>;
extern template class BasicString<Encoding::Ascii>;
extern template class BasicString<Encoding::Utf8>;

static_assert(sizeof(StringBase) == 24, "hosts allocate string values in this layout");

} // namespace ov::qkt

namespace ov {
using qkt::NarrowStringBase;
using qkt::StringBase;
using qkt::WideView;
} // namespace ov
