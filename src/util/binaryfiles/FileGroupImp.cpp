/*
 * Spreads channels over several component files that act as one. A channel described by a document
 * goes to the file it names, and a new one to a file chosen from its data type by extension or
 * name pattern. Both paths end in `member`, which opens a file on first use and keeps it in
 * `members_`. Whole-group operations visit the members and add up or average their answers. Names
 * must be configured before channels are created, because files already open keep theirs.
 */
#include "util/binaryfiles/FileGroupImp.h"

#include "qkt/Format.h"
#include "qkt/osdep/Path.h"
#include "util/binaryfiles/FileImp.h"
#include "util/file/Create.h"

namespace ov::util::file::bin {
namespace {

constexpr WideView kNumberMark = u"|UniqueNr|";

// Types may share an ending: Int32 and Float32 both map to `.b04`, so by default their channels
// share one member.
constexpr std::pair<BinType, WideView> kDefaultExtensions[] = {
    {BinType::Int8, u".b01"},   {BinType::Int16, u".b02"},   {BinType::Int32, u".b04"},  {BinType::Float32, u".b04"},
    {BinType::Int64, u".b08"},  {BinType::Float64, u".b08"}, {BinType::Time, u".b16"},   {BinType::UInt8, u".u01"},
    {BinType::UInt16, u".u02"}, {BinType::UInt32, u".u04"},  {BinType::UInt64, u".u08"},
};

WideView withoutExtension(WideView path)
{
    path.remove_suffix(SplitPath(path).extension.size());
    return path;
}

void accumulate(FileStatistics& total, const FileStatistics& member)
{
    // Must run before the counts are added, because a total of 0 blocks means that no smallest
    // size is known yet. Members without free blocks are passed over, as their smallest size means
    // nothing.
    if (member.freeBlockCount != 0 && (total.freeBlockCount == 0 || member.smallestFreeBlock < total.smallestFreeBlock))
        total.smallestFreeBlock = member.smallestFreeBlock;
    total.largestFreeBlock = std::max(total.largestFreeBlock, member.largestFreeBlock);
    total.freeBlockCount += member.freeBlockCount;
    total.removedBlockChannelCount += member.removedBlockChannelCount;
    // Only a sum until `statistics` divides it by the number of members.
    total.averageFreeBlock += member.averageFreeBlock;
    total.allocationsFromFreeList += member.allocationsFromFreeList;
    total.growthsIntoFreeBlock += member.growthsIntoFreeBlock;
    total.growthsAtEnd += member.growthsAtEnd;
    total.movesToEnd += member.movesToEnd;
    total.gapsRegistered += member.gapsRegistered;
}

} // namespace

IntrusivePtr<IFileGroup> createBinFileGroup(const StringBase& baseName, ByteOrder defaultByteOrder, bool readOnly)
{
    return createOrThrow<FileGroupImp>(u"Unsufficient memory", baseName, defaultByteOrder, readOnly);
}

IntrusivePtr<IFile> createBinFileByKind(BinFileKind kind, const StringBase& name, ByteOrder defaultByteOrder,
                                        bool exists, bool readOnly)
{
    // `exists` matters only for a single file; a group decides it for each member.
    switch (kind) {
    case BinFileKind::Group:
        return createBinFileGroup(name, defaultByteOrder, readOnly);
    case BinFileKind::Single:
        return createBinFile(name, defaultByteOrder, exists, readOnly);
    }
    // Reached by a number cast to `BinFileKind` that names no enumerator.
    throw Exception(ErrorCode::UnknownFileKind, u"Unknown file type");
}

// Only a read-only group limits its open files, and the members share that one limit.
FileGroupImp::FileGroupImp(const StringBase& baseName, ByteOrder defaultByteOrder, bool readOnly)
    : baseName_(baseName), prefix_(withoutExtension(baseName)), defaultByteOrder_(defaultByteOrder),
      readOnly_(readOnly), limit_(readOnly ? std::make_shared<OpenFileLimit>() : nullptr),
      extensions_(std::begin(kDefaultExtensions), std::end(kDefaultExtensions))
{}

IChannel& FileGroupImp::addChannel(const ChannelDescriptor& descriptor)
{
    // The name is used as it stands, without prefix or extension, and the file is expected to
    // exist.
    return member(descriptor.fileName, true).addChannel(descriptor);
}

IChannel& FileGroupImp::createChannelWithValues(BinType datatype, uint64_t count, const void* data, ByteOrder byteOrder)
{
    return getOrCreateMember(datatype).createChannelWithValues(datatype, count, data, byteOrder);
}

IChannel& FileGroupImp::createChannel(BinType datatype, ByteOrder byteOrder)
{
    return getOrCreateMember(datatype).createChannel(datatype, byteOrder);
}

IChannel& FileGroupImp::appendChannel(IChannel& channel, uint64_t count)
{
    return getOrCreateMember(channel.getDescriptor().datatype).appendChannel(channel, count);
}

void FileGroupImp::defragment(uint16_t threshold)
{
    requireWritable(readOnly_);
    for (const auto& [fileName, file] : members_)
        file->defragment(threshold);
}

void FileGroupImp::flush()
{
    // Throws for a read-only group, whereas `FileBase::flush` quietly does nothing.
    requireWritable(readOnly_);
    for (const auto& [fileName, file] : members_)
        file->flush();
}

void FileGroupImp::close()
{
    // The members stay listed, so later calls find them again.
    for (const auto& [fileName, file] : members_)
        file->close();
}

int16_t FileGroupImp::fragmentationPercent() const
{
    int64_t sum = 0;
    for (const auto& [fileName, file] : members_)
        sum += file->fragmentationPercent();
    // Each member weighs the same whatever its size: 10 and 25 percent give 17. The signed
    // `std::ssize` keeps the division signed, and an empty group answers 0 instead of dividing by
    // it.
    return static_cast<int16_t>(members_.empty() ? 0 : sum / std::ssize(members_));
}

uint64_t FileGroupImp::size() const
{
    uint64_t sum = 0;
    for (const auto& [fileName, file] : members_)
        sum += file->size();
    return sum;
}

void FileGroupImp::setGrowthFactor(double factor, bool adaptive)
{
    // Kept for the members opened later, which `member` gives the same setting.
    growthFactor_ = factor;
    adaptive_ = adaptive;
    for (const auto& [fileName, file] : members_)
        file->setGrowthFactor(factor, adaptive);
}

void FileGroupImp::resetStatistics()
{
    for (const auto& [fileName, file] : members_)
        file->resetStatistics();
}

FileStatistics FileGroupImp::statistics() const
{
    FileStatistics total;
    for (const auto& [fileName, file] : members_)
        accumulate(total, file->statistics());
    if (!members_.empty())
        total.averageFreeBlock /= members_.size();
    return total;
}

void FileGroupImp::rebuildFreeBlocks()
{
    for (const auto& [fileName, file] : members_)
        file->rebuildFreeBlocks();
}

void FileGroupImp::setMemberNamePattern(const StringBase& pattern)
{
    pattern_ = pattern;
    // Drops the default endings too, so that types fall back to the pattern. Extensions of one's
    // own must therefore be set after the pattern, or they are lost.
    extensions_.clear();
}

void FileGroupImp::setExtension(BinType datatype, const StringBase& extension)
{
    extensions_[datatype] = extension;
}

IFile& FileGroupImp::member(const StringBase& fileName, bool exists)
{
    // Once a file is listed, `exists` no longer matters: the open member is returned as it is.
    auto found = members_.find(fileName.view());
    if (found == members_.end()) {
        auto file = FileImp::create(FileBase(fileName, exists, readOnly_, limit_), defaultByteOrder_);
        // Set before the file is listed, so that every member has the group's growth setting.
        file->setGrowthFactor(growthFactor_, adaptive_);
        found = members_.emplace(fileName.view(), std::move(file)).first;
    }
    return *found->second;
}

IFile& FileGroupImp::getOrCreateMember(BinType datatype)
{
    // Stands first, so a read-only group fails before any file is touched.
    requireWritable(readOnly_);
    getValueSize(datatype); // No file is emptied for a type that cannot go into it.
    return member(nameForDatatype(datatype), false);
}

StringBase FileGroupImp::nameForDatatype(BinType datatype) const
{
    const auto entry = extensions_.find(datatype);
    // An extension set for the type wins over the pattern.
    const StringBase& ending = entry != extensions_.end() ? entry->second : pattern_;
    const bool numbered = pattern_.Find(kNumberMark) != StringBase::npos;
    // Whether names are numbered depends on the pattern alone. A numbered name is always a free
    // one, so each new channel gets a file of its own; without a number, channels with the same
    // ending share a file.
    return numbered ? memberName(members_.size(), ending) : prefix_ + ending;
}

StringBase FileGroupImp::memberName(size_t number, const StringBase& ending) const
{
    const uint32_t mark = ending.Find(kNumberMark);
    // An extension without the mark gives a fixed name even when the pattern is numbered.
    if (mark == StringBase::npos)
        return prefix_ + ending;
    // Counting down from the number of members, a free name turns up at 0 at the latest.
    for (;; --number) {
        // With two members and the ending `_|UniqueNr|.dat`, the first try is the prefix and
        // `_002.dat`, then `_001.dat`. Two members can take at most two of the three names down to
        // `_000.dat`.
        StringBase fileName = Format(u"%s%s%03u%s", prefix_.view(), ending.view().substr(0, mark), number,
                                     ending.view().substr(mark + kNumberMark.size()));
        if (!members_.contains(fileName.view()))
            return fileName;
    }
}

} // namespace ov::util::file::bin
