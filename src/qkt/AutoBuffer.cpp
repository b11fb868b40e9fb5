#include "qkt/AutoBuffer.h"

#include "qkt/LengthPrefixed.h"
#include "qkt/SafeInteger.h"
#include "qkt/TaskMemory.h"

#include <array>
#include <functional>

namespace ov::qkt {
namespace {

constexpr uint32_t kMinimumHeadroom = 128;

uint32_t GrownCapacity(uint32_t capacity, uint32_t needed) noexcept
{
    if (needed <= capacity)
        return capacity;
    uint32_t grown = needed;
    return SafeInteger::TryAdd(grown, std::max(kMinimumHeadroom, needed / 10)) ? grown : needed;
}

/// The next `count` bytes of a ring, as the piece before its end and the piece from its start; moves the cursor on.
template <class Byte>
std::array<std::span<Byte>, 2> TakeFromRing(Byte* begin, const uint8_t* end, Byte*& cursor, size_t count) noexcept
{
    const std::span head(cursor, std::min(count, static_cast<size_t>(end - cursor)));
    const std::span tail(begin, count - head.size());
    cursor += head.size();
    if (cursor == end)
        cursor = begin + tail.size();
    return {head, tail};
}

void WriteToRing(uint8_t* begin, const uint8_t* end, uint8_t*& cursor, ByteView bytes) noexcept
{
    const auto [head, tail] = TakeFromRing(begin, end, cursor, bytes.size());
    std::ranges::copy(bytes.first(head.size()), head.begin());
    std::ranges::copy(bytes.last(tail.size()), tail.begin());
}

} // namespace

struct AutoBuffer::Block {
    Block() = default;
    Block(const Block&) = delete;
    Block& operator=(const Block&) = delete;
    ~Block() { TaskMemFree(data); }

    uint8_t* data = nullptr;
    uint32_t capacity = 0;
    uint32_t length = 0;
};

AutoBuffer::AutoBuffer(ByteView bytes) : AutoBuffer(bytes.data(), NumericCast<uint32_t>(bytes.size())) {}

AutoBuffer AutoBuffer::WithCapacity(uint32_t capacity)
{
    AutoBuffer buffer;
    buffer.Reserve(capacity);
    return buffer;
}

const uint8_t* AutoBuffer::Data() const noexcept
{
    return block_ ? block_->data : nullptr;
}

uint8_t* AutoBuffer::MutableData()
{
    return block_ ? Own(0).data : nullptr;
}

uint32_t AutoBuffer::Length() const noexcept
{
    return block_ ? block_->length : 0;
}

uint32_t AutoBuffer::Capacity() const noexcept
{
    return block_ ? block_->capacity : 0;
}

bool AutoBuffer::Holds(const void* bytes) const noexcept
{
    const std::less<const void*> before;
    return !before(bytes, Data()) && before(bytes, Data() + Capacity());
}

/// Makes the block this buffer's alone, with at least that capacity.
AutoBuffer::Block& AutoBuffer::Own(uint32_t capacity)
{
    if (!block_ || IsShared()) {
        auto fresh = std::allocate_shared<Block>(TaskAllocator<Block>());
        fresh->capacity = std::max(capacity, Capacity());
        fresh->data = static_cast<uint8_t*>(TaskMemAlloc(fresh->capacity));
        fresh->length = Length();
        std::ranges::copy(View(), fresh->data);
        block_ = std::move(fresh);
    } else if (capacity > block_->capacity) {
        block_->data = static_cast<uint8_t*>(TaskMemRealloc(block_->data, capacity));
        block_->capacity = capacity;
    }
    return *block_;
}

void AutoBuffer::WriteAt(uint32_t offset, const void* bytes, uint32_t count)
{
    // Growing may move the block, so bytes of our own are found again by their offset.
    const auto* const source = static_cast<const uint8_t*>(bytes);
    const ptrdiff_t ownOffset = Holds(source) ? source - Data() : -1;
    uint8_t* const data = Own(GrownCapacity(Capacity(), SafeInteger::Add(offset, count))).data;
    if (count != 0)
        std::memmove(data + offset, ownOffset < 0 ? source : data + ownOffset, count);
}

void AutoBuffer::Append(const void* bytes, uint32_t count)
{
    if (count == 0)
        return;
    WriteAt(Length(), bytes, count);
    block_->length += count;
}

void AutoBuffer::AppendReversed(const void* bytes, uint32_t count)
{
    if (count == 0)
        return;
    Append(bytes, count);
    uint8_t* const end = block_->data + block_->length;
    std::reverse(end - count, end);
}

void AutoBuffer::Extend(uint32_t count)
{
    const uint32_t length = SafeInteger::Add(Length(), count);
    Own(length).length = length;
}

void AutoBuffer::Truncate(uint32_t count)
{
    const auto length = NumericCast<uint32_t>(int64_t{Length()} - count);
    Own(0).length = length;
}

void AutoBuffer::Reserve(uint32_t capacity)
{
    if (capacity > Capacity())
        Own(capacity);
}

void AutoBuffer::Clear() noexcept
{
    if (Length() == 0)
        return;
    if (IsShared())
        block_.reset();
    else
        block_->length = 0;
}

uint32_t AutoBuffer::SerializedSize() const
{
    return SafeInteger::Add(Length(), kLengthPrefixSize);
}

void AutoBuffer::SerializeTo(uint8_t*& cursor, const uint8_t* limit) const
{
    std::ranges::copy(View(), BeginRecord(cursor, limit, Length()).begin());
}

void AutoBuffer::SerializeToRing(uint8_t* begin, const uint8_t* end, uint8_t*& cursor) const
{
    if (end - begin < int64_t{kLengthPrefixSize} + Length())
        Throw(exception::BufferOverflow());
    uint8_t prefix[kLengthPrefixSize];
    StoreNumber(prefix, Length());
    WriteToRing(begin, end, cursor, prefix);
    WriteToRing(begin, end, cursor, View());
}

/// Makes the two pieces the whole content.
void AutoBuffer::Replace(ByteView head, ByteView tail)
{
    // Sharing the block while it is the source keeps it alive and unchanged.
    const AutoBuffer source = Holds(head.data()) || Holds(tail.data()) ? *this : AutoBuffer();
    const auto length = NumericCast<uint32_t>(head.size() + tail.size());
    if (length == 0)
        return Clear();
    Block& block = Own(length);
    std::ranges::copy(tail, std::ranges::copy(head, block.data).out);
    block.length = length;
}

void AutoBuffer::DeserializeFrom(const uint8_t*& cursor, const uint8_t* limit)
{
    const ByteView bytes = PeekRecord(cursor, limit);
    const uint8_t* const next = bytes.data() + bytes.size();
    Replace(bytes, {});
    cursor = next;
}

void AutoBuffer::DeserializeFromRing(const uint8_t* begin, const uint8_t* end, const uint8_t*& cursor)
{
    const int64_t room = end - begin - kLengthPrefixSize;
    if (room < 0)
        Throw(exception::DeserializationError());
    const uint8_t* next = cursor;
    uint8_t prefix[kLengthPrefixSize];
    for (uint8_t& byte : prefix) {
        const auto [head, tail] = TakeFromRing(begin, end, next, 1);
        byte = head.empty() ? tail.front() : head.front();
    }
    const auto length = LoadNumber<uint32_t>(prefix);
    if (length > room)
        Throw(exception::DeserializationError());
    const auto [head, tail] = TakeFromRing(begin, end, next, length);
    Replace(head, tail);
    cursor = next;
}

} // namespace ov::qkt
