#include "qkt/AutoBuffer.h"
#include "qkt/Exception.h"
#include "qkt/StringSerialization.h"

#include <gmock/gmock.h>

namespace ov::qkt {
namespace {

using Bytes = std::vector<uint8_t>;

std::string TextOf(const AutoBuffer& buffer)
{
    return {buffer.View().begin(), buffer.View().end()};
}

TEST(AutoBuffer, GrowsByATenthAndAtLeast128Bytes)
{
    AutoBuffer buffer("a", 1);
    EXPECT_EQ(buffer.Capacity(), 129U);
    buffer.Append(Bytes(1999).data(), 1999);
    EXPECT_EQ(buffer.Capacity(), 2200U);
    buffer.Extend(300);
    EXPECT_EQ(buffer.Capacity(), 2300U);
    EXPECT_THROW(buffer.WriteAt(UINT32_MAX, "ab", 2), exception::OutOfRange);
    EXPECT_THROW(buffer.Truncate(2301), exception::OutOfRange);
    buffer.Clear();
    EXPECT_EQ(buffer.Capacity(), 2300U);
}

TEST(AutoBuffer, CopiesShareUntilOneChanges)
{
    const AutoBuffer original("abc", 3);
    AutoBuffer reversed = original, written = original, cut = original, cleared = original;
    EXPECT_EQ(reversed.Data(), original.Data());
    reversed.AppendReversed("de", 2);
    written.WriteAt(2, "XY", 2);
    written.Extend(1);
    cut.Truncate(1);
    cleared.Clear();
    EXPECT_EQ(TextOf(original), "abc");
    EXPECT_EQ(TextOf(reversed), "abced");
    EXPECT_EQ(TextOf(written), "abXY");
    EXPECT_EQ(cleared.Data(), nullptr);
    EXPECT_TRUE(cleared < cut && cut < original && written < original);
}

TEST(AutoBuffer, TakesItsOwnBytes)
{
    AutoBuffer buffer = AutoBuffer::WithCapacity(7);
    buffer.Append("\3\0\0\0abc", 7);
    buffer.Append(buffer.Data() + 4, 3);
    EXPECT_EQ(TextOf(buffer).substr(4), "abcabc");
    const uint8_t* cursor = buffer.Data();
    buffer.DeserializeFrom(cursor, cursor + buffer.Length());
    buffer = buffer.View().subspan(1);
    EXPECT_EQ(TextOf(buffer), "bc");
}

TEST(AutoBuffer, WrapsAroundARingFromEveryPosition)
{
    const AutoBuffer buffer("ABC", 3);
    const Bytes flat{3, 0, 0, 0, 'A', 'B', 'C', 0xEE};
    for (size_t start = 0; start < flat.size(); ++start) {
        Bytes ring(flat.size(), 0xEE);
        uint8_t* const begin = ring.data();
        uint8_t* writer = begin + start;
        const uint8_t* reader = writer;
        buffer.SerializeToRing(begin, begin + ring.size(), writer);
        AutoBuffer read("old text", 8);
        read.DeserializeFromRing(begin, begin + ring.size(), reader);
        EXPECT_EQ(TextOf(read), "ABC");
        EXPECT_EQ(writer, begin + (start + 7) % ring.size());
        EXPECT_EQ(reader, writer);
        std::rotate(begin, begin + start, begin + ring.size());
        EXPECT_EQ(ring, flat);
    }
}

TEST(AutoBuffer, RefusesRecordsThatDoNotFit)
{
    AutoBuffer buffer("ABC", 3);
    for (Bytes bytes : {Bytes{1, 0, 0}, Bytes{3, 0, 0, 0, 'A', 'B'}, Bytes{0xFD, 0xFF, 0xFF, 0xFF, 'A'}}) {
        uint8_t* const begin = bytes.data();
        uint8_t* const end = begin + bytes.size();
        const uint8_t* reader = begin;
        uint8_t* writer = begin;
        EXPECT_THROW(buffer.DeserializeFrom(reader, end), exception::DeserializationError);
        EXPECT_THROW(buffer.DeserializeFromRing(begin, end, reader), exception::DeserializationError);
        EXPECT_THROW(buffer.SerializeTo(writer, end), exception::BufferOverflow);
        EXPECT_THROW(buffer.SerializeToRing(begin, end, writer), exception::BufferOverflow);
        EXPECT_TRUE(reader == begin && writer == begin);
        EXPECT_EQ(TextOf(buffer), "ABC");
    }
}

template <class String>
void ExpectRecord(const String& text, const Bytes& record)
{
    Bytes bytes(SerializedSize(text));
    uint8_t* writer = bytes.data();
    uint8_t* const end = writer + bytes.size();
    EXPECT_THROW(Serialize(text, writer, end - 1), exception::BufferOverflow);
    Serialize(text, writer, end);
    EXPECT_EQ(bytes, record);

    String read(u"old text");
    const uint8_t* reader = bytes.data();
    EXPECT_THROW(Deserialize(read, reader, end - 1), exception::DeserializationError);
    Deserialize(read, reader, end);
    EXPECT_EQ(read.view(), text.view());
    EXPECT_TRUE(reader == end && writer == end);
}

TEST(StringSerialization, EachEncodingHasItsRecord)
{
    ExpectRecord(StringBase(u"aé"), {3, 0, 0, 0, 'a', 0xC3, 0xA9});
    ExpectRecord(StringBase(), {0, 0, 0, 0});
    ExpectRecord(NarrowStringBase(u"aé"), {3, 0, 0, 0, 'a', 0xE9, 0});
    ExpectRecord(AsciiStringBase(), {1, 0, 0, 0, 0});
    ExpectRecord(Utf8StringBase(u"é"), {2, 0, 0, 0, 0xC3, 0xA9});
}

TEST(StringSerialization, ANarrowRecordNeedsItsNul)
{
    for (const Bytes& record : {Bytes{0, 0, 0, 0}, Bytes{1, 0, 0, 0, 'a'}}) {
        NarrowStringBase text;
        const uint8_t* cursor = record.data();
        EXPECT_THROW(Deserialize(text, cursor, cursor + record.size()), exception::DeserializationError);
        EXPECT_EQ(cursor, record.data());
    }
}

} // namespace
} // namespace ov::qkt
