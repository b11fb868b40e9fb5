/*
 * Carries values read from a document into an instance, respelling and checking them on the way.
 * `storeStringSequence` gathers strings from an element and passes them to `storeValues`, which
 * tries one way of storing after another until one accepts the values. What is wrong with the
 * values goes to the log, while a failed call to the store inside the fallbacks throws.
 * `checkSequenceRepresentation` stands apart: it works on a column whose values are already set
 * and rewrites them.
 */
#include "atfx/ValueChecks.h"

#include "atfx/DataTypeNames.h"
#include "atfx/Names.h"
#include "atfx/Records.h"
#include "instances/ChannelHandle.h"
#include "model/Entity.h"
#include "plugin/hosttypes/ValueBufferGuard.h"
#include "plugin/hosttypes/ValueSequenceBuffer.h"
#include "plugin/logging/Log.h"

#include <algorithm>

namespace ATFX {
namespace {

constexpr WideView kRepresentation = u"sequence_representation";
constexpr WideView kParameters = u"generation_parameters";

StringBase booleanItem(WideView text)
{
    // Any other text comes back as it is, so "true" stays "true".
    return text == u"1" ? u"true" : text == u"0" ? u"false" : text;
}

ValueSequence splitIntoTokens(const XmlAttribute& valueText, const DOMElement* element)
{
    // The reader keeps a pointer into this text, so the text must live until the last token is
    // copied.
    const domHelper::ElementText text(element);
    ValueTextReader reader = valueText.reader(text.c_str(), DataTypeCode::String);
    const int32_t count = reader.countValues();
    ValueSequence tokens;
    if (count != 0) {
        Kestrix::ValueBufferGuard guard(tokens, DataTypeCode::String, count);
        // `copyToken` appends to its argument, and the reader moves on by one token with each
        // call.
        for (StringBase& token : std::span(guard.Buffer<StringBase>(), count))
            reader.copyToken(token);
        guard.Commit(count);
    }
    return tokens;
}

/// An empty text that is no item marks an undefined position, and must not cost a list its other items.
bool storeItemsAroundGaps(ToInstKx& instance, int32_t index, const ValueSequenceBase& values)
{
    const ToAttributeKx& attribute = *instance.GetAttribute(index);
    if (!attribute.enumeration() || !attribute.IsAggregate() || values.GetType() != DataTypeCode::String)
        return false;
    const std::span<const StringBase> items = values.Elements<StringBase>();
    const auto isStorable = [&](const StringBase& item) {
        return item.empty() || attribute.enumeration()->HasItemName(item);
    };
    // All items are checked before the first one is stored, so an unknown name makes this function
    // give up without having changed the instance.
    if (!std::ranges::all_of(items, isStorable))
        return false;
    // Positions count from 1. Of the items "a", "" and "b", positions 1 and 3 are set and position
    // 2 is not touched. A list of empty items stores nothing and still counts as done.
    for (int32_t position = 1; position <= values.GetCount(); ++position) {
        if (const StringBase& item = items[position - 1]; !item.empty())
            ThrowIfFailed(instance.SetValuesAt(index, position, 1, &item, DataTypeCode::String));
    }
    return true;
}

/// What the store holds for an item number that names no item, as the reader of ATF classic makes it.
constexpr WideView kUnnamedItem = u"UNDEFINED";

/// Items among which that text stands are kept, that text as it is, so that a document saved from such a store reads
/// back as it was saved.
bool storeUnnamedItems(ILog& log, ToInstKx& instance, int32_t index, const ValueSequenceBase& values)
{
    ToAttributeKx& attribute = *instance.GetAttribute(index);
    IEnumKx* enumeration = attribute.enumeration();
    if (!enumeration || values.GetType() != DataTypeCode::String)
        return false;
    const std::span<const StringBase> items = values.Elements<StringBase>();
    const auto isUnnamed = [](const StringBase& item) { return item.view() == kUnnamedItem; };
    const auto isStorable = [&](const StringBase& item) {
        return isUnnamed(item) || item.empty() || enumeration->HasItemName(item);
    };
    Kestrix::ToChaHandleKx* channel = instance.GetChannelAt(index);
    // The special text must occur at least once. Otherwise the values failed for another reason,
    // which the caller reports.
    if (!channel || std::ranges::none_of(items, isUnnamed) || !std::ranges::all_of(items, isStorable))
        return false;
    for (int32_t position = 1; position <= values.GetCount(); ++position) {
        const StringBase& item = items[position - 1];
        // The text that names no item goes through the channel, the real items through the
        // instance, and empty ones are passed over.
        if (isUnnamed(item))
            ThrowIfFailed(channel->SetValue(position, item));
        else if (!item.empty())
            ThrowIfFailed(instance.SetValuesAt(index, position, 1, &item, DataTypeCode::String));
    }
    log.Warning() << "Attribute '" << attribute << "' holds " << kUnnamedItem
                  << ", which names no item of its enumeration.\n";
    return true;
}

} // namespace

ILogOut& attributeError(ILog& log, const char* noun, IAttributeKx& attribute)
{
    // The line is left open: the caller adds the rest of the message and the line break.
    return log.Error() << noun << " '" << *attribute.GetEntity() << "." << attribute << "' ";
}

bool checkValueCount(ILog& log, const char* noun, ToAttributeKx& attribute, size_t count)
{
    // Only an empty element answers false. Several values for a single-valued attribute are
    // logged, but the answer is true and the caller still tries to store them.
    if (count == 0)
        attributeError(log, noun, attribute) << "contains no values! In this case the xml tag should be omitted!\n";
    else if (count > 1 && attribute.IsSingleValued())
        attributeError(log, noun, attribute) << "is scalar but contains a multiple values in the data section! \n";
    return count != 0;
}

bool normalizeEnumValues(IAttributeKx& attribute, ValueSequenceBase& values)
{
    IEnumKx* enumeration = attribute.GetEnumeration();
    if (!enumeration || values.GetCount() == 0 || values.GetType() != DataTypeCode::String)
        return false;
    const StringBase name = enumeration->GetName();
    // The name of the enumeration picks the function, and null means that its items need no
    // respelling.
    const auto respell = name == kDatatypeEnum ? dataTypeScalarName : name.view() == kBoolEnum ? booleanItem : nullptr;
    if (!respell)
        return false;
    // The strings are replaced in place, so the caller's own sequence changes.
    for (StringBase& value : std::span(static_cast<StringBase*>(values.GetData()), values.GetCount()))
        value = respell(value);
    return true;
}

void storeValues(ILog& log, ToInstKx& instance, int32_t index, ValueSequenceBase& values)
{
    ToAttributeKx& attribute = *instance.GetAttribute(index);
    normalizeEnumValues(attribute, values);
    // The ways of storing run from strict to lenient, and the first success ends the chain. An
    // empty sequence skips them and the warning too, as `checkValueCount` has already logged it.
    if (checkValueCount(log, "Attribute", attribute, values.GetCount()) && !storeAll(instance, index, values) &&
        !storeItemsAroundGaps(instance, index, values) && !storeUnnamedItems(log, instance, index, values))
        log.Warning() << "Attribute '" << attribute << "' could not be set because of some data conflict!\n";
}

void storeStringSequence(const ReadContext& context, ToInstKx& instance, int32_t index, const DOMElement* element)
{
    ToAttributeKx& attribute = *instance.GetAttribute(index);
    ValueSequenceBuffer strings;
    context.valueText.readValueRange(element, attribute, 0, XmlAttribute::kAll, strings);
    // The element's own text is split only when no strings were found and the attribute has an
    // enumeration: "red green" then gives two items. For other attributes, a space may belong to
    // the text.
    if (strings.GetCount() == 0 && attribute.enumeration()) {
        ValueSequence items = splitIntoTokens(context.valueText, element);
        strings.Swap(items);
    }
    storeValues(context.log, instance, index, strings);
}

void checkSequenceRepresentation(ILog& log, ToInstKx& column)
{
    const StringBase representation = column.Value<StringBase>(kRepresentation).value_or(StringBase());
    if (representation.empty()) {
        log.Error() << "Attribute 'sequence_representation' contains no values!!\n";
        return;
    }
    const bool external = representation == u"raw_linear_calibrated_external";
    // Only the two calibrated forms have something to fold. Any other representation stays as it
    // is.
    if (!external && representation != u"raw_linear_calibrated")
        return;

    const std::optional offset = column.Value<double>(kParameters, 1);
    const std::optional factor = column.Value<double>(kParameters, 2);
    const std::optional calibration = column.Value<double>(kParameters, 3);
    if (!offset || !factor || !calibration) {
        log.Error() << "Attribute 'generation_parameters' is not set. Three values required!!\n";
        return;
    }
    // Parameters 2, 3 and 10 become 20 and 30, since (2 + 3x) * 10 is 20 + 30x.
    const double folded[] = {*offset * *calibration, *factor * *calibration};
    column.SetDoubleValues(kParameters, folded, 1, std::size(folded));
    // Parameters and representation must change together, as folded parameters under the old name
    // would be calibrated again. Under the new name, a second call returns early and changes
    // nothing.
    column.SetStringValue(kRepresentation, external ? u"raw_linear_external" : u"raw_linear");
}

} // namespace ATFX
