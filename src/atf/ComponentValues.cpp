/*
 * Copies raw numbers from a component file into a value list of an instance. `ReadComponentValues`
 * bounds the count by what the file and the list can hold, `Offsets` yields the place of each
 * value, `Window` fetches it, and `Append` stores the values in batches. The arithmetic relies on
 * a component that has passed `IsSupported`.
 */
#include "atf/ComponentValues.h"

#include "instances/Instance.h"

#include <algorithm>
#include <cstring>

namespace Kestrix::atf {
namespace {

using ov::platform::File;

constexpr int64_t kMaxPosition = std::numeric_limits<int32_t>::max();
constexpr size_t kWindowSize = size_t{64} << 10;
constexpr int64_t kValuesPerWrite = 8192;

/// Reads single values through a window that moves over the file.
class Window {
public:
    explicit Window(const File& file) : file_(file) {}

    /// False at the end of the file.
    template <class T>
    bool Read(uint64_t offset, T& value)
    {
        // A value that is not wholly inside the window moves it to start at that value. With 65536
        // bytes loaded from 0, a double at 65532 would end at 65540, so the window is read again
        // from 65532. Offsets may also go backwards.
        if (offset < start_ || offset - start_ + sizeof(T) > length_) {
            start_ = offset;
            length_ = file_.ReadAt(offset, bytes_.data(), bytes_.size());
            if (length_ < sizeof(T))
                return false;
        }
        // The value may lie at any byte of the window, so it is copied rather than read through a
        // pointer that might be misaligned.
        std::memcpy(&value, bytes_.data() + (offset - start_), sizeof(T));
        return true;
    }

private:
    const File& file_;
    std::vector<std::byte> bytes_ = std::vector<std::byte>(kWindowSize);
    uint64_t start_ = 0;
    size_t length_ = 0;
};

/// Walks the offsets of a component's values.
class Offsets {
public:
    Offsets(const Component& component, int64_t fileSize)
        : component_(component), fileSize_(fileSize), block_(component.initialOffset)
    {}

    /// The size of the file for any offset beyond it.
    int64_t Next()
    {
        // With `initialOffset` 100, `blockSize` 20 and the offsets 0 and 8, successive calls give
        // 100, 108, 120 and 128.
        const int64_t offset = Add(block_, component_.offsets[index_]);
        if (++index_ == component_.valuesPerBlock) {
            index_ = 0;
            block_ = Add(block_, component_.blockSize);
        }
        return offset;
    }

private:
    // Limiting the distance before adding keeps the sum from overflowing. In a file of 1000 bytes,
    // 990 plus 50 gives 1000, where a read finds nothing. This needs an offset within the file and
    // a distance that is not negative.
    int64_t Add(int64_t offset, int64_t distance) const { return offset + std::min(distance, fileSize_ - offset); }

    const Component& component_;
    int64_t fileSize_;
    int64_t block_;
    int64_t index_ = 0;
};

template <class T>
bool Append(const File& file, Offsets offsets, int64_t count, ValueCursor& cursor)
{
    Window window(file);
    std::vector<T> values(std::min(count, kValuesPerWrite));
    while (count > 0) {
        const int64_t wanted = std::min(count, kValuesPerWrite);
        int32_t read = 0;
        // The count is tested first, so that the end of a batch does not use up an offset that the
        // next batch needs.
        while (read < wanted && window.Read(offsets.Next(), values[read]))
            ++read;
        // A short batch is stored before false is answered, so the cursor ends at the last value
        // that was read.
        if (Failed(cursor.instance->SetValuesAt(cursor.attribute, cursor.position + 1, read, values.data(),
                                                kDataTypeOf<T>)))
            return false;
        cursor.position += read;
        count -= read;
        if (read < wanted)
            return false;
    }
    return true;
}

} // namespace

bool Component::IsSupported() const
{
    // The length of `offsets` is checked before the range up to `valuesPerBlock` is walked, and a
    // positive `blockSize` allows the later division.
    return type != DataTypeCode::Unknown && count >= 0 && initialOffset >= 0 && blockSize > 0 && valuesPerBlock > 0 &&
           valuesPerBlock <= std::ssize(offsets) &&
           std::all_of(offsets.begin(), offsets.begin() + valuesPerBlock, [](int64_t offset) { return offset >= 0; });
}

bool ReadComponentValues(const File& file, const Component& component, ValueCursor& cursor)
{
    const auto fileSize = static_cast<int64_t>(file.Size());
    if (component.initialOffset > fileSize)
        return false;
    const int64_t length = fileSize - component.initialOffset;
    // The cap on blocks keeps the next product within 64 bits.
    const int64_t blocks = std::min(length / component.blockSize, kMaxPosition + 1);
    const int64_t inWholeBlocks = blocks * component.valuesPerBlock;
    const int64_t wanted = component.count > 0 ? component.count : inWholeBlocks;
    // Values that overlap could otherwise fill any amount of memory from a small file.
    const int64_t room = length / DataTypeElementSize(component.type);
    // One block more than the whole ones is allowed, as a cut-off last block may still hold
    // values. With 50 bytes, blocks of 20 and two values in each, at most 4 + 2 values are tried.
    const int64_t count =
        std::min({wanted, inWholeBlocks + component.valuesPerBlock, room, kMaxPosition - cursor.position});

    cursor.instance->ReserveAt(cursor.attribute, cursor.position + static_cast<int32_t>(count));
    const auto append = [&]<class T>(std::type_identity<T>) {
        return Append<T>(file, Offsets(component, fileSize), count, cursor);
    };
    // A count that had to be lowered answers false even if each value tried was read.
    return VisitNumberType(component.type, append) && count == wanted;
}

} // namespace Kestrix::atf
