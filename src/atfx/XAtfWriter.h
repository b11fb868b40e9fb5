#pragma once

#include "atfx/Export.h"
#include "atfx/XmlAttribute.h"
#include "platform/ReplacementFile.h"
#include "util/binaryfiles/IFile.h"
#include "util/xml/Parse.h"

#include <unordered_map>

namespace ATFX {

/// The stages of writing one file, to be called in this order. Nothing is replaced before the last has succeeded.
/// Everything handed to the constructor must outlive the writer.
class XAtfWriter {
public:
    XAtfWriter(ToStructureKx& model, const StringBase& path, const ExportOptions& options, ILog& log);

    void numberInstanceIds();
    void writeModel();
    void writeInstanceData();
    void saveDocument();

private:
    /// The tags of an element and of its attributes, by index.
    struct Tags {
        StringBase element;
        std::vector<StringBase> attributes;
    };

    void ensureIdAttribute(ToEntityKx& entity);
    /// 0 for an instance that is not written.
    int32_t idOf(const ToInstKx* instance) const;
    StringBase escapeName(WideView name) const;

    void writeDocumentation();
    void writeEnumerations(DOMElement* applicationModel);
    void writeElement(DOMElement* applicationModel, ToEntityKx& entity);
    void writeAttribute(DOMElement* element, ToAttributeKx& attribute);
    void writeRelation(DOMElement* element, ToAttributeKx& relation);

    void writeEntityInstances(ToEntityKx& entity, DOMElement* instanceData);
    void writeInstance(DOMElement* element, const Tags& tags, const ToInstKx& instance);
    void writeReferences(DOMElement* element, const ValueSequence& references);
    void writeExternalReferences(DOMElement* element, const ValueSequence& strings);
    void writeInstanceAttributes(DOMElement* element, const ToInstKx& instance);
    void writeValues(DOMElement* element, const StringBase& tag, const ToInstKx& localColumn);
    void appendBinaryValues(DOMElement* values, const ValueSequence& numbers);
    void addFilesEntry();
    ValueSequence readValues(const ToInstKx& instance, int32_t index) const;

    ToStructureKx& model_;
    const StringBase& path_;
    const ExportOptions& options_;
    ILog& log_;
    XmlAttribute valueText_;
    /// The application elements, and the id of each one's first instance.
    std::vector<ToEntityKx*> elements_;
    std::unordered_map<const ToEntityKx*, int32_t> firstIds_;
    bool escapeUsed_ = false;

    ov::platform::ReplacementSet files_;
    ov::platform::ReplacementFile& documentFile_;
    ov::IntrusivePtr<ov::util::file::bin::IFile> binaryFile_;
    ov::util::xml::DocumentPtr document_;
    DOMElement* root_ = nullptr;
};

/// The reference from a local column to its value sequence, which a file shows as the values themselves.
bool holdsColumnValues(const ToAttributeKx& attribute);

/// A status whose text starts with the writer's name and the line of the call.
ToIntMsgKx writeFailure(cErrCodeKx code, int32_t line = __builtin_LINE());

} // namespace ATFX
