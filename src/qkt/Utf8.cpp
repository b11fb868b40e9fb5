/*
 * Converts between UTF-8 bytes and UTF-16 units, and compares UTF-8 strings through the same
 * decoder. Decoding rests on `Next`, which checks one sequence and takes it off the caller's view;
 * measuring, filling and comparing loop over it. Writing UTF-8 rests likewise on `EncodeOne`. Each
 * `Convert` walks its source twice, first to measure and then to fill a string of that size.
 * Progress lives only in the view passed by reference, so a caller whose buffer was full can go on
 * with what is left.
 */
#include "qkt/Utf8.h"

#include "qkt/SafeInteger.h"
#include "qkt/TextCompare.h"

#include <bit>

namespace ov::qkt {
namespace {

constexpr int kMaxSequence = 3;
constexpr int kPayloadBits = 6;
constexpr unsigned kPayloadMask = 0x3F;
constexpr unsigned kContinuation = 0x80;
/// The mark in the lead byte, by the length of the sequence.
constexpr unsigned kLeadMark[kMaxSequence + 1] = {0, 0x00, 0xC0, 0xE0};

// Both directions use these limits: the encoder to choose a length, the decoder to refuse a form
// longer than needed. 0x7F takes one byte, 0x7FF two and 0x800 three.
constexpr int SequenceLength(unsigned unit) noexcept
{
    return unit < 0x80 ? 1 : unit < 0x800 ? 2 : 3;
}

template <class Char>
void CheckDestination(const Char* first, const Char* last)
{
    if (!first || last < first)
        Throw(exception::InvalidArgument());
}

template <class Compare>
int CompareCharacters(std::string_view a, std::string_view b, Compare compare)
{
    while (!a.empty() && !b.empty()) {
        if (const int order = compare(Utf8ToWide::Next(a), Utf8ToWide::Next(b)))
            return order;
    }
    // When the shared characters are equal, the longer string is the greater: "ab" against "a"
    // leaves `a` non-empty and gives 1 - 0 = 1.
    return b.empty() - a.empty();
}

} // namespace

char16_t Utf8ToWide::Next(std::string_view& source)
{
    if (source.empty())
        return 0;
    const auto lead = static_cast<unsigned char>(source.front());
    // The number of leading one bits is the length: 0xE2 is 1110 0010, hence 3.
    const int length = lead < kContinuation ? 1 : std::countl_one(lead);
    // Has to precede the lookup in `kLeadMark`, which ends at length 3, and the loop, which counts
    // on the bytes being there.
    if (length > kMaxSequence || std::cmp_greater(length, source.size()))
        Throw(exception::InvalidSequence());

    // For the bytes E2 82 AC the lead leaves 0x2, the second byte makes it 0x82 and the third
    // 0x20AC.
    unsigned unit = lead & ~kLeadMark[length];
    for (const unsigned char byte : source.substr(1, length - 1)) {
        if ((byte & ~kPayloadMask) != kContinuation)
            Throw(exception::InvalidSequence());
        unit = unit << kPayloadBits | (byte & kPayloadMask);
    }
    // This refuses overlong forms, and a continuation byte in the lead.
    if (SequenceLength(unit) != length)
        Throw(exception::InvalidSequence());
    // The view moves only now, so a sequence that throws is still at its front.
    source.remove_prefix(length);
    return static_cast<char16_t>(unit);
}

size_t Utf8ToWide::Measure(std::string_view source)
{
    size_t units = 0;
    for (; !source.empty(); ++units)
        Next(source);
    return units;
}

uint32_t Utf8ToWide::DecodeInto(std::string_view& source, char16_t* first, char16_t* last)
{
    CheckDestination(first, last);
    char16_t* out = first;
    while (!source.empty() && out != last)
        *out++ = Next(source);
    return NumericCast<uint32_t>(out - first);
}

uint32_t Utf8ToWide::DecodeAll(std::string_view source, char16_t* first, char16_t* last)
{
    const uint32_t written = DecodeInto(source, first, last);
    if (!source.empty())
        Throw(exception::BufferOverflow());
    return written;
}

std::u16string Utf8ToWide::Convert(std::string_view source)
{
    std::u16string text(Measure(source), {});
    // An empty source works too: `data()` of an empty string is not null, as `CheckDestination`
    // demands.
    DecodeAll(source, text.data(), text.data() + text.size());
    return text;
}

int WideToUtf8::EncodeOne(char16_t unit, char* first, const char* last) noexcept
{
    const int length = SequenceLength(unit);
    // Tested before the first byte is written, so a unit that does not fit leaves the buffer as it
    // was.
    if (last - first < length)
        return kNoRoom;
    // Filled from the back, since the low six bits belong in the last byte: 0x20AC gives AC, then
    // 82, and the 0x2 that remains joins the mark to make E2.
    for (int i = length - 1; i > 0; --i, unit >>= kPayloadBits)
        first[i] = static_cast<char>(kContinuation | (unit & kPayloadMask));
    first[0] = static_cast<char>(kLeadMark[length] | unit);
    return length;
}

size_t WideToUtf8::Measure(std::u16string_view source, size_t limit) noexcept
{
    size_t total = 0;
    for (const char16_t unit : source) {
        const size_t length = SequenceLength(unit);
        // `total` never exceeds `limit`, so the subtraction cannot wrap. With a limit of 4, a unit
        // of three bytes and one of two measure 3, because only 1 byte is left for the second.
        if (length > limit - total)
            break;
        total += length;
    }
    return total;
}

uint32_t WideToUtf8::EncodeInto(std::u16string_view& source, char* first, char* last)
{
    CheckDestination(first, last);
    char* out = first;
    for (; !source.empty(); source.remove_prefix(1)) {
        const int written = EncodeOne(source.front(), out, last);
        if (written == kNoRoom)
            break;
        out += written;
    }
    return NumericCast<uint32_t>(out - first);
}

uint32_t WideToUtf8::EncodeAll(std::u16string_view source, char* first, char* last)
{
    const uint32_t written = EncodeInto(source, first, last);
    if (!source.empty())
        Throw(exception::BufferOverflow());
    return written;
}

std::string WideToUtf8::Convert(std::u16string_view source)
{
    std::string bytes(Measure(source), {});
    EncodeAll(source, bytes.data(), bytes.data() + bytes.size());
    return bytes;
}

int CompareUtf8(std::string_view a, std::string_view b)
{
    return CompareCharacters(a, b, CompareChar);
}

int CompareUtf8NoCase(std::string_view a, std::string_view b)
{
    return CompareCharacters(
        a, b, [](char16_t left, char16_t right) { return CompareNoCase(WideView(&left, 1), WideView(&right, 1)); });
}

} // namespace ov::qkt
