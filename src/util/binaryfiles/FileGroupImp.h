/*
 * Declares a group that answers as one `IFile` while its channels lie in several. Each member is
 * held in `members_` under its file name, and the group's reference keeps it alive. The growth
 * factor, the extensions and the name pattern are stored in the group itself, apart from any
 * member, so they do not depend on one being open.
 */
#pragma once

#include "qkt/RefCounted.h"
#include "util/binaryfiles/IFileGroup.h"
#include "util/binaryfiles/OpenFileLimit.h"

#include <map>
#include <memory>
#include <string>

namespace ov::util::file::bin {

class FileGroupImp final : public qkt::RefCounted<IFileGroup> {
public:
    FileGroupImp(const StringBase& baseName, ByteOrder defaultByteOrder, bool readOnly);

    IChannel& addChannel(const ChannelDescriptor& descriptor) override;
    IChannel& createChannelWithValues(BinType datatype, uint64_t count, const void* data, ByteOrder byteOrder) override;
    IChannel& createChannel(BinType datatype, ByteOrder byteOrder) override;
    IChannel& appendChannel(IChannel& channel, uint64_t count) override;
    void defragment(uint16_t threshold) override;
    // The base name only; a channel's descriptor names the member file that holds its values.
    const StringBase& name() const override { return baseName_; }
    void flush() override;
    void close() override;
    /// The mean over the members.
    int16_t fragmentationPercent() const override;
    // Answered from the group's own field, so no member has to be open for it.
    bool readOnly() const override { return readOnly_; }
    uint64_t size() const override;
    /// As it was set.
    double growthFactor() override { return growthFactor_; }
    void setGrowthFactor(double factor, bool adaptive) override;
    void resetStatistics() override;
    FileStatistics statistics() const override;
    void rebuildFreeBlocks() override;
    void setMemberNamePattern(const StringBase& pattern) override;
    void setExtension(BinType datatype, const StringBase& extension) override;

private:
    IFile& member(const StringBase& fileName, bool exists);
    IFile& getOrCreateMember(BinType datatype);
    StringBase nameForDatatype(BinType datatype) const;
    StringBase memberName(size_t number, const StringBase& ending) const;

    StringBase baseName_;
    /// The base name without its extension.
    StringBase prefix_;
    ByteOrder defaultByteOrder_;
    bool readOnly_;
    /// Keyed ordinally: A.bin and a.bin are two files.
    std::map<std::u16string, IntrusivePtr<IFile>, std::less<>> members_;
    /// Null in a writable group, whose members must keep their locks.
    std::shared_ptr<OpenFileLimit> limit_;
    std::map<BinType, StringBase> extensions_;
    StringBase pattern_ = u".bin";
    double growthFactor_ = 1.0;
    // Kept apart from the factor because `growthFactor()` leaves it out: asking the group steps no
    // cycle, while asking an adaptive `FileImp` does.
    bool adaptive_ = false;
};

} // namespace ov::util::file::bin
