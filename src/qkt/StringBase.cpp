#include "qkt/StringBase.h"

#include "platform/CodePage.h"
#include "qkt/SafeInteger.h"
#include "qkt/TaskMemory.h"
#include "qkt/TextCompare.h"
#include "qkt/Utf8.h"

#include <algorithm>
#include <functional>

namespace ov::qkt {
namespace {

uint32_t LengthOf(size_t size)
{
    return NumericCast<uint32_t>(size);
}

template <class View>
View Part(View text, uint32_t pos, uint32_t count)
{
    if (pos > text.size())
        Throw(exception::OutOfRange2("String offset out of range"));
    return text.substr(pos, count);
}

/// Answers the end of the copy. A block copy: element by element costs ten times as much on long texts.
template <class View>
auto CopyInto(View text, typename View::value_type* destination) noexcept
{
    View::traits_type::copy(destination, text.data(), text.size());
    return destination + text.size();
}

template <class View>
View UpToNul(View text) noexcept
{
    return text.substr(0, text.find(typename View::value_type{}));
}

void CheckResultLength(uint64_t length)
{
    if (length >= StringBase::npos)
        Throw(exception::BoundExceeded2("Resulting string too large"));
}

template <class Char>
uint64_t BlockSize(uint64_t capacity) noexcept
{
    return (capacity + 1) * sizeof(Char);
}

template <Encoding E, class View>
size_t ConvertedLength(View text) noexcept
{
    if constexpr (E == Encoding::Utf8)
        return WideToUtf8::Measure(text);
    else
        return text.size();
}

/// Converts text of the other character width into the elements of a string of encoding `E`.
template <Encoding E, class View, class Char>
void Convert(View text, Char* first, [[maybe_unused]] Char* last)
{
    if constexpr (E == Encoding::Utf16)
        platform::WidenAnsi(text, first);
    else if constexpr (E == Encoding::Ansi)
        platform::NarrowAnsi(text, first);
    else if constexpr (E == Encoding::Ascii)
        platform::NarrowAscii(text, first);
    else if (!text.empty())
        WideToUtf8::EncodeAll(text, first, last);
}

template <Encoding E, class View>
int CompareWithCase(View a, View b)
{
    if constexpr (E == Encoding::Utf8)
        return CompareUtf8(a, b);
    else
        return std::clamp(a.compare(b), -1, 1);
}

template <Encoding E, class View>
int CompareIgnoringCase(View a, View b)
{
    if constexpr (E == Encoding::Utf8)
        return CompareUtf8NoCase(a, b);
    else
        return CompareNoCase(a, b);
}

} // namespace

template <Encoding E>
bool BasicString<E>::Holds(const Char* text) const noexcept
{
    return std::less_equal<>()(begin_, text) && std::less<>()(text, end_);
}

/// The text must fit into the new capacity.
template <Encoding E>
bool BasicString<E>::TrySetCapacity(uint32_t capacity) noexcept
{
    if (capacity == 0) {
        BasicString().swap(*this);
        return true;
    }
    const uint32_t length = size();
    auto* const block = static_cast<Char*>(TaskMemTryRealloc(begin_, BlockSize<Char>(capacity)));
    if (!block)
        return false;
    begin_ = block;
    capacityEnd_ = block + capacity;
    SetLength(length);
    return true;
}

template <Encoding E>
void BasicString<E>::SetCapacity(uint32_t capacity)
{
    if (!std::in_range<uint32_t>(BlockSize<Char>(capacity)))
        Throw(exception::OutOfRange());
    if (!TrySetCapacity(capacity))
        throw std::bad_alloc();
}

template <Encoding E>
void BasicString<E>::SetLength(uint32_t length) noexcept
{
    end_ = begin_ + length;
    if (end_)
        *end_ = Char{};
}

/// Sets the length, and gives the block that exact size unless the text fills at least half of it.
template <Encoding E>
void BasicString<E>::Fit(uint32_t length)
{
    Reserve(length);
    SetLength(length);
    // A block that cannot shrink is only larger than it need be.
    if (2 * uint64_t{length} < capacity())
        TrySetCapacity(length);
}

/// Lengthens the text by `count` elements for the caller to fill, and answers the first of them.
template <Encoding E>
auto BasicString<E>::Extend(size_t count) -> Char*
{
    const uint32_t start = size();
    const uint32_t needed = LengthOf(start + count);
    if (needed > capacity()) {
        const bool canDouble = std::in_range<uint32_t>(BlockSize<Char>(2 * uint64_t{needed}));
        if (!canDouble || !TrySetCapacity(2 * needed))
            SetCapacity(needed);
    }
    SetLength(needed);
    return begin_ + start;
}

template <Encoding E>
void BasicString<E>::Reserve(uint32_t capacity)
{
    if (capacity > this->capacity())
        SetCapacity(capacity);
}

template <Encoding E>
BasicString<E>::BasicString(View text)
{
    Fit(LengthOf(text.size()));
    CopyInto(text, begin_);
}

template <Encoding E>
BasicString<E>::BasicString(uint32_t count, Char fill)
{
    Fit(count);
    std::fill(begin_, end_, fill);
}

template <Encoding E>
BasicString<E>::BasicString(const BasicString& other, uint32_t pos, uint32_t count)
    : BasicString(Part(other.view(), pos, count))
{}

template <Encoding E>
BasicString<E>::BasicString(ForeignView text) : BasicString()
{
    Fit(LengthOf(ConvertedLength<E>(text)));
    Convert<E>(text, begin_, end_);
}

template <Encoding E>
BasicString<E>::~BasicString()
{
    TaskMemFree(begin_);
}

template <Encoding E>
StringBase BasicString<E>::Decode(std::string_view bytes, Encoding encoding)
{
    if (encoding == Encoding::Utf8)
        return WideView(Utf8ToWide::Convert(bytes));
    StringBase text(bytes);
    if (encoding == Encoding::Ascii)
        platform::WidenAscii(bytes, text.begin());
    return text;
}

template <Encoding E>
auto BasicString<E>::Assign(View text) -> BasicString&
{
    if (text.data() == begin_)
        return *this;
    if (Holds(text.data()))
        return Assign(BasicString(text).view());
    Fit(LengthOf(text.size()));
    CopyInto(text, begin_);
    return *this;
}

template <Encoding E>
auto BasicString<E>::Append(View text) -> BasicString&
{
    const ptrdiff_t ownOffset = Holds(text.data()) ? text.data() - begin_ : -1;
    Char* const room = Extend(text.size());
    CopyInto(View(ownOffset < 0 ? text.data() : begin_ + ownOffset, text.size()), room);
    return *this;
}

template <Encoding E>
auto BasicString<E>::Append(uint32_t count, Char fill) -> BasicString&
{
    std::fill_n(Extend(count), count, fill);
    return *this;
}

template <Encoding E>
auto BasicString<E>::Append(View text, uint32_t pos, uint32_t count) -> BasicString&
{
    return Append(Part(text, pos, count));
}

template <Encoding E>
auto BasicString<E>::Append(ForeignView text) -> BasicString&
{
    Char* const room = Extend(ConvertedLength<E>(text));
    Convert<E>(text, room, end_);
    return *this;
}

template <Encoding E>
auto BasicString<E>::Append(ForeignView text, uint32_t pos, uint32_t count) -> BasicString&
{
    return Append(Part(text, pos, count));
}

template <Encoding E>
auto BasicString<E>::Concat(View left, View right) -> BasicString
{
    BasicString result;
    result.Fit(LengthOf(left.size() + right.size()));
    CopyInto(right, CopyInto(left, result.begin_));
    return result;
}

template <Encoding E>
auto BasicString<E>::Erase(uint32_t pos, uint32_t count, bool shrink) -> BasicString&
{
    count = LengthOf(Part(view(), pos, count).size());
    View::traits_type::move(begin_ + pos, begin_ + pos + count, size() - pos - count);
    shrink ? Fit(size() - count) : SetLength(size() - count);
    return *this;
}

template <Encoding E>
auto BasicString<E>::erase(Char* first, Char* last, bool shrink) -> Char*
{
    const auto pos = NumericCast<uint32_t>(first - begin_);
    Erase(pos, NumericCast<uint32_t>(last - first), shrink);
    return begin_ + pos;
}

template <Encoding E>
auto BasicString<E>::Replace(uint32_t pos, uint32_t count, View source, uint32_t sourcePos, uint32_t sourceCount)
    -> BasicString&
{
    count = LengthOf(Part(view(), pos, count).size());
    source = Part(source, sourcePos, sourceCount);
    if (Holds(source.data()))
        return Replace(pos, count, BasicString(source));

    const size_t length = size() - count + source.size();
    CheckResultLength(length);
    Reserve(LengthOf(length));
    View::traits_type::move(begin_ + pos + source.size(), begin_ + pos + count, size() - pos - count);
    CopyInto(source, begin_ + pos);
    if (length != size())
        Fit(LengthOf(length));
    return *this;
}

template <Encoding E>
auto BasicString<E>::ReplaceAll(View pattern, View replacement) -> BasicString&
{
    View rest = view();
    size_t match = pattern.empty() ? View::npos : rest.find(pattern);
    if (match == View::npos)
        return *this;

    BasicString result;
    for (; match != View::npos; match = rest.find(pattern)) {
        CheckResultLength(result.size() + rest.size() - pattern.size() + replacement.size());
        result.Append(rest.substr(0, match)).Append(replacement);
        rest.remove_prefix(match + pattern.size());
    }
    return Assign(result.Append(rest).view());
}

template <Encoding E>
void BasicString<E>::Resize(uint32_t length, Char fill, bool shrink)
{
    if (length < size())
        Erase(length, npos, shrink);
    else
        Append(length - size(), fill);
}

template <Encoding E>
auto BasicString<E>::Substr(uint32_t pos, uint32_t count) const -> BasicString
{
    const uint32_t last = count == npos ? npos : SafeInteger::Add(pos, count);
    return Part(view().substr(0, last), pos, npos);
}

template <Encoding E>
uint32_t BasicString<E>::Copy(Char* destination, uint32_t count, uint32_t pos) const
{
    const View part = Part(view(), pos, count);
    CopyInto(part, destination);
    return LengthOf(part.size());
}

template <Encoding E>
int BasicString<E>::Compare(View other) const
{
    return CompareWithCase<E>(view(), other);
}

template <Encoding E>
int BasicString<E>::Compare(const Char* other) const
{
    return CompareWithCase<E>(UpToNul(view()), ViewOf(other));
}

template <Encoding E>
int BasicString<E>::CompareNoCase(View other) const
{
    return CompareIgnoringCase<E>(view(), other);
}

template <Encoding E>
int BasicString<E>::CompareNoCase(const Char* other) const
{
    return CompareIgnoringCase<E>(UpToNul(view()), ViewOf(other));
}

template <Encoding E>
int BasicString<E>::CompareNoCase(uint32_t pos, uint32_t count, const Char* text, uint32_t textCount) const
{
    return CompareIgnoringCase<E>(Part(view(), pos, count), textCount == npos ? ViewOf(text) : ViewOf(text, textCount));
}

template class BasicString<Encoding::Utf16>;
template class BasicString<Encoding::Ansi>;
template class BasicString<Encoding::Ascii>;
template class BasicString<Encoding::Utf8>;

} // namespace ov::qkt
