#pragma once

#include "platform/File.h"
#include "qkt/AutoBuffer.h"
#include "qkt/StringBase.h"

namespace ov::qkt::osdep {

/// A thin binary file in the manner of the C library: an operation answers a count, or `kFailed` with `errno` set.
/// A count beyond 31 bits throws `OutOfRange`. A created file is private to its owner.
class BinaryFile {
public:
    static constexpr int32_t kFailed = -1;

    // The bits of an open mode; with none of the first three, the file is read-only.
    static constexpr uint32_t kReadOnly = 1;
    static constexpr uint32_t kWriteOnly = 2;
    static constexpr uint32_t kReadWrite = 4;
    static constexpr uint32_t kTruncate = 8;
    static constexpr uint32_t kCreate = 16;

    BinaryFile() = default;
    /// Throws `PosixError` unless `noThrow`.
    BinaryFile(WideView path, uint32_t mode, bool noThrow = false);

    /// Answers 0 on success. Fails with EINVAL while a file is open.
    int32_t Open(WideView path, uint32_t mode);
    void OpenOrThrow(WideView path, uint32_t mode);
    /// The caller owns the descriptor.
    static int32_t OpenDescriptor(WideView path, uint32_t mode);
    /// False when the system reports a late write error.
    bool Close();
    bool IsOpen() const noexcept { return file_.IsOpen(); }
    int32_t Descriptor() const noexcept { return file_.descriptor(); }

    /// These two throw `PosixError`, and do nothing without an open file.
    void Commit();
    void SetSize(int32_t size);

    /// May move fewer bytes than asked.
    int32_t Read(void* buffer, size_t count);
    int32_t Write(const void* data, size_t count);
    /// All or nothing: a failure leaves the position where it was.
    static int32_t ReadFully(int32_t descriptor, void* buffer, size_t count);
    static int32_t WriteFully(int32_t descriptor, const void* data, size_t count);

    /// The buffer grows by exactly what was read.
    int32_t ReadAppend(AutoBuffer& buffer, size_t count);
    int32_t ReadAppendFully(AutoBuffer& buffer, size_t count);

    /// Little-endian, or big-endian with `swap`.
    int32_t ReadU32(uint32_t& value, bool swap);
    int32_t WriteU32(uint32_t value, bool swap);

    /// A block is a 32-bit length and that many bytes; the result counts both. Reading appends, all or nothing.
    int32_t ReadBlock(AutoBuffer& buffer, bool swap);
    int32_t WriteBlock(ByteView bytes, bool swap);

private:
    platform::File file_;
};

} // namespace ov::qkt::osdep
