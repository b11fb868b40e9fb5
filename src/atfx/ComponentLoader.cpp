/*
 * Reads the values of component files into the sequences that wait in the table. For each sequence
 * the records are sorted, each is opened as a channel of a shared file group, and the stored
 * counts are added up. The room is then reserved once, and the channels are copied one after
 * another through a single buffer. Failing status codes, file errors and lack of memory end the
 * whole load; a file that is too short does not.
 */
#include "atfx/ComponentLoader.h"

#include "atfx/Names.h"
#include "atfx/ReadContext.h"
#include "instances/Instance.h"
#include "plugin/hosttypes/Status.h"
#include "plugin/logging/Log.h"
#include "util/binaryfiles/IChannel.h"
#include "util/binaryfiles/IFileGroup.h"
#include "util/file/Exception.h"

#include <algorithm>
#include <memory>

namespace ATFX {
namespace {

using namespace ov::util::file::bin;

/// Values pass through a buffer that stays in the processor's cache, so a column is never in memory twice.
constexpr uint64_t kBufferSize = 256 * 1024;
// Lengths and positions in a sequence are passed as 32-bit signed numbers.
constexpr uint64_t kMaxSequenceLength = std::numeric_limits<int32_t>::max();

ChannelDescriptor descriptorOf(const ATFComponent& record)
{
    // `front()` below needs at least one offset.
    if (record.valOffsets.empty())
        throw cErrCodeKx::OutOfRange;
    ChannelDescriptor descriptor(record.fileName, valueCodeToBinType(record.type.code).value_or(BinType::None),
                                 record.length, record.valOffsets.front(), record.iniOffset, record.blockSize,
                                 record.type.littleEndian ? ByteOrder::LittleEndian : ByteOrder::BigEndian);
    // The constructor took just the first offset; the number of values per block and the full list
    // are set afterwards.
    descriptor.valuesPerBlock = record.valPerBlock;
    descriptor.valueOffsets.assign(record.valOffsets.begin(), record.valOffsets.end());
    return descriptor;
}

[[noreturn]] void fail(ILog& log, cErrCodeKx code, const char* line)
{
    log.Error() << line;
    throw readFailure(code) << line;
}

class ComponentLoader {
public:
    ComponentLoader(const StringBase& atfxPath, ILog& log)
        : files_(createBinFileGroup(atfxPath, ByteOrder::LittleEndian, true)), log_(log)
    {}

    void loadComponent(ToInstKx& sequence, std::span<const ATFComponent> records)
    {
        std::vector<Stretch> stretches;
        uint64_t total = 0;
        for (const ATFComponent& record : records) {
            // All channels are opened and counted before a value is stored, so the full length is
            // known for the reservation.
            IChannel& channel = files_->addChannel(descriptorOf(record));
            stretches.push_back({&channel, record.type.code, channel.getStoredCount()});
            total += stretches.back().count;
            // Two stretches of 1500000000 values each would fit alone, but their sum exceeds
            // 2147483647 and would not survive the cast below.
            if (total > kMaxSequenceLength)
                check(cErrCodeKx::OutOfRange);
        }

        const int32_t index = sequence.FindAttribute(attr::kValues);
        check(sequence.ReserveAt(index, static_cast<int32_t>(total)));
        for (const Stretch& stretch : stretches)
            append(stretch, sequence, index);
    }

private:
    struct Stretch {
        IChannel* channel;
        DataTypeCode type;
        /// Of the values that the file really holds.
        uint64_t count;
    };

    void append(const Stretch& stretch, ToInstKx& sequence, int32_t index)
    {
        const BinType binType = stretch.channel->getDescriptor().datatype;
        // For eight-byte values a step is 262144 / 8 = 32768. A stretch of 100000 is read in four
        // steps, the last one with the 1696 values that remain.
        const uint64_t step = kBufferSize / getValueSize(binType);
        for (uint64_t done = 0; done < stretch.count; done += step) {
            const uint64_t got =
                stretch.channel->read(binType, done, std::min(step, stretch.count - done), buffer_.get());
            // Positions count from 1, so the length plus 1 is the place behind the last value.
            // Each stretch thus continues where the one before it ended.
            check(sequence.SetValuesAt(index, sequence.GetLengthAt(index) + 1, static_cast<int32_t>(got), buffer_.get(),
                                       stretch.type));
        }
        if (const uint64_t declared = stretch.channel->getCount(); stretch.count < declared)
            log_.Warning() << "Should read " << declared << " but could only read " << stretch.count
                           << " from component!\n";
    }

    void check(cErrCodeKx code) const
    {
        // Becomes the same exception as a failed allocation, so that loadBinaryComponents reports
        // both with one message.
        if (code == cErrCodeKx::OutOfMemory)
            throw std::bad_alloc();
        if (Failed(code))
            fail(log_, code, "Unable to set values to value sequence!\n");
    }

    ov::IntrusivePtr<IFileGroup> files_;
    ILog& log_;
    // The bytes start out unset; each step reads into them before it hands them on.
    std::unique_ptr<std::byte[]> buffer_ = std::make_unique_for_overwrite<std::byte[]>(kBufferSize);
};

} // namespace

void loadBinaryComponents(const StringBase& atfxPath, ComponentTable& table, ILog& log)
{
    try {
        // Inside the `try`, because the constructor already allocates the buffer and creates the
        // file group.
        ComponentLoader loader(atfxPath, log);
        for (PendingSequence& pending : table) {
            // Records with equal ordinals keep the order in which they were entered: ordinals 2,
            // 1, 1 load as the first 1, the second 1, then 2.
            std::ranges::stable_sort(pending.records, {}, &ATFComponent::ordinal);
            loader.loadComponent(*pending.sequence, pending.records);
        }
    } catch (const ov::util::file::Exception& error) {
        throwFileError(error);
    } catch (const std::bad_alloc&) {
        fail(log, cErrCodeKx::OutOfMemory, "Not enough memory to load component!\n");
    }
}

} // namespace ATFX
