/*
 * Wraps a platform file so that failures thrown by the platform layer come back as `kFailed` with
 * the system's number in `errno`. `WithErrno` does this for opening, closing, reading and writing,
 * while `Commit` and `SetSize` turn the same failures into exceptions. Larger operations are built
 * from smaller ones: `ReadBlock` uses `ReadU32` and `ReadAppendFully`, and both of these go
 * through `ReadFully`. They share the file's one position, so each step starts where the one
 * before it ended.
 */
#include "qkt/osdep/BinaryFile.h"

#include "qkt/SafeInteger.h"
#include "qkt/osdep/Failures.h"

#include <cerrno>

namespace ov::qkt::osdep {
namespace {

using platform::Access;
using platform::Creation;
using platform::FileHandle;

constexpr int32_t kFailed = BinaryFile::kFailed;
constexpr int32_t kLengthSize = sizeof(uint32_t);
// Keeps the sum of a block's bytes and its length field within `int32_t`, the type of the result.
constexpr uint32_t kMaxBlockLength = INT32_MAX - kLengthSize;

/// Runs an operation of the platform layer, and reports its failure through `errno`.
template <class Operation>
int32_t WithErrno(Operation operation)
try {
    return static_cast<int32_t>(operation());
} catch (const platform::SystemError& error) {
    // Only `SystemError` becomes an `errno`; other exceptions, such as the `OutOfRange` of a count
    // that is too large, pass through to the caller.
    errno = error.number();
    return kFailed;
}

platform::File OpenFile(WideView path, uint32_t mode)
{
    Access access = Access::Read;
    // `kReadWrite` wins when `kWriteOnly` is set as well.
    if (mode & BinaryFile::kReadWrite)
        access = Access::ReadWrite;
    else if (mode & BinaryFile::kWriteOnly)
        access = Access::Write;

    const bool create = mode & BinaryFile::kCreate;
    Creation creation = create ? Creation::OpenAlways : Creation::OpenExisting;
    // Truncating without `kCreate` demands an existing file. Without `kTruncate`, a file that
    // exists keeps its content.
    if (mode & BinaryFile::kTruncate)
        creation = create ? Creation::CreateAlways : Creation::TruncateExisting;
    return platform::File(path, access, creation, platform::Lock::None, platform::Permissions::OwnerOnly);
}

/// Lets `read` fill up to `count` new bytes of the buffer, and keeps those it filled.
template <class Read>
int32_t AppendTo(AutoBuffer& buffer, size_t count, Read read)
{
    const int32_t wanted = NumericCast<int32_t>(count);
    // The read runs even for a count of zero, so that `ReadAppend` can still report a file that is
    // not open.
    if (wanted == 0)
        return read(nullptr);
    const uint32_t oldLength = buffer.Length();
    try {
        buffer.Extend(wanted);
    } catch (const std::exception&) {
        return kFailed;
    }
    const int32_t got = read(buffer.MutableData() + oldLength);
    // Gives back the unused tail: with 100 wanted and 30 got, 70 go. A failure counts as 0 got, so
    // all 100 go and the buffer has its old length again.
    buffer.Truncate(wanted - std::max(got, 0));
    return got;
}

} // namespace

BinaryFile::BinaryFile(WideView path, uint32_t mode, bool noThrow)
{
    // With `noThrow`, a failure shows only in `IsOpen` and `errno`.
    if (noThrow)
        Open(path, mode);
    else
        OpenOrThrow(path, mode);
}

int32_t BinaryFile::Open(WideView path, uint32_t mode)
{
    if (IsOpen()) {
        errno = EINVAL;
        return kFailed;
    }
    return WithErrno([&] {
        file_ = OpenFile(path, mode);
        return 0;
    });
}

void BinaryFile::OpenOrThrow(WideView path, uint32_t mode)
{
    if (Open(path, mode) == kFailed)
        Throw(PosixError());
}

int32_t BinaryFile::OpenDescriptor(WideView path, uint32_t mode)
{
    // `Detach` takes the descriptor out of the temporary `File`, which would otherwise close it at
    // the end of the expression.
    return WithErrno([&] { return OpenFile(path, mode).Detach(); });
}

bool BinaryFile::Close()
{
    const auto close = [&] {
        file_.Close();
        return 0;
    };
    return WithErrno(close) != kFailed;
}

void BinaryFile::Commit()
{
    if (IsOpen())
        FailingAs<PosixError>([&] { file_.Sync(); });
}

void BinaryFile::SetSize(int32_t size)
{
    if (IsOpen())
        FailingAs<PosixError>([&] { file_.Resize(static_cast<uint64_t>(size)); });
}

int32_t BinaryFile::Read(void* buffer, size_t count)
{
    return IsOpen() ? WithErrno([&] { return file_.Read(buffer, NumericCast<int32_t>(count)); }) : kFailed;
}

int32_t BinaryFile::Write(const void* data, size_t count)
{
    return IsOpen() ? WithErrno([&] { return file_.WriteSome(data, NumericCast<int32_t>(count)); }) : kFailed;
}

int32_t BinaryFile::ReadFully(int32_t descriptor, void* buffer, size_t count)
{
    const int32_t wanted = NumericCast<int32_t>(count);
    return WithErrno([&] {
        const FileHandle file(descriptor);
        const uint64_t start = file.Position();
        // Reading at an offset leaves the file's position alone, so a short read needs no undoing.
        // The position moves only once all the bytes have arrived.
        if (file.ReadAt(start, buffer, count) < count)
            return kFailed;
        file.Seek(start + count);
        return wanted;
    });
}

int32_t BinaryFile::WriteFully(int32_t descriptor, const void* data, size_t count)
{
    const int32_t wanted = NumericCast<int32_t>(count);
    return WithErrno([&] {
        FileHandle(descriptor).Write(data, count);
        return wanted;
    });
}

int32_t BinaryFile::ReadAppend(AutoBuffer& buffer, size_t count)
{
    return AppendTo(buffer, count, [&](void* space) { return Read(space, count); });
}

int32_t BinaryFile::ReadAppendFully(AutoBuffer& buffer, size_t count)
{
    return AppendTo(buffer, count, [&](void* space) { return ReadFully(Descriptor(), space, count); });
}

int32_t BinaryFile::ReadU32(uint32_t& value, bool swap)
{
    uint32_t stored = 0;
    if (ReadFully(Descriptor(), &stored, sizeof stored) == kFailed)
        return kFailed;
    // Reached only after a complete read, so `value` keeps its old content on failure.
    value = swap ? ByteSwapped(stored) : stored;
    return sizeof stored;
}

int32_t BinaryFile::WriteU32(uint32_t value, bool swap)
{
    const uint32_t stored = swap ? ByteSwapped(value) : value;
    return WriteFully(Descriptor(), &stored, sizeof stored);
}

int32_t BinaryFile::ReadBlock(AutoBuffer& buffer, bool swap)
{
    uint32_t length = 0;
    if (ReadU32(length, swap) == kFailed)
        return kFailed;
    return WithErrno([&] {
        // The length comes from the file: nothing is allocated for bytes that the file does not hold.
        const uint64_t start = file_.Position();
        // `start` has 64 bits and `length` 32, so a large length from the file cannot wrap the
        // sum. A block of 10 bytes answers 14, an empty one 4.
        if (length <= kMaxBlockLength && start + length <= file_.Size() && ReadAppendFully(buffer, length) != kFailed)
            return static_cast<int32_t>(length) + kLengthSize;
        // `start` lies just behind the length field, so this returns to the front of the block.
        // `ReadAppendFully` has already taken back what it added to the buffer.
        file_.Seek(start - kLengthSize);
        return kFailed;
    });
}

int32_t BinaryFile::WriteBlock(ByteView bytes, bool swap)
{
    // The size is checked before anything is written, which also makes the cast to 32 bits exact.
    if (bytes.size() > kMaxBlockLength || WriteU32(static_cast<uint32_t>(bytes.size()), swap) == kFailed)
        return kFailed;
    const int32_t written = WriteFully(Descriptor(), bytes.data(), bytes.size());
    return written == kFailed ? kFailed : written + kLengthSize;
}

} // namespace ov::qkt::osdep
