/*
 * Turns a file into an owned document or an exception: the handler throws at the first error, so a
 * document that gets through had none reported.
 */
#include "util/xml/XercesDOMFileParser.h"

#include "util/xml/Elements.h"

#include <xercesc/sax/SAXParseException.hpp>

namespace ov::util::xml {
namespace {

DocumentPtr ParseOrThrow(const StringBase& fileName)
{
    ErrorHandlerHelper errors;
    return ParseFile(fileName, errors);
}

} // namespace

void ErrorHandlerHelper::error(const xercesc::SAXParseException& report)
{
    throw report;
}

void ErrorHandlerHelper::fatalError(const xercesc::SAXParseException& report)
{
    // Throws a copy typed as SAXParseException, so even a LimitExceeded passes the catch in Parse
    // and reaches the caller.
    throw report;
}

XercesDOMFileParser::XercesDOMFileParser(const StringBase& fileName) : XercesDOMParserHelper(ParseOrThrow(fileName)) {}

xercesc::DOMElement* GetDocumentElement(const XercesDOMParserHelper& parser)
{
    return GetFirstChildElement(parser.getDocument());
}

} // namespace ov::util::xml
