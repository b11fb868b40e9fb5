#include "util/binaryfiles/FileTemp.h"

#include "qkt/Format.h"
#include "util/binaryfiles/IFile.h"

namespace ov::util::file::bin {
namespace {

Exception openError(const StringBase& name, const platform::SystemError& error)
{
    const bool denied = error.IsAccessDenied();
    return {denied ? ErrorCode::AccessDenied : ErrorCode::OpenFailed,
            Format(u"%s \"%s\" to read & write! (%s)", denied ? u"No access rights to open" : u"Unable to open",
                   name.view(), WideView(error.text()))};
}

} // namespace

IntrusivePtr<IFile> createCompanionFile(platform::ReplacementSet& replacements, const StringBase& target,
                                        ByteOrder defaultByteOrder)
{
    try {
        return createBinFile(StringBase(replacements.Add(target).temporaryPath()), defaultByteOrder, true, false);
    } catch (const platform::SystemError& error) {
        throw openError(target, error);
    }
}

FileTemp::FileTemp(const StringBase& target)
try : replacement_(target) {
} catch (const platform::SystemError& error) {
    throw openError(target, error);
}

void FileTemp::write(uint64_t length, const void* data)
{
    try {
        replacement_.file().Write(data, length);
    } catch (const platform::SystemError&) {
        throw Exception(ErrorCode::WriteFailed, u"Writing data to file produced error!");
    }
}

void FileTemp::commit()
{
    try {
        replacement_.Commit();
    } catch (const platform::SystemError&) {
        throw Exception(ErrorCode::OpenFailed, u"unable to rename temp file!");
    }
}

} // namespace ov::util::file::bin
