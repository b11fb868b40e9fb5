#pragma once

#include "qkt/ByteOrder.h"

#include <memory>

namespace ov::qkt {

/// A growable byte buffer whose copies share their storage until one of them changes.
///
/// Copies may be made and dropped on different threads. Bytes handed in may lie inside the buffer itself. A length
/// beyond 32 bits throws `OutOfRange`; an operation that throws changes neither the bytes nor a cursor.
class AutoBuffer {
public:
    AutoBuffer() noexcept = default;
    AutoBuffer(const void* bytes, uint32_t count) { Append(bytes, count); }
    explicit AutoBuffer(ByteView bytes);
    static AutoBuffer WithCapacity(uint32_t capacity);
    AutoBuffer& operator=(ByteView bytes) { return *this = AutoBuffer(bytes); }

    /// Null while there is no storage.
    const uint8_t* Data() const noexcept;
    /// Ends the sharing, so that the bytes can be filled in place.
    uint8_t* MutableData();
    uint32_t Length() const noexcept;
    uint32_t Capacity() const noexcept;
    ByteView View() const noexcept { return {Data(), Length()}; }

    // These grow the storage by a tenth more than is needed, and by 128 bytes at least.
    void Append(const void* bytes, uint32_t count);
    void AppendReversed(const void* bytes, uint32_t count);
    /// Leaves the length alone: bytes beyond it count once `Extend` reaches them.
    void WriteAt(uint32_t offset, const void* bytes, uint32_t count);

    /// Adds `count` bytes without initialising them.
    void Extend(uint32_t count);
    /// Drops the last `count` bytes; more than there are throws `OutOfRange`.
    void Truncate(uint32_t count);
    void Reserve(uint32_t capacity);
    /// Keeps storage that is not shared.
    void Clear() noexcept;

    // The serial form is a little-endian 32-bit length and the bytes. Too little room throws `BufferOverflow` in
    // writing and `DeserializationError` in reading. In a ring, the cursor wraps from `end` to `begin`.
    uint32_t SerializedSize() const;
    void SerializeTo(uint8_t*& cursor, const uint8_t* limit) const;
    void SerializeToRing(uint8_t* begin, const uint8_t* end, uint8_t*& cursor) const;
    void DeserializeFrom(const uint8_t*& cursor, const uint8_t* limit);
    void DeserializeFromRing(const uint8_t* begin, const uint8_t* end, const uint8_t*& cursor);

    bool operator==(const AutoBuffer& other) const noexcept { return CompareBytes(View(), other.View()) == 0; }
    auto operator<=>(const AutoBuffer& other) const noexcept { return CompareBytes(View(), other.View()) <=> 0; }

private:
    struct Block;

    bool IsShared() const noexcept { return block_.use_count() > 1; }
    bool Holds(const void* bytes) const noexcept;
    Block& Own(uint32_t capacity);
    void Replace(ByteView head, ByteView tail);

    std::shared_ptr<Block> block_;
};

} // namespace ov::qkt
