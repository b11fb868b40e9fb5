#pragma once

#include "plugin/hosttypes/Interface.h"
#include "qkt/StringBaseVector.h"

namespace Kestrix::plugin {

/// Handles an ATFX file together with the component files that its header names.
///
/// Relative paths start from the current folder. Every failure is thrown as a `ToIntMsgKx` with
/// `cErrCodeKx::FileOperationFailed`. A copy or a rename that fails leaves every file as it was; a delete does not undo
/// what it deleted. A header may name any file, so only components beneath its folder are ever moved or deleted.
class IFile : public IUnknown {
public:
    static constexpr InterfaceId kId{0x96F63459, 0xF9F7, 0x48AF, {0xB6, 0x64, 0x11, 0xA6, 0xE8, 0x84, 0xF4, 0x27}};

    /// Goes on after a file that cannot be deleted, and names all of them in the end.
    virtual void Delete(const StringBase& path) = 0;
    /// The same as `Rename`.
    virtual void Move(const StringBase& source, const StringBase& target) = 0;
    /// The components end up beside the new header, with the source's name in theirs replaced by the target's. The
    /// extension cannot change.
    virtual void Copy(const StringBase& source, const StringBase& target) = 0;
    /// Names the components as `Copy` does, and copies those that it must not move.
    virtual void Rename(const StringBase& source, const StringBase& target) = 0;
    /// Absolute paths: the header first, then each component once, sorted.
    virtual void GetComponentFiles(const StringBase& path, ov::StringBaseVector& files) = 0;
    /// Whether the header and every component could be written now. True when there is no such file.
    virtual bool IsWritable(const StringBase& path) = 0;

protected:
    ~IFile() = default;
};

} // namespace Kestrix::plugin
