#include "util/xml/FileSource.h"

#include "platform/File.h"

#include <xercesc/util/BinInputStream.hpp>
#include <xercesc/util/PlatformUtils.hpp>

#include <algorithm>
#include <vector>

namespace ov::util::xml {
namespace {

using xercesc::XMLResourceIdentifier;

/// Xerces-C reads the start of a file while it builds its reader, and loses memory when that read fails.
constexpr size_t kFirstPieceSize = size_t{64} << 10;

class FileStream : public xercesc::BinInputStream {
public:
    /// Reads the first piece at once, so that a failure to read it is one to open the file.
    explicit FileStream(platform::File file) : file_(std::move(file)), first_(kFirstPieceSize)
    {
        first_.resize(file_.Read(first_.data(), first_.size()));
    }

    XMLFilePos curPos() const override { return position_; }
    const XMLCh* getContentType() const override { return nullptr; }

    XMLSize_t readBytes(XMLByte* buffer, XMLSize_t count) override
    {
        if (position_ < first_.size()) {
            const size_t got = std::min<size_t>(count, first_.size() - position_);
            std::copy_n(first_.begin() + static_cast<std::ptrdiff_t>(position_), got, buffer);
            position_ += got;
            return got;
        }
        try {
            const size_t got = file_.Read(buffer, count);
            position_ += got;
            return got;
        } catch (const platform::SystemError&) {
            // The parser turns its own kind of exception into a report.
            throw xercesc::XMLPlatformUtilsException(__FILE__, __LINE__,
                                                     xercesc::XMLExcepts::File_CouldNotReadFromFile);
        }
    }

private:
    platform::File file_;
    std::vector<XMLByte> first_;
    XMLFilePos position_ = 0;
};

/// Stands in for a null answer, after which the parser of a schema's text would fetch the resource itself.
class RefusedSource : public xercesc::InputSource {
public:
    explicit RefusedSource(const StringBase& location) : InputSource(location.c_str()) {}
    xercesc::BinInputStream* makeStream() const override { return nullptr; }
};

bool ComesFromSchema(XMLResourceIdentifier::ResourceIdentifierType type)
{
    return type == XMLResourceIdentifier::SchemaImport || type == XMLResourceIdentifier::SchemaInclude ||
           type == XMLResourceIdentifier::SchemaRedefine;
}

} // namespace

xercesc::BinInputStream* FileSource::makeStream() const
{
    using namespace platform;
    try {
        return new FileStream(File(path_, Access::Read, Creation::OpenExisting, Lock::Shared));
    } catch (const SystemError&) {
        return nullptr;
    }
}

xercesc::InputSource* SchemaFolderResolver::resolveEntity(XMLResourceIdentifier* request)
{
    const StringBase location = request->getSystemId();
    if (!ComesFromSchema(request->getResourceIdentifierType()) ||
        location.FindFirstOf(platform::kSeparators) != StringBase::npos)
        return new RefusedSource(location);
    // An import need not name a file.
    return request->getSystemId() ? new FileSource(folder_ + location) : nullptr;
}

} // namespace ov::util::xml
