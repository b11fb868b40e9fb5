#pragma once

#include "atfx/ElementPlan.h"
#include "atfx/Export.h"
#include "atfx/XmlAttribute.h"
#include "model/AttributeProperty.h"
#include "platform/ReplacementFile.h"
#include "util/binaryfiles/IFile.h"
#include "util/xml/Parse.h"

#include <memory>
#include <unordered_map>

namespace ATFX {

/// The stages of writing one file, to be called in this order. No file is replaced before `saveDocument` has
/// succeeded, and the store stays as it is until `numberInstanceIds`.
/// Everything handed to the constructor must outlive the writer.
class XAtfWriter {
public:
    /// Throws, with the store as it was, where an application element that lacks an id attribute could not be given
    /// one.
    XAtfWriter(ToStructureKx& model, const StringBase& path, const ExportOptions& options, ILog& log);
    ~XAtfWriter();

    void writeModel();
    void writeInstanceData();
    void warnOfBaseInstances();
    void saveDocument();
    /// After the save: the application elements that lack one gain an id attribute, and the instances take the ids
    /// that the document gives them.
    void numberInstanceIds();

private:
    /// The tags of an element, of its id, and of its attributes in their order.
    struct Tags {
        StringBase element;
        StringBase id;
        std::vector<StringBase> attributes;
    };

    /// One count runs over the instances of the whole store, in its order.
    void planIds();
    /// In the order of the document, which a reader gives them.
    std::vector<ToEntityKx*> numberedEntities() const;
    /// 0 for an instance that is not written.
    int32_t idOf(const ToInstKx* instance) const;
    StringBase escapeName(WideView name) const;

    void writeDocumentation();
    void writeEnumerations(DOMElement* applicationModel);
    void writeElement(DOMElement* applicationModel, const ElementPlan& plan);
    void writeAttribute(DOMElement* element, const AttributePlan& plan, WideView name);
    void writeRelation(DOMElement* element, const AttributePlan& plan);
    const StringBase* inverseOf(const ToAttributeKx& relation, ToEntityKx& target) const;
    /// The bounds that a reader gives an attribute derived from `base`: those of its own base model, which the store's
    /// need not be, when the store's came from a schema file.
    Kestrix::AttributeShape readersBounds(const ToAttributeKx& base);
    void writeAddedId(DOMElement* element, const ElementPlan& plan);

    void writeEntityInstances(DOMElement* instanceData, const ElementPlan& plan);
    void writeInstance(DOMElement* element, const ElementPlan& plan, const Tags& tags, const ToInstKx& instance);
    /// The id as the store holds it once the save has numbered it: the new number in place of the first value, and the
    /// rest of a list as it was.
    void writeId(DOMElement* element, const ElementPlan& plan, const ToInstKx& instance);
    static bool holdsKey(const ElementPlan& plan, const AttributePlan& attribute);
    static bool isReadersKey(const ElementPlan& plan, const AttributePlan& attribute);
    /// The values in the type in which the document declares them.
    ValueSequence asHeld(const AttributePlan& plan, ValueSequence values) const;
    /// The values in that type; one that has no form there becomes 0.
    ValueSequence inType(DataTypeCode type, ValueSequence values) const;
    /// The type in which the document declares an attribute's values.
    DataTypeCode documentTypeOf(ToAttributeKx& attribute) const;
    /// The values of an attribute in the form of the one that it takes the place of; throws a `ToIntMsgKx` for values
    /// that have none there.
    ValueSequence inInheritedForm(const AttributePlan& plan, const ToInstKx& instance, ValueSequence values) const;
    ValueSequence numberedIdList(const ToInstKx& instance, int32_t index) const;
    /// The references, where a reader finds each below the target that the document declares for them; throws a
    /// `ToIntMsgKx` naming an instance that it would not find there.
    ValueSequence reachable(const AttributePlan& plan, const ToInstKx& instance, ValueSequence values) const;
    void writeAttributeValues(DOMElement* element, ToAttributeKx& form, const ValueSequence& values);
    void writeReferences(DOMElement* element, const ValueSequence& references);
    void writeExternalReferences(DOMElement* element, const ValueSequence& strings);
    void writeInstanceAttributes(DOMElement* element, const ToInstKx& instance);
    /// A sequence without values keeps its type, so a reader makes it again.
    void writeValues(DOMElement* element, const StringBase& tag, DataTypeCode type, const ValueSequence& values);
    void appendBinaryValues(DOMElement* values, const ValueSequence& numbers);
    void addFilesEntry();
    /// Beside the file that the document's name leads to, and named after it.
    StringBase companionPath() const;
    ValueSequence readValues(const ToInstKx& instance, int32_t index) const;
    void writeColumnValues(DOMElement* element, const StringBase& tag, const ToInstKx& localColumn, int32_t index);
    /// The failure of a save that meets a time it cannot write, naming the instance and the attribute.
    ToIntMsgKx unwritableTime(const UnwritableTime& fault, const ToInstKx& instance, WideView attribute,
                              bool list) const;

    ToStructureKx& model_;
    const ExportOptions& options_;
    ILog& log_;
    XmlAttribute valueText_;
    /// The application elements that lack an id attribute, in the store's order.
    std::vector<GainedId> gainingId_;
    std::vector<ElementPlan> elements_;
    /// The id of each element's first instance.
    std::unordered_map<const ToEntityKx*, int32_t> firstIds_;
    bool escapeUsed_ = false;

    ov::platform::ReplacementSet files_;
    ov::platform::ReplacementFile& documentFile_;
    ov::IntrusivePtr<ov::util::file::bin::IFile> binaryFile_;
    ov::util::xml::DocumentPtr document_;
    DOMElement* root_ = nullptr;
    /// What a reader of the document builds as its base model; made when first asked for.
    std::unique_ptr<ToStructureKx> readersBaseModel_;
};

} // namespace ATFX
