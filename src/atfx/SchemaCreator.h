#pragma once

#include "atfx/DomHelper.h"
#include "atfx/Vocabulary.h"
#include "util/xml/Parse.h"

namespace ATFX {

/// Writes the XML Schema for the instance data of one file: the template, plus a type for each enumeration and
/// application element of the file's model. The constructor does it all, and throws `ToIntMsgKx` when the template
/// cannot be read or the schema cannot be written.
class SchemaCreator {
public:
    SchemaCreator(IModelKx& model, const StringBase& outputPath, const StringBase& templatePath, ILog& log,
                  bool documentEscapes);

private:
    void loadTemplate(const StringBase& templatePath, ILog& log);
    void addModel(IModelKx& model);
    void addEnumerationType(IEnumKx& enumeration);
    void addEntityType(IEntityKx& entity);
    void addAttributeElement(DOMElement* all, IAttributeKx& attribute);
    void writeSchema(const StringBase& outputPath);

    bool documentEscapes_;
    ov::util::xml::DocumentPtr document_;
    DOMElement* root_ = nullptr;
    DOMElement* instanceChoice_ = nullptr;
};

/// `minOccurs` and `maxOccurs` for the values of an attribute; a single value with a default may be left out.
std::pair<StringBase, StringBase> occurrenceTexts(IAttributeKx& attribute);
bool isSequenceShape(int64_t min, int64_t max, bool single);
/// An anonymous complex type that extends a simple one by an XML attribute.
DOMElement* appendSimpleContentType(DOMElement* parent, const XMLCh* base, const XMLCh* attributeName,
                                    const XMLCh* attributeType);
DOMElement* appendElementDeclaration(DOMElement* parent, const XMLCh* name, const XMLCh* type, const XMLCh* form);

} // namespace ATFX
