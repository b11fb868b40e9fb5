#pragma once

#include "util/file/ZipStream.h"
#include "xml/dom/DomWriter.h"
#include "xml/dom/StreamInputSource.h"

#include <xercesc/framework/XMLPScanToken.hpp>
#include <xercesc/parsers/AbstractDOMParser.hpp>
#include <xercesc/parsers/SAXParser.hpp>

namespace ov::xml::dom {

struct SaveMode {
    bool readOnly = false;
    /// The file is there already, and stays what it is: a zip archive or plain text.
    bool exists = false;
    /// Opens and locks the file at once instead of on first use.
    bool openNow = false;
    /// A new file becomes a zip archive.
    bool compress = false;
};

/// One XML document file, either plain or the entry "header.xml" of a zip archive. Every failure is thrown as a
/// `Kestrix::ToIntMsgKx`.
class Save {
public:
    Save(StringBase name, SaveMode mode);

    /// Also true when an existing file turned out to be write-protected.
    bool readOnly() const { return mode_.readOnly; }

    /// Replaces the file by the document in UTF-8, as `writeNode` spells it. After a failure the file is as it was.
    void write(const xercesc::DOMDocument& document, const WriteOptions& options = {});

    // These feed the file to a parser, which should be one of util/xml/SafeParser.h.
    bool parseFirst(xercesc::SAXParser& parser, xercesc::XMLPScanToken& token)
    {
        return parser.parseFirst(source(), token);
    }
    template <class Parser>
    void parseWith(Parser& parser)
    {
        parser.parse(source());
    }
    void parseDom(xercesc::AbstractDOMParser& parser) { parseWith(parser); }

private:
    void init();
    util::file::IFileIO_Stream& getStream();
    util::file::ContainerMode containerMode();
    void replaceFile(const xercesc::DOMDocument& document, const WriteOptions& options);
    StreamInputSource source();

    StringBase name_;
    SaveMode mode_;
    IntrusivePtr<util::file::IFileIO_Stream> stream_;
};

} // namespace ov::xml::dom
