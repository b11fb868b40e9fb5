/*
 * Runs a parser that serves one call and hands its tree to the caller, with or without a schema.
 */
#include "util/xml/Parse.h"

#include "util/xml/SafeParser.h"

namespace ov::util::xml {
namespace {

DocumentPtr Parse(DomParser& parser, const StringBase& path)
{
    try {
        parser.parse(FileSource(path));
    } catch (const LimitExceeded&) {
        // The error handler has already been told, so null is enough here; other exceptions pass
        // through.
        return nullptr;
    }
    // Adopting takes the tree from the parser, whose destructor would otherwise free it.
    return DocumentPtr(parser.adoptDocument());
}

} // namespace

DocumentPtr ParseFile(const StringBase& path, xercesc::ErrorHandler& errors)
{
    DomParser parser;
    parser.setErrorHandler(&errors);
    return Parse(parser, path);
}

DocumentPtr ParseFileWithSchema(const StringBase& path, const StringBase& schemaPath, xercesc::ErrorHandler& errors)
{
    DomParser parser;
    parser.setErrorHandler(&errors);
    return parser.UseSchema(schemaPath) ? Parse(parser, path) : nullptr;
}

} // namespace ov::util::xml
