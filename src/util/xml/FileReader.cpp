/*
 * Finds a file's root element by parsing step by step until the handler has seen a start tag; a
 * failure before that is swallowed and leaves the name empty.
 */
#include "util/xml/FileReader.h"

#include "util/xml/SafeParser.h"

#include <xercesc/framework/XMLPScanToken.hpp>

namespace ov::util::xml {

void FileReader::startElement(const XMLCh* name, xercesc::AttributeList&)
{
    if (name) {
        name_ = name;
        found_ = true;
    }
}

StringBase ProbeRootElement(const StringBase& path)
{
    FileReader reader;
    try {
        SaxParser parser;
        parser.setDocumentHandler(&reader);
        xercesc::XMLPScanToken token;
        bool more = parser.parseFirst(FileSource(path), token);
        // The first call scans only the prolog, so the root comes from a later step.
        while (more && !reader.found())
            more = parser.parseNext(token);
    } catch (...) {
        // Whoever reads the file next reports what is wrong with it.
    }
    return reader.name();
}

} // namespace ov::util::xml
