#pragma once

#include "util/binaryfiles/IFile.h"

namespace ov::util::file::bin {

/// Several component files that act as one.
///
/// `addChannel` takes in whatever file its descriptor names. A new channel goes into the member for its type: the base
/// name with an extension such as ".b08", which is created or emptied on first use. A read-only group keeps only a few
/// members open at a time, so it may have any number of them.
class IFileGroup : public IFile {
public:
    /// One ending for all types, in place of their extensions. With "|UniqueNr|" in it, which stands for a number of
    /// three digits or more, every new channel gets a file of its own.
    virtual void setMemberNamePattern(const StringBase& pattern) = 0;
    virtual void setExtension(BinType datatype, const StringBase& extension) = 0;
};

/// Does not touch the disk.
IntrusivePtr<IFileGroup> createBinFileGroup(const StringBase& baseName, ByteOrder defaultByteOrder, bool readOnly);

enum class BinFileKind : uint32_t { Group = 0, Single = 1 };

/// `exists` matters to a single file only.
IntrusivePtr<IFile> createBinFileByKind(BinFileKind kind, const StringBase& name, ByteOrder defaultByteOrder,
                                        bool exists, bool readOnly);

} // namespace ov::util::file::bin
