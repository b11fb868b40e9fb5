/*
 * Adapts a lent file handle to the table of callbacks through which minizip does its input and
 * output. The `ZipFile` itself travels as path and then as stream: `open` hands the pointer back,
 * and callbacks that need the handle or the failure flag cast it again. Once set, `failed_` is not
 * cleared, so it can be asked after a whole series of calls.
 */
#include "util/file/ZipFile.h"

namespace ov::util::file {

using platform::FileHandle;

struct ZipFile::Callbacks {
    /// No exception may travel through minizip's C code.
    template <class Result, class Operation>
    static Result run(voidpf stream, Result onFailure, Operation operation) noexcept
    {
        auto& self = *static_cast<ZipFile*>(stream);
        try {
            return operation(self.handle_->getHandle());
        } catch (...) {
            self.failed_ = true;
            return onFailure;
        }
    }

    static voidpf open(voidpf, const void* self, int) { return const_cast<void*>(self); }
    static int close(voidpf, voidpf) { return 0; }
    static int error(voidpf, voidpf stream) { return static_cast<ZipFile*>(stream)->failed_; }

    static uLong read(voidpf, voidpf stream, void* buffer, uLong count)
    {
        return run<uLong>(stream, 0, [&](FileHandle file) { return file.Read(buffer, count); });
    }

    /// A failure shows in `failed` alone: told of one while starting an entry, minizip leaks that entry's header.
    static uLong write(voidpf, voidpf stream, const void* data, uLong count)
    {
        return run(stream, count, [&](FileHandle file) {
            file.Write(data, count);
            return count;
        });
    }

    static ZPOS64_T tell(voidpf, voidpf stream)
    {
        // All bits set stands for failure, since 0 is a valid position.
        return run(stream, ~ZPOS64_T{0}, [](FileHandle file) { return file.Position(); });
    }

    static long seek(voidpf, voidpf stream, ZPOS64_T offset, int origin)
    {
        return run(stream, -1L, [&](FileHandle file) {
            // `Seek` takes absolute positions. From position 100, an offset of 20 with
            // `ZLIB_FILEFUNC_SEEK_CUR` leads to 120; any origin but these two leaves the offset as
            // it is.
            if (origin == ZLIB_FILEFUNC_SEEK_CUR)
                offset += file.Position();
            else if (origin == ZLIB_FILEFUNC_SEEK_END)
                offset += file.Size();
            file.Seek(offset);
            return 0L;
        });
    }
};

// The order of the callbacks is that of the fields in `zlib_filefunc64_def`. The last field is
// null because the callbacks ignore their first argument.
ZipFile::ZipFile(IntrusivePtr<IFileIO_Stream_Handle> handle)
    : handle_(std::move(handle)), functions_{Callbacks::open, Callbacks::read,  Callbacks::write, Callbacks::tell,
                                             Callbacks::seek, Callbacks::close, Callbacks::error, nullptr}
{}

} // namespace ov::util::file
