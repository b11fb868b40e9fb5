// The document's instance data, and the companion file.

#include "atfx/DataTypeNames.h"
#include "atfx/DomBuilder.h"
#include "atfx/Names.h"
#include "atfx/XAtfWriter.h"
#include "instances/Instance.h"
#include "model/Structure.h"
#include "plugin/hosttypes/Status.h"
#include "plugin/hosttypes/ValueBufferGuard.h"
#include "plugin/logging/Log.h"
#include "qkt/osdep/Path.h"

#include <cstring>
#include <tuple>

namespace ATFX {
namespace {

using namespace domHelper;
using ov::qkt::NumberText;
namespace bin = ov::util::file::bin;

constexpr char16_t kCompanionIdentifier[] = u"binFile";
constexpr char16_t kCompanionExtension[] = u".bin";

void appendNumberElement(DOMElement* parent, const XMLCh* name, uint64_t number)
{
    appendTextElement(parent, name, NumberText(number).wide().c_str());
}

/// ATF classic may declare as a number what the base model has as an enumeration. Empty when one is no item.
ValueSequence itemNames(ToAttributeKx& attribute, const ValueSequence& numbers)
{
    ValueSequence names;
    Kestrix::ValueBufferGuard guard(names, DataTypeCode::String, numbers.GetCount());
    if (Failed(attribute.owner().GetStructure().ConvertValues(guard.Buffer(), DataTypeCode::String, numbers.GetData(),
                                                              numbers.GetType(), numbers.GetCount(),
                                                              attribute.enumeration())))
        return {};
    guard.Commit(numbers.GetCount());
    return names;
}

/// Whether the text of a list of this form begins with the number its first value was converted from, as the reader
/// takes the key from there. The text of a time or of an item name does not.
bool showsKeyFirst(ToAttributeKx& form)
{
    const DataTypeCode type = form.type();
    return type == DataTypeCode::String || (IsNumberType(type) && !form.enumeration());
}

/// Instance attributes and value sequences are written inside the instances that hold them, and the store's name
/// maps with the model.
bool isWrittenElsewhere(const ToEntityKx& entity)
{
    using Kestrix::EntityCategory;
    const EntityCategory category = entity.category();
    return category == EntityCategory::InstanceAttribute || category == EntityCategory::ValueSequence ||
           category == EntityCategory::NameMap;
}

/// As a reader tells them, by the name without regard to case.
bool holdsExternalReferences(ToAttributeKx& attribute)
{
    return attribute.name() == attr::kExternalReferences && !attribute.IsSingleValued();
}

} // namespace

void XAtfWriter::writeInstanceData()
{
    warnOfBaseInstances();
    DOMElement* instanceData = appendElement(root_, tag::kInstanceData);
    for (const ElementPlan& element : elements_)
        if (element.entity->category() != Kestrix::EntityCategory::InstanceAttribute)
            writeEntityInstances(instanceData, element);
    if (binaryFile_)
        addFilesEntry();
}

/// A document holds instances of application elements only; those that a host made of a base element itself are
/// left out, and the log says so.
void XAtfWriter::warnOfBaseInstances()
{
    for (const auto& entity : model_.entities())
        if (entity->GetBaseEntity() == entity.get() && !isWrittenElsewhere(*entity) && !entity->instances().empty())
            log_.Warning() << "Base element '" << *entity << "' holds " << entity->instances().size()
                           << " instance(s), which are not saved: a document holds instances of application elements "
                              "only.\n";
}

void XAtfWriter::writeEntityInstances(DOMElement* instanceData, const ElementPlan& plan)
{
    const StringBase idTag = plan.id ? escapeName(plan.idName) : StringBase();
    Tags tags{escapeName(plan.entity->GetMappedName()), idTag, {}};
    for (const AttributePlan& attribute : plan.attributes)
        tags.attributes.push_back(escapeName(attribute.name()));
    for (const auto& instance : plan.entity->instances())
        writeInstance(appendElement(instanceData, tags.element.c_str()), plan, tags, *instance);
}

void XAtfWriter::writeInstance(DOMElement* element, const ElementPlan& plan, const Tags& tags, const ToInstKx& instance)
{
    if (plan.id)
        writeId(appendElement(element, tags.id.c_str()), plan, instance);

    for (const size_t position : plan.documentOrder) {
        const auto index = static_cast<int32_t>(position + 1);
        if (index > instance.GetAttributeCount())
            continue;
        const AttributePlan& attribute = plan.attributes[position];
        const StringBase& name = tags.attributes[position];
        // An instance without values of the id that a reader keys it by still needs the key.
        const bool key = isReadersKey(plan, attribute) && attribute.stored->name() == attr::kId;
        if (attribute.declared == plan.id || (instance.GetValueCountAt(index) == 0 && !key) ||
            attribute.stored->name() == attr::kInstanceAttributes || attribute.losesValues() ||
            lacksTarget(*attribute.declared))
            continue;
        const bool column = holdsColumnValues(attribute.form());
        try {
            if (column)
                writeColumnValues(element, name, instance, index);
            else if (holdsKey(plan, attribute))
                writeAttributeValues(appendElement(element, name.c_str()), attribute.form(),
                                     asHeld(attribute, numberedIdList(instance, index)));
            else if (attribute.inInheritedForm)
                writeAttributeValues(
                    appendElement(element, name.c_str()), attribute.form(),
                    reachable(attribute, instance, inInheritedForm(attribute, instance, readValues(instance, index))));
            else
                writeAttributeValues(appendElement(element, name.c_str()), attribute.form(),
                                     reachable(attribute, instance, asHeld(attribute, readValues(instance, index))));
        } catch (const UnwritableTime& fault) {
            throw unwritableTime(fault, instance, attribute.declared->GetMappedName(),
                                 column || !attribute.form().IsSingleValued());
        }
    }
    writeInstanceAttributes(element, instance);
}

/// An id list that the document declares as an attribute of its own, beside the id that it adds, or as the one by
/// whose name a reader takes it for the id (`isReadersKey`), whose first value then is the key that references find.
bool XAtfWriter::holdsKey(const ElementPlan& plan, const AttributePlan& attribute)
{
    if (attribute.stored->name() != attr::kId || !showsKeyFirst(attribute.form()))
        return false;
    return plan.inheritsAddedId() || isReadersKey(plan, attribute);
}

bool XAtfWriter::isReadersKey(const ElementPlan& plan, const AttributePlan& attribute)
{
    // Whether the element declares the list or inherits it, a reader keys its instances by it.
    return !plan.inheritsAddedId() && !attribute.form().IsSingleValued() && attribute.name().view() == attr::kId &&
           attribute.name() != plan.idName;
}

void XAtfWriter::writeId(DOMElement* element, const ElementPlan& plan, const ToInstKx& instance)
{
    const int32_t index = instance.GetEntity().FindAttributeIndex(attr::kId);
    const AttributePlan* planned =
        index > 0 && index <= static_cast<int32_t>(plan.attributes.size()) ? &plan.attributes[index - 1] : nullptr;
    // An id that the element declares again as one of its own, under another name, is written with that name: the id
    // keeps the form that the element above declares it in.
    const bool declaredAbove =
        planned && planned->declared != plan.id && !planned->isInherited() && planned->name() != plan.idName;
    // A reader gives an id declared with its base attribute the base's single number, whatever the store holds.
    ToAttributeKx& declared = planned && !plan.inheritsAddedId() && !declaredAbove ? planned->form() : *plan.id;
    if (index == 0 || declared.IsSingleValued() || declared.IsReference() || !showsKeyFirst(declared)) {
        appendText(element, NumberText(idOf(&instance)).wide().c_str());
        return;
    }
    ValueSequence values = numberedIdList(instance, index);
    if (declaredAbove) {
        values = inType(documentTypeOf(declared), std::move(values));
    } else if (planned) {
        if (planned->inInheritedForm)
            // The inherited list's form as a host sees it, then as the document holds that list.
            values = inInheritedForm(*planned, instance, std::move(values));
        values = asHeld(*planned, std::move(values));
    }
    writeAttributeValues(element, declared, values);
}

DataTypeCode XAtfWriter::documentTypeOf(ToAttributeKx& attribute) const
{
    for (const ElementPlan& element : elements_)
        if (element.entity == &attribute.owner())
            for (const AttributePlan& planned : element.attributes)
                if (planned.stored == &attribute)
                    return planned.heldAs.value_or(planned.form().type());
    return attribute.type();
}

ValueSequence XAtfWriter::asHeld(const AttributePlan& plan, ValueSequence values) const
{
    if (!plan.heldAs)
        return values;
    return inType(*plan.heldAs, std::move(values));
}

ValueSequence XAtfWriter::inType(DataTypeCode type, ValueSequence values) const
{
    const int32_t count = values.GetCount();
    if (values.GetType() == type || count == 0)
        return values;
    ValueSequence held;
    Kestrix::ValueBufferGuard guard(held, type, count);
    // A value that has no form in that type, such as a text that is no number, is written as the 0 that a host reads
    // there: the declaration could not hold it as it is, and a reader would refuse the whole list.
    std::memset(guard.Buffer(), 0, size_t{Kestrix::DataTypeElementSize(type)} * count);
    std::ignore = model_.ConvertValues(guard.Buffer(), type, values.GetData(), values.GetType(), count, nullptr);
    guard.Commit(count);
    return held;
}

ValueSequence XAtfWriter::inInheritedForm(const AttributePlan& plan, const ToInstKx& instance,
                                          ValueSequence values) const
{
    ToAttributeKx& form = plan.form();
    const DataTypeCode type = form.type();
    const int32_t count = values.GetCount();
    if (values.GetType() == type && (count <= 1 || !form.IsSingleValued()))
        return values;
    ValueSequence held;
    Kestrix::ValueBufferGuard guard(held, type, count);
    // Several values would be read as one text or number, which is none of them.
    if ((count > 1 && form.IsSingleValued()) ||
        Failed(
            model_.ConvertValues(guard.Buffer(), type, values.GetData(), values.GetType(), count, form.enumeration())))
        // Named by the id that the host knows it by: the save has not numbered it anew, and never will.
        throw writeFailure(cErrCodeKx::WrongDataType)
            << "The values of \"" << instance.GetEntity().GetMappedName() << "." << plan.stored->GetMappedName()
            << "\" in instance " << instance.GetId() << " cannot be saved: the document declares the attribute as \""
            << plan.name() << "\" of the element above, whose form they do not fit.";
    guard.Commit(count);
    return held;
}

ValueSequence XAtfWriter::reachable(const AttributePlan& plan, const ToInstKx& instance, ValueSequence values) const
{
    // A relation whose target the model never named has nothing to hold its values to.
    ToEntityKx* target = values.GetType() == DataTypeCode::Reference && plan.declared->IsReference()
                             ? plan.declared->GetReferenceTargetByIndex(1)
                             : nullptr;
    if (!target)
        return values;
    for (const ToInstKx* referred : values.Elements<ToInstKx*>()) {
        if (!referred || referred->GetEntity().DescendsFrom(target) || idOf(referred) == 0)
            continue;
        auto failure = writeFailure(cErrCodeKx::WrongDataType);
        failure << "The values of \"" << instance.GetEntity().GetMappedName() << "." << plan.stored->GetMappedName()
                << "\" in instance " << instance.GetId() << " cannot be saved: ";
        if (plan.isInherited())
            failure << "the document declares the relation as \"" << plan.name()
                    << "\" of the element above, whose form they do not fit: ";
        failure << "it leads to \"" << target->GetMappedName() << "\", where a reader finds no instance of \""
                << referred->GetEntity().GetMappedName() << "\".";
        throw failure;
    }
    return values;
}

ValueSequence XAtfWriter::numberedIdList(const ToInstKx& instance, int32_t index) const
{
    const DataTypeCode type = instance.GetDataTypeAt(index);
    const int32_t number = idOf(&instance);
    ValueSequence first;
    Kestrix::ValueBufferGuard guard(first, type, 1);
    if (Failed(model_.ConvertValues(guard.Buffer(), type, &number, DataTypeCode::Long, 1,
                                    instance.GetAttribute(index)->enumeration())))
        return readValues(instance, index);
    guard.Commit(1);
    if (instance.GetValueCountAt(index) <= 1)
        return first;
    ValueSequence values = readValues(instance, index);
    values.WriteRange(0, type, first.GetData(), 1);
    return values;
}

ToIntMsgKx XAtfWriter::unwritableTime(const UnwritableTime& fault, const ToInstKx& instance, WideView attribute,
                                      bool list) const
{
    return Kestrix::UnwritableTimeFailure(writeFailure(cErrCodeKx::Failed), fault, instance, attribute, list);
}

void XAtfWriter::writeAttributeValues(DOMElement* element, ToAttributeKx& form, const ValueSequence& values)
{
    const DataTypeCode type = values.GetType();
    if (type == DataTypeCode::Reference)
        return writeReferences(element, values);
    if (type == DataTypeCode::String && holdsExternalReferences(form))
        return writeExternalReferences(element, values);
    const ValueSequence names = form.enumeration() && IsNumberType(type) ? itemNames(form, values) : ValueSequence();
    valueText_.writeValues(element, form.IsSingleValued(), 0, names.GetCount() > 0 ? names : values);
}

ValueSequence XAtfWriter::readValues(const ToInstKx& instance, int32_t index) const
{
    ValueSequence values;
    if (const int32_t count = instance.GetValueCountAt(index); count > 0) {
        const DataTypeCode type = instance.GetDataTypeAt(index);
        Kestrix::ValueBufferGuard guard(values, type, count);
        if (const cErrCodeKx code = instance.GetValuesAt(index, 1, count, guard.Buffer(), type); Failed(code)) {
            // A file without them must not replace one that has them.
            log_.Error() << "Getting values of instance \"" << *instance.GetAttribute(index) << "\" failed!\n";
            throw code;
        }
        guard.Commit(count);
    }
    return values;
}

void XAtfWriter::writeColumnValues(DOMElement* element, const StringBase& tag, const ToInstKx& localColumn,
                                   int32_t index)
{
    // In ATF classic, an element below a local column keeps the values themselves.
    const bool own = localColumn.GetDataTypeAt(index) != DataTypeCode::Reference;
    const ToInstKx* sequence = own ? &localColumn : localColumn.ValueAt<ToInstKx*>(index).value_or(nullptr);
    if (!sequence)
        return;
    const int32_t values = own ? index : sequence->FindAttribute(attr::kValues);
    writeValues(element, tag, sequence->GetDataTypeAt(values), readValues(*sequence, values));
}

void XAtfWriter::writeReferences(DOMElement* element, const ValueSequence& references)
{
    StringBase ids;
    for (const ToInstKx* target : references.Elements<ToInstKx*>())
        if (const int32_t id = idOf(target))
            AppendAscii(ids.Append(ids.empty() ? u"" : u" "), NumberText(id).view());
    appendText(element, ids.c_str());
}

void XAtfWriter::writeExternalReferences(DOMElement* element, const ValueSequence& strings)
{
    constexpr size_t kParts = std::size(tag::kExternalReferenceParts);
    const std::span<const StringBase> parts = strings.Elements<StringBase>();
    if (parts.size() % kParts != 0)
        log_.Error() << "external_references should contain tuples containing always 3 elemnts!\n";
    // An incomplete last reference keeps its texts, with empty ones for the parts that it lacks.
    for (size_t first = 0; first < parts.size(); first += kParts) {
        DOMElement* reference = appendElement(element, tag::kExternalReference);
        for (size_t part = 0; part < kParts; ++part)
            appendSanitizedTextElement(reference, tag::kExternalReferenceParts[part],
                                       first + part < parts.size() ? parts[first + part] : StringBase());
    }
}

void XAtfWriter::writeInstanceAttributes(DOMElement* element, const ToInstKx& instance)
{
    const int32_t index = instance.FindAttribute(attr::kInstanceAttributes);
    if (instance.GetDataTypeAt(index) != DataTypeCode::Reference || instance.GetValueCountAt(index) == 0)
        return;
    const ValueSequence records = readValues(instance, index);
    DOMElement* list = appendElement(element, attr::kInstanceAttributes);
    for (const ToInstKx* record : records.Elements<ToInstKx*>()) {
        const WideView kind = record ? instAttrName(record->GetDataType(attr::kValues)) : WideView();
        if (kind.empty())
            continue;
        DOMElement* child = appendElement(list, kind.data());
        setAttribute(child, tag::kName, sanitized(record->Value<StringBase>(attr::kName).value_or(u"")).c_str());
        // The schema gives these elements plain text, so several strings have no form, and a text without a value
        // is written as the empty one that a reader makes of it.
        ValueSequence values = readValues(*record, record->FindAttribute(attr::kValues));
        if (values.GetCount() == 0 && record->GetDataType(attr::kValues) == DataTypeCode::String) {
            const StringBase empty;
            values = ValueSequence(DataTypeCode::String, 1, &empty);
        }
        try {
            valueText_.writeValues(child, true, 0, values);
        } catch (const UnwritableTime& fault) {
            throw unwritableTime(fault, instance, record->Value<StringBase>(attr::kName).value_or(u""), false);
        }
    }
}

void XAtfWriter::writeValues(DOMElement* element, const StringBase& tag, DataTypeCode type, const ValueSequence& values)
{
    if (type == DataTypeCode::Reference)
        throw cErrCodeKx::WrongValueType;
    const WideView kind = valuesElementName(dataTypeFromValueCode(type, false));
    if (kind.empty())
        return;
    DOMElement* child = appendElement(element, tag.c_str());
    if (options_.components && IsNumberType(type) && values.GetCount() > 0) {
        appendBinaryValues(child, values);
        return;
    }
    valueText_.writeValues(appendElement(child, kind.data()), false, 0, values);
}

StringBase XAtfWriter::companionPath() const
{
    return StringBase(WideView(files_.documentPath())) + kCompanionExtension;
}

void XAtfWriter::appendBinaryValues(DOMElement* values, const ValueSequence& numbers)
{
    if (!binaryFile_)
        binaryFile_ = bin::createCompanionFile(files_, companionPath(), bin::ByteOrder::LittleEndian);
    const bin::ChannelDescriptor& stored =
        binaryFile_
            ->createChannelWithValues(*valueCodeToBinType(numbers.GetType()), numbers.GetCount(), numbers.GetData(),
                                      bin::ByteOrder::FileDefault)
            .getDescriptor();

    DOMElement* component = appendElement(values, tag::kComponent);
    appendTextElement(component, tag::kIdentifier, kCompanionIdentifier);
    appendTextElement(component, tag::kDatatype, typespecName(dataTypeFromValueCode(numbers.GetType(), false)).data());
    appendNumberElement(component, tag::kLength, stored.count);
    appendNumberElement(component, tag::kInioffset, stored.startOffset);
    appendNumberElement(component, tag::kBlocksize, getValueSize(stored.datatype));
    appendNumberElement(component, tag::kValperblock, 1);
    appendNumberElement(component, tag::kValoffsets, 0);
}

void XAtfWriter::addFilesEntry()
{
    DOMElement* files = insertChildElement(root_, childElementByName(root_, tag::kApplicationModel), tag::kFiles);
    DOMElement* component = appendElement(files, tag::kComponent);
    appendTextElement(component, tag::kIdentifier, kCompanionIdentifier);
    const StringBase path = companionPath();
    appendSanitizedTextElement(component, tag::kFilename, ov::SplitPath(path).fileName());
}

} // namespace ATFX
