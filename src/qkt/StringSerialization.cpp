#include "qkt/StringSerialization.h"

#include "qkt/Exception.h"
#include "qkt/LengthPrefixed.h"
#include "qkt/Utf8.h"

namespace ov::qkt {
namespace {

template <Encoding E>
constexpr bool kStoresNul = E == Encoding::Ansi || E == Encoding::Ascii;

template <Encoding E>
size_t RecordLength(const BasicString<E>& text, size_t limit = SIZE_MAX) noexcept
{
    if constexpr (E == Encoding::Utf16)
        return WideToUtf8::Measure(text, limit);
    else
        return std::min(size_t{text.size()} + kStoresNul<E>, limit);
}

} // namespace

template <Encoding E>
uint32_t SerializedSize(const BasicString<E>& text) noexcept
{
    return kLengthPrefixSize + static_cast<uint32_t>(RecordLength(text, UINT32_MAX - kLengthPrefixSize));
}

template <Encoding E>
void Serialize(const BasicString<E>& text, uint8_t*& cursor, const uint8_t* limit)
{
    const std::span room = BeginRecord(cursor, limit, RecordLength(text));
    char* const bytes = reinterpret_cast<char*>(room.data());
    if constexpr (E == Encoding::Utf16)
        WideToUtf8::EncodeAll(text, bytes, bytes + room.size());
    else
        std::copy_n(text.c_str(), room.size(), bytes);
}

template <Encoding E>
void Deserialize(BasicString<E>& text, const uint8_t*& cursor, const uint8_t* limit)
{
    const ByteView record = PeekRecord(cursor, limit);
    const std::string_view bytes(reinterpret_cast<const char*>(record.data()), record.size());
    if (kStoresNul<E> && !bytes.ends_with('\0'))
        Throw(exception::DeserializationError());
    if constexpr (E == Encoding::Utf16)
        text.Assign(WideView(Utf8ToWide::Convert(bytes)));
    else
        text.Assign(bytes.substr(0, bytes.size() - kStoresNul<E>));
    cursor = record.data() + record.size();
}

template uint32_t SerializedSize(const StringBase&) noexcept;
template void Serialize(const StringBase&, uint8_t*&, const uint8_t*);
template void Deserialize(StringBase&, const uint8_t*&, const uint8_t*);

template uint32_t SerializedSize(const NarrowStringBase&) noexcept;
template void Serialize(const NarrowStringBase&, uint8_t*&, const uint8_t*);
template void Deserialize(NarrowStringBase&, const uint8_t*&, const uint8_t*);

template uint32_t SerializedSize(const AsciiStringBase&) noexcept;
template void Serialize(const AsciiStringBase&, uint8_t*&, const uint8_t*);
template void Deserialize(AsciiStringBase&, const uint8_t*&, const uint8_t*);

template uint32_t SerializedSize(const Utf8StringBase&) noexcept;
template void Serialize(const Utf8StringBase&, uint8_t*&, const uint8_t*);
template void Deserialize(Utf8StringBase&, const uint8_t*&, const uint8_t*);

} // namespace ov::qkt
