/*
 * Loads the schema that a DOM parser validates against, and counts the open elements during the
 * parse to bound their nesting.
 */
#include "util/xml/SafeParser.h"

#include "qkt/osdep/Path.h"

namespace ov::util::xml {

bool DomParser::UseSchema(const StringBase& schemaPath)
{
    setDoNamespaces(true);
    setDoSchema(true);
    setValidationScheme(Val_Always);
    // Loading resolves the schema's own imports, so the resolver needs the folder first.
    resolver_.SetSchemaFolder(SplitPath(schemaPath).folder());
    const bool loaded = loadGrammar(FileSource(schemaPath), xercesc::Grammar::SchemaGrammarType, true) != nullptr;
    useCachedGrammarInParse(true);
    return loaded;
}

void DomParser::startElement(const xercesc::XMLElementDecl& element, unsigned int uriId, const XMLCh* prefix,
                             const xercesc::RefVectorOf<xercesc::XMLAttr>& attributes, XMLSize_t attributeCount,
                             bool empty, bool root)
{
    // Depth 256 passes and 257 is refused before a node is made. The count goes up before the base
    // call, which itself calls endElement for an empty element.
    if (++depth_ > kMaxElementDepth)
        Refuse(u"elements are nested too deeply");
    XercesDOMParser::startElement(element, uriId, prefix, attributes, attributeCount, empty, root);
}

void DomParser::endElement(const xercesc::XMLElementDecl& element, unsigned int uriId, bool root, const XMLCh* prefix)
{
    --depth_;
    XercesDOMParser::endElement(element, uriId, root, prefix);
}

} // namespace ov::util::xml
