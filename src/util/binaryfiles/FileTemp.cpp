/*
 * Writes replacement files under a temporary name and turns platform errors into the module's own
 * exceptions.
 */
#include "util/binaryfiles/FileTemp.h"

#include "util/binaryfiles/IFile.h"
#include "util/file/SystemFailure.h"

namespace ov::util::file::bin {

IntrusivePtr<IFile> createCompanionFile(platform::ReplacementSet& replacements, const StringBase& target,
                                        ByteOrder defaultByteOrder)
{
    try {
        // `exists` is true, so the temporary file is opened as it is and not created again.
        return createBinFile(StringBase(replacements.Add(target).temporaryPath()), defaultByteOrder, true, false);
    } catch (const platform::SystemError& error) {
        throw openFailure(target, false, error);
    }
}

// The handler has to enclose the initializer, because a `try` in the body could not catch what
// constructing `replacement_` throws.
FileTemp::FileTemp(const StringBase& target)
try : replacement_(target) {
} catch (const platform::SystemError& error) {
    throw openFailure(target, false, error);
}

void FileTemp::write(uint64_t length, const void* data)
{
    failingWith(ErrorCode::WriteFailed, u"Writing data to file produced error!",
                [&] { replacement_.file().Write(data, length); });
}

void FileTemp::commit()
{
    failingWith(ErrorCode::OpenFailed, u"unable to rename temp file!", [&] { replacement_.Commit(); });
}

} // namespace ov::util::file::bin
