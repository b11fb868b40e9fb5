#include "qkt/RefCounted.h"
#include "util/file/ByteBuffer.h"
#include "util/file/Create.h"
#include "util/file/IFileIO.h"
#include "util/file/LazyFile.h"

#include <algorithm>

namespace ov::util::file {
namespace {

class FileWin32IO final : public qkt::RefCounted<IFileIO> {
public:
    FileWin32IO(const StringBase& name, bool readOnly) : file_(name, readOnly) {}

    void open(bool exists) override { file_.open(exists); }
    void remove() override { file_.remove(); }
    void close() override { file_.close(); }
    void flush() override { file_.flush(); }
    void seek(uint64_t position) override { file_.seek(position); }
    uint64_t size() override { return file_.size(); }
    void resize(uint64_t newSize) override { file_.resize(newSize); }
    const StringBase& fileName() const override { return file_.name(); }
    uint64_t maxChunk() const override { return uint64_t{50} << 20; }

    uint64_t write(uint64_t count, const void* data) override { return file_.write(count, data); }

    uint64_t writeAt(uint64_t position, uint64_t count, const void* data) override
    {
        seek(position);
        return write(count, data);
    }

    void writeByteAt(uint64_t position, uint8_t value) override { writeAt(position, 1, &value); }

    void fill(uint64_t position, uint64_t count, uint8_t value) override
    {
        seek(position);
        const ByteBuffer piece(true, static_cast<uint32_t>(std::min(count, maxChunk())), value);
        while (count > 0)
            count -= write(std::min<uint64_t>(count, piece.size()), piece.data());
    }

    uint64_t readSome(uint64_t count, void* buffer) override { return file_.readSome(count, buffer); }

    uint64_t read(uint64_t count, void* buffer) override
    {
        if (readSome(count, buffer) < count)
            throw Exception(ErrorCode::ReadFailed, u"Not enough bytes read from file!");
        return count;
    }

    uint64_t readAt(uint64_t position, uint64_t count, void* buffer) override
    {
        seek(position);
        return read(count, buffer);
    }

    uint8_t readByteAt(uint64_t position) override
    {
        uint8_t value = 0;
        readAt(position, 1, &value);
        return value;
    }

private:
    LazyFile file_;
};

} // namespace

IntrusivePtr<IFileIO> createFileIO(const StringBase& name, bool readOnly)
{
    return createOrThrow<FileWin32IO>(u"Unable to create IFileIO interface!", name, readOnly);
}

} // namespace ov::util::file
