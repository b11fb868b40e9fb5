/*
 * Turns the instance elements of a document into records of the store, in two passes over the same
 * elements. The first pass makes a record for each element, fills in its attributes and enters its
 * id in the index. The second resolves relations, which may name instances that stand later in the
 * document, and reads the values of local columns. Both share the meanings of the tags and the
 * list of records made, which is matched to the elements by position, so the passes must run once
 * each, in order, on the same `instance_data`.
 */
#include "atfx/InstanceReader.h"

#include "atfx/ComponentDeclarations.h"
#include "atfx/InstanceContent.h"
#include "atfx/InstanceIndex.h"
#include "atfx/Names.h"
#include "atfx/Records.h"
#include "atfx/ValueChecks.h"
#include "model/Structure.h"
#include "plugin/hosttypes/ValueSequence.h"
#include "plugin/logging/Log.h"
#include "qkt/LeadingInteger.h"

namespace ATFX {
namespace {

using namespace domHelper;
using Kestrix::EntityCategory;

/// What the element of an attribute holds.
enum class Content { Unknown, Text, Strings, ExternalReferences, InstanceAttributes, ColumnValues, Relation };

/// What a tag means inside the instances of one entity.
struct Field {
    /// As the document spells it, unescaped.
    StringBase name;
    Content content = Content::Unknown;
    // Null exactly when `content` is `Unknown`; `index` and `target` then hold their defaults and
    // mean nothing.
    ToAttributeKx* attribute = nullptr;
    int32_t index = 0;
    // The element whose instances a relation names; null for an attribute that is not a reference.
    ToEntityKx* target = nullptr;
    /// Its first value is the key by which relations find the instance.
    bool isId = false;
};

/// What a tag means inside `instance_data`.
struct InstanceKind {
    StringBase name;
    // Null when the model has no such element. Its elements still count, but each is reported and
    // makes no instance.
    ToEntityKx* entity = nullptr;
    // Keyed by the tag as the document has it. The first pass fills it, and the second only looks
    // up.
    ov::qkt::OrdinalMap<Field> fields;
    /// Of the elements with the tag.
    int32_t count = 0;
};

// The special targets are tested before the plain relation, because they are references as well
// and would otherwise be taken for one. A value sequence counts as column values only where the
// owner is a local column; from any other owner it is a relation. Without a target, only a list of
// strings is more than text.
Content contentOf(ToAttributeKx& attribute, const ToEntityKx* target)
{
    if (target && target->category() == EntityCategory::InstanceAttribute)
        return Content::InstanceAttributes;
    if (target && target->category() == EntityCategory::ValueSequence &&
        attribute.owner().category() == EntityCategory::LocalColumn)
        return Content::ColumnValues;
    if (target)
        return Content::Relation;
    if (attribute.type() == DataTypeCode::String && !attribute.IsSingleValued())
        return attribute.name() == attr::kExternalReferences ? Content::ExternalReferences : Content::Strings;
    return Content::Text;
}

// A name that the model lacks gives a field with nothing but that name, so the look-up is not
// repeated, yet every element with the tag can be reported.
Field describeField(ToEntityKx& entity, StringBase name)
{
    ToAttributeKx* attribute = Kestrix::AsStored(entity.FindAttributeByName(name));
    if (!attribute)
        return {.name = std::move(name)};
    ToEntityKx* target = attribute->IsReference() ? Kestrix::AsStored(attribute->GetReferenceTarget(nullptr)) : nullptr;
    const Content content = contentOf(*attribute, target);
    // An id that is a reference cannot serve as a key, since `addKey` reads it from text or from a
    // string child.
    const bool isId = attribute->name() == attr::kId && (content == Content::Text || content == Content::Strings);
    // The index is looked up by the attribute's own name, which need not be the spelling in the
    // document.
    return {std::move(name), content, attribute, entity.FindAttributeIndex(attribute->name()), target, isId};
}

class InstanceReader {
public:
    InstanceReader(const ReadContext& context, ComponentTable& components)
        : context_(context), log_(context.log), components_(components)
    {}

    /// The instance elements are read twice, in the same order: their attributes, then their relations.
    void readInstanceElements(const DOMElement* instanceData);
    void readInstanceRelations(const DOMElement* instanceData);

private:
    /// Each tag is looked up in the model once, however many elements have it.
    template <class Meaning, class Describe>
    Meaning& meaningOf(const DOMElement* element, ov::qkt::OrdinalMap<Meaning>& known, Describe describe)
    {
        const WideView tagName = element->getTagName();
        const auto found = known.find(tagName);
        if (found != known.end())
            return found->second;
        // The key is the raw tag and only the description sees the unescaped name, so later
        // look-ups need no unescaping.
        return known.emplace(tagName, describe(context_.unescapeName(tagName))).first->second;
    }

    InstanceKind& kindOf(const DOMElement* element)
    {
        return meaningOf(element, kinds_, [this](const StringBase& name) {
            return InstanceKind{name, context_.model.FindEntityByName(name), {}};
        });
    }
    /// Each entity makes room for as many records as the document has elements of it.
    void reserveRecords(const DOMElement* instanceData);
    void readInstanceElement(const DOMElement* element);
    ToInstKx* createInstance(const InstanceKind& kind);
    void readField(ToInstKx& instance, const Field& field, const DOMElement* element);
    /// A list of strings has the key in its first string.
    void addKey(ToInstKx& instance, const Field& field, const DOMElement* element);
    void readText(ToInstKx& instance, const Field& field, const DOMElement* element);
    void readRelation(ToInstKx& instance, const Field& field, const DOMElement* element);

    const ReadContext& context_;
    ILog& log_;
    ComponentTable& components_;
    ov::qkt::OrdinalMap<InstanceKind> kinds_;
    // Filled in the first pass and searched only in the second, as the index sorts its entries
    // once, at the first search.
    InstanceIndex index_;
    /// What each instance element made, null where it made none. Relations wait for all of them.
    std::vector<ToInstKx*> instances_;
    // Scratch list of `readRelation`, kept as a member so that its memory is reused from one
    // relation to the next.
    std::vector<ToInstKx*> references_;
};

void InstanceReader::readInstanceElements(const DOMElement* instanceData)
{
    reserveRecords(instanceData);
    for (const DOMElement* element : ChildElements(instanceData))
        readInstanceElement(element);
}

// Counting the elements also enters every tag in `kinds_`, so the calls of `kindOf` that follow
// only look up.
void InstanceReader::reserveRecords(const DOMElement* instanceData)
{
    size_t total = 0;
    for (const DOMElement* element : ChildElements(instanceData)) {
        ++kindOf(element).count;
        ++total;
    }
    instances_.reserve(total);
    for (const auto& [tag, kind] : kinds_) {
        // Elements of an unknown or abstract entity are counted too, but no room is made for them.
        if (kind.entity && !kind.entity->IsAbstract()) {
            kind.entity->ReserveInstances(kind.count);
            index_.reserve(*kind.entity, kind.count);
        }
    }
}

void InstanceReader::readInstanceElement(const DOMElement* element)
{
    InstanceKind& kind = kindOf(element);
    ToInstKx* instance = createInstance(kind);
    // Null is stored too: the second pass takes one entry per element, and a gap would pair every
    // later element with the wrong instance.
    instances_.push_back(instance);
    if (!instance)
        return;

    // The entity cannot be null here, as `createInstance` returns null without one. The function
    // is called only for the first child with a given tag.
    const auto describe = [&kind](StringBase name) { return describeField(*kind.entity, std::move(name)); };
    for (const DOMElement* child : ChildElements(element))
        readField(*instance, meaningOf(child, kind.fields, describe), child);
    // Waits until all children are read, so that the check sees every attribute that this pass
    // stores. The column's values are not there yet; they come with the second pass.
    if (kind.entity->category() == EntityCategory::LocalColumn && !context_.options.skipLocalColumnCheck)
        checkSequenceRepresentation(log_, *instance);
}

ToInstKx* InstanceReader::createInstance(const InstanceKind& kind)
{
    if (!kind.entity) {
        log_.Error() << "Entity \"" << kind.name
                     << "\" does not exist in model so we are not able to instanciate it!\n";
        return nullptr;
    }
    ToInstKx* instance = createRecord(*kind.entity);
    if (!instance)
        log_.Error() << "Unable to create instance of entity type '" << kind.name << "'!\n";
    return instance;
}

void InstanceReader::readField(ToInstKx& instance, const Field& field, const DOMElement* element)
{
    // The id is entered as a key and then also stored like any other attribute by the switch.
    if (field.isId)
        addKey(instance, field, element);
    switch (field.content) {
    case Content::Unknown:
        log_.Error() << "Attribute \"" << field.name << "\" does not exist in DataModel on Entity \""
                     << instance.GetEntity() << "\"!\n";
        return;
    case Content::Text:
        return readText(instance, field, element);
    case Content::Strings:
        return storeStringSequence(context_, instance, field.index, element);
    case Content::ExternalReferences:
        return readExternalReferences(log_, instance, field.index, element);
    case Content::InstanceAttributes:
        return readInstanceAttributes(context_, instance, *field.attribute, element);
    // Left for `readInstanceRelations`, when every instance exists and every id is in the index.
    case Content::ColumnValues:
    case Content::Relation:
        return;
    }
}

void InstanceReader::addKey(ToInstKx& instance, const Field& field, const DOMElement* element)
{
    // The text of the whole list would not do as a key, so a list gives the text of its string
    // child instead.
    const ElementText text(field.content == Content::Strings ? childElementByName(element, tag::kString) : element);
    // The length, not the value, tells whether a number was read, so an id of 0 is a valid key.
    // Without a number the instance stays in the store, but no relation can find it.
    if (const auto id = ov::qkt::ReadLeadingInteger<int64_t>(WideView(text.c_str())); id.length != 0)
        index_.add(instance, id.value);
}

void InstanceReader::readText(ToInstKx& instance, const Field& field, const DOMElement* element)
{
    const ElementText text(element);
    // The declared type of the attribute decides how the text is read, not anything in the
    // document.
    ValueSequence values = context_.valueText.readValuesToStore(text.view(), field.attribute->type(), *field.attribute);
    storeValues(log_, instance, field.index, values);
}

void InstanceReader::readInstanceRelations(const DOMElement* instanceData)
{
    auto instance = instances_.begin();
    for (const DOMElement* element : ChildElements(instanceData)) {
        // Moves on before the null check, so an element that made no instance still uses up its
        // entry. If the second of three failed, the third still gets entry 2, counted from 0.
        ToInstKx* const created = *instance++;
        if (!created)
            continue;
        // Needs no check for a missing entry, because the first pass entered the tag of each
        // element.
        const InstanceKind& kind = kinds_.find(WideView(element->getTagName()))->second;
        for (const DOMElement* child : ChildElements(element)) {
            // Found for the same reason: where an instance was made, `readInstanceElement` has
            // given every child tag a meaning.
            const Field& field = kind.fields.find(WideView(child->getTagName()))->second;
            // Relations and column values are all that is left to do; the other kinds were stored,
            // or reported as unknown, in the first pass. A component child means that the values
            // are declared there rather than written in the element.
            if (field.content == Content::Relation)
                readRelation(*created, field, child);
            else if (field.content != Content::ColumnValues)
                continue;
            else if (const DOMElement* component = childElementByName(child, tag::kComponent))
                readComponentDeclaration(context_, *created, component, components_);
            else
                readInstanceValues(context_, *created, *field.attribute, child);
        }
    }
}

void InstanceReader::readRelation(ToInstKx& instance, const Field& field, const DOMElement* element)
{
    const ElementText text(element);
    ValueTextReader ids = context_.valueText.reader(text.c_str(), DataTypeCode::LongLong);
    references_.clear();
    // Takes one id at a time until the reader gives no more, so the length of the list need not be
    // known.
    for (int64_t id = 0; ids.read(&id, 1) != 0;) {
        // The target is never null here, since `contentOf` gives `Relation` only with one. An id
        // that is not found is reported and dropped while the others are kept: "3 4 9" without an
        // instance 9 leaves two references.
        if (ToInstKx* reference = index_.find(*field.target, id)) {
            references_.push_back(reference);
        } else {
            log_.Error() << "[" << instance.GetEntity().GetInternalName() << ":" << field.name
                         << "]:Reference with ID \"" << id << "\" in entity \"" << *field.target << "\" not found!\n";
        }
    }
    // Judges the number of instances found, not the number of ids in the text. If the check fails,
    // nothing of the relation is stored.
    if (checkValueCount(log_, "Relation", *field.attribute, references_.size()))
        storeAll(instance, field.index, references_);
}

} // namespace

// The reader lives for this call only, so the index and the tag meanings go with it. The records
// stay in the store, and `components` is the caller's.
void readInstances(const ReadContext& context, const DOMElement* instanceData, ComponentTable& components)
{
    InstanceReader reader(context, components);
    reader.readInstanceElements(instanceData);
    reader.readInstanceRelations(instanceData);
}

} // namespace ATFX
