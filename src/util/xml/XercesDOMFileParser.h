#pragma once

#include "util/xml/Parse.h"

namespace ov::util::xml {

/// Ignores warnings, and ends the parse at the first error by throwing its `SAXParseException`.
class ErrorHandlerHelper : public xercesc::ErrorHandler {
public:
    void warning(const xercesc::SAXParseException&) override {}
    void error(const xercesc::SAXParseException& report) override;
    void fatalError(const xercesc::SAXParseException& report) override;
    void resetErrors() override {}
};

/// Owns a parsed document.
class XercesDOMParserHelper {
public:
    explicit XercesDOMParserHelper(DocumentPtr document) : document_(std::move(document)) {}
    virtual ~XercesDOMParserHelper() = default;

    xercesc::DOMDocument* getDocument() const { return document_.get(); }

private:
    DocumentPtr document_;
};

/// The document of a file, as `ParseFile` reads it. A file that is missing or malformed throws `SAXParseException`.
class XercesDOMFileParser : public XercesDOMParserHelper {
public:
    explicit XercesDOMFileParser(const StringBase& fileName);
};

/// The root element, or null.
xercesc::DOMElement* GetDocumentElement(const XercesDOMParserHelper& parser);

} // namespace ov::util::xml
