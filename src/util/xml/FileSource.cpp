#include "util/xml/FileSource.h"

#include "platform/File.h"

#include <xercesc/util/BinInputStream.hpp>
#include <xercesc/util/PlatformUtils.hpp>

namespace ov::util::xml {
namespace {

using xercesc::XMLResourceIdentifier;

class FileStream : public xercesc::BinInputStream {
public:
    explicit FileStream(platform::File file) : file_(std::move(file)) {}

    XMLFilePos curPos() const override { return position_; }
    const XMLCh* getContentType() const override { return nullptr; }

    XMLSize_t readBytes(XMLByte* buffer, XMLSize_t count) override
    {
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
