/*
 * Reads, writes and resizes one channel of a component file. The channel keeps the descriptor and
 * checks the request, while the `FileImp` finds room, moves bytes and reports a new position back
 * through `place`. Changing calls first pass `requireChangeable`, so only contiguous channels of
 * fixed size in a writable file get through. Reading also handles blocks and reverses big-endian
 * values.
 */
#include "util/binaryfiles/ChannelImp.h"

#include "util/binaryfiles/FileImp.h"
#include "util/binaryfiles/Layout.h"

namespace ov::util::file::bin {

ChannelImp::ChannelImp(FileImp& file, size_t slot, const ChannelDescriptor& descriptor)
    : descriptor_(normalized(descriptor)), file_(&file), slot_(slot)
{
    // Resolved once here, so `read` only has to test for `BigEndian`.
    if (descriptor_.byteOrder == ByteOrder::FileDefault)
        descriptor_.byteOrder = file.defaultByteOrder();
}

void ChannelImp::setCount(uint64_t newCount)
{
    requireChangeable();
    requireNotDeleted();
    if (newCount > count()) {
        // Tries the choices in order: grow where it lies, move into a free block, and at last move
        // to the end of the file. The start may differ afterwards.
        if (!file_->growInPlace(*this, newCount) && !file_->relocateToFreeBlock(*this, newCount))
            file_->relocateToEnd(*this, newCount);
    } else if (newCount < count()) {
        file_->releaseRange(start() + bytesOf(newCount), bytesOf(count() - newCount));
        place(start(), newCount, newCount);
    }
}

uint64_t ChannelImp::getCount() const
{
    if (descriptor_.fixedSize)
        return count();
    // Guards the division against 0 and the unsigned subtraction against wrapping round.
    if (descriptor_.blockSize == 0 || file_->size() < descriptor_.valueOffset)
        return 0;
    // Only whole blocks count: with a file of 110 bytes, `valueOffset` 10 and `blockSize` 24, 100
    // / 24 gives 4 blocks, and 2 values per block make 8.
    const uint64_t blocks = (file_->size() - descriptor_.valueOffset) / descriptor_.blockSize;
    return checkedProduct(blocks, descriptor_.valuesPerBlock);
}

uint64_t ChannelImp::getStoredCount() const
{
    return Layout(descriptor_, getCount()).countWithin(file_->size());
}

void ChannelImp::remove()
{
    requireNotDeleted();
    // Comes before the flag, so a channel whose removal throws is not marked deleted.
    file_->removeChannel(*this);
    deleted_ = true;
}

uint64_t ChannelImp::read(BinType datatype, uint64_t first, uint64_t wanted, void* buffer)
{
    if (datatype != descriptor_.datatype)
        throw Exception(ErrorCode::TypeMismatch, u"Invalid datatype! No automatical conversion is done!");
    const uint64_t total = getCount();
    if (first >= total || wanted == 0)
        return 0;

    // Asking for 5 values from index 8 of 10 yields 2. Subtracting, rather than adding `first` and
    // `wanted`, cannot overflow, since `first` is below `total` here.
    const uint64_t got = std::min(wanted, total - first);
    if (descriptor_.blockSize == 0)
        file_->readAt(start() + bytesOf(first), bytesOf(got), buffer);
    else
        file_->readBlocked(descriptor_, first, got, buffer);
    // Reverses in the caller's buffer; the file keeps its order.
    if (descriptor_.byteOrder == ByteOrder::BigEndian)
        reverseValuesBytes(static_cast<uint8_t*>(buffer), got, getValueSize(datatype));
    return got;
}

void ChannelImp::write(BinType datatype, uint64_t first, uint64_t given, const void* data)
{
    requireChangeable();
    requireNotDeleted();
    if (datatype != descriptor_.datatype)
        throw Exception(ErrorCode::TypeMismatch, u"Value type differs");

    // An empty channel has no place in the file yet, so its first values are given one and must
    // start at index 0.
    if (count() == 0) {
        if (first != 0)
            throw Exception(ErrorCode::OutOfRange, u"Unable to create new channel with value offset != 0");
        place(file_->placeValues(bytesOf(given), data), given, given);
        return;
    }
    // Writing inside the present count leaves the size alone. `start()` must be read after this
    // call, because growing may have moved the channel.
    setCount(std::max(count(), checkedSum(first, given)));
    file_->writeAt(start() + bytesOf(first), bytesOf(given), data);
}

IFile& ChannelImp::getFile() const
{
    return *file_;
}

void ChannelImp::fill(uint8_t value)
{
    requireChangeable();
    // Covers the spare room up to the capacity too, not just the values in use.
    file_->fillRange(start(), bytesOf(capacity()), value);
}

void ChannelImp::swap(IChannel& other)
{
    requireChangeable();
    auto* const partner = dynamic_cast<ChannelImp*>(&other);
    if (!partner)
        throw Exception(ErrorCode::ForeignChannel, u"Unable to swap this channels because of different types!");

    // The files' lists must be exchanged first, while `file_` and `slot_` still name the old
    // places. Afterwards each object stands for the other's data, and the list entries match the
    // new `file_` and `slot_`.
    std::swap(file_->channelAt(slot_), partner->file_->channelAt(partner->slot_));
    std::swap(file_, partner->file_);
    std::swap(slot_, partner->slot_);
    std::swap(descriptor_, partner->descriptor_);
    std::swap(deleted_, partner->deleted_);
}

uint64_t ChannelImp::bytesOf(uint64_t values) const
{
    return checkedProduct(values, getValueSize(descriptor_.datatype));
}

void ChannelImp::requireChangeable() const
{
    if (!descriptor_.fixedSize) {
        throw Exception(ErrorCode::WriteProtected,
                        u"Write access is not implemented for channels that do not have a fixed size!");
    }
    if (descriptor_.blockSize != 0)
        throw Exception(ErrorCode::WriteProtected, u"Write access is not implemented for block mode channels!");
    if (file_->readOnly())
        throw Exception(ErrorCode::WriteProtected, u"Try to write to protected file!");
}

void ChannelImp::requireContiguous() const
{
    // Looser than `requireChangeable`: a `blockSize` equal to the value size passes here.
    if (isBlockMode(descriptor_))
        throw Exception(ErrorCode::InUse, u"This method is not implemented for block mode!");
}

void ChannelImp::place(uint64_t start, uint64_t count, uint64_t capacity) noexcept
{
    // Only records the position; the caller has to have the bytes there.
    descriptor_.startOffset = start;
    descriptor_.count = count;
    descriptor_.capacity = capacity;
}

void ChannelImp::requireNotDeleted() const
{
    if (deleted_)
        throw Exception(ErrorCode::ChannelDeleted, u"Has been deleted before");
}

} // namespace ov::util::file::bin
