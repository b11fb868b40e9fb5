/*
 * Turns both ways of declaring file-based values into rows of one component table; the bytes
 * themselves are read later by loadBinaryComponents. Each route builds an ATFComponent record,
 * makes an empty value sequence of the record's type, links it to the local column and appends
 * both to the table. The element route adds one row per call, while the instance route can gather
 * several records in one row and so remembers which sequences it made. That second route follows
 * relations between instances, so it has to run once these are resolved.
 */
#include "atfx/ComponentDeclarations.h"

#include "atfx/Names.h"
#include "atfx/Records.h"
#include "model/Structure.h"
#include "plugin/hosttypes/Status.h"
#include "plugin/hosttypes/ValueSequence.h"
#include "plugin/logging/Log.h"
#include "qkt/LeadingInteger.h"

namespace ATFX {
namespace {

using namespace domHelper;

/// The sequence that now waits for the record at the end of the table, or null.
ToInstKx* createComponentValueHolder(const ReadContext& context, ToInstKx& column, ATFComponent record,
                                     ComponentTable& table)
{
    // The type comes from this first record, so the caller must have set it before.
    ToInstKx* sequence = createValueSequence(context.model, record.type.code, u"Binary Component", context.log);
    if (!sequence)
        return nullptr;
    if (!linkValueSequence(column, *sequence))
        context.log.Warning() << "BulkData could not be added to the instance\n";
    // The row has to go to the end, since Attacher takes table.size() - 1 as its place.
    table.push_back({sequence, {std::move(record)}});
    return sequence;
}

const StringBase& declaredFile(const ReadContext& context, const StringBase& identifier)
{
    const auto file = context.componentFiles.find(identifier);
    if (file != context.componentFiles.end())
        return file->second;
    const StringBase fault =
        u"Component <identifier>" + identifier + u"</identifier> was not defined in <files> section";
    context.log.Error() << fault << " of the atf xml file! The values of this local column are not accessible!\n";
    throw readFailure(cErrCodeKx::Failed) << fault << ".";
}

// An empty text counts as missing and gives `whenMissing`, while a written 0 stays 0.
int64_t childNumber(const DOMElement* component, const XMLCh* name, int64_t whenMissing)
{
    const StringBase text = childText(component, name);
    return text.empty() ? whenMissing : ov::qkt::Atoi64(text);
}

std::vector<int64_t> readValueOffsets(const XmlAttribute& valueText, const DOMElement* element)
{
    // Without the element there is one offset of 0. An element without numbers gives an empty list
    // instead, which the loader refuses.
    if (!element)
        return {0};
    const ValueSequence values = valueText.readValues(elementText(element).get(), DataTypeCode::LongLong);
    // The span points into `values`, so the numbers are copied out before that object is
    // destroyed.
    const std::span<const int64_t> offsets = values.Elements<int64_t>();
    return {offsets.begin(), offsets.end()};
}

void readLayout(const ReadContext& context, const DOMElement* component, ATFComponent& record)
{
    record.length = childNumber(component, tag::kLength, 0);
    record.iniOffset = childNumber(component, tag::kInioffset, 0);
    // The default needs `record.type`, which must be set before the call. Together with one value
    // per block it describes values without gaps: for eight-byte doubles, each block is 8 bytes
    // long and holds one value.
    record.blockSize = childNumber(component, tag::kBlocksize, DataTypeElementSize(record.type.code));
    record.valPerBlock = childNumber(component, tag::kValperblock, 1);
    record.valOffsets = readValueOffsets(context.valueText, childElementByName(component, tag::kValoffsets));

    const int64_t offsets = std::ssize(record.valOffsets);
    // A single offset may stand with any number of values per block. With several, the list
    // decides: three offsets and a valperblock of 2 are logged and read as 3 values per block.
    if (offsets > 1 && offsets != record.valPerBlock) {
        context.log.Error() << "External component valoffsets contains " << offsets
                            << " entries witch differs from valperblock (" << record.valPerBlock
                            << ") which is not allowed! valperblock is set to number of entries in valoffsets! "
                               "(6.2.41 USING EXTERNAL FILE COMPONENTS FOR MEASUREMENT DATA)\n";
        record.valPerBlock = offsets;
    }
}

/// The base model gives this attribute 32 bits, so a larger offset has arrived as the limit.
int64_t startOffsetOf(const ToInstKx& component)
{
    const int32_t index = component.FindAttribute(u"start_offset");
    const int64_t offset = component.ValueAt<int64_t>(index).value_or(0);
    // An offset of 3000000000 arrives as 2147483647 and would silently point to the wrong bytes. A
    // true offset of exactly that size cannot be told apart and is refused too. An attribute of
    // another type than Long is not limited in this way, so there the number stands.
    if (offset == std::numeric_limits<int32_t>::max() && component.GetDataTypeAt(index) == DataTypeCode::Long)
        throw readFailure(cErrCodeKx::OutOfRange) << "The start_offset of an external component exceeds 32 bits!";
    return offset;
}

ATFComponent recordOf(const ReadContext& context, const ToInstKx& component)
{
    // A missing number becomes 0 here, for the block size and the values per block as well.
    const auto number = [&](WideView name) { return component.Value<int64_t>(name).value_or(0); };
    ATFComponent record;
    if (const std::optional typespec = component.Value<StringBase>(u"value_type"))
        record.type = typespecFromName(*typespec, context.log);
    if (const std::optional fileName = component.Value<StringBase>(u"filename_url"))
        record.fileName = context.makeComponentPathAbsolute(*fileName);
    record.length = number(u"component_length");
    record.iniOffset = startOffsetOf(component);
    record.blockSize = number(u"block_size");
    record.valPerBlock = number(u"valuesperblock");
    record.valOffsets = {number(u"value_offset")};
    record.ordinal = number(u"ordinal_number");
    return record;
}

// One object serves all entities of a run, so components of the same column that belong to
// different entities still end up in one row.
class Attacher {
public:
    Attacher(const ReadContext& context, ComponentTable& table) : context_(context), table_(table) {}

    void attachInstancesOf(ToEntityKx& entity)
    {
        // An index of 0 means that the entity lacks the relation; its instances are then skipped
        // as a whole.
        const int32_t columnIndex = entity.FindAttributeIndex(u"local_column");
        if (columnIndex == 0) {
            context_.log.Warning() << "External Component '" << entity << "' has no relation to localcolumn!\n";
            return;
        }
        for (const auto& component : entity.instances()) {
            if (ToInstKx* column = component->ValueAt<ToInstKx*>(columnIndex).value_or(nullptr))
                attach(*component, *column);
        }
    }

private:
    void attach(const ToInstKx& component, ToInstKx& column)
    {
        // Of three components of one column, the first finds no sequence and makes row n; the next
        // two find that sequence in `rows_` and add their records to row n. A sequence that is not
        // in `rows_` came from elsewhere and is left alone. The lookup may be done with null,
        // because null is not entered as a key.
        const ToInstKx* sequence = column.Value<ToInstKx*>(attr::kValues).value_or(nullptr);
        if (const auto row = rows_.find(sequence); row != rows_.end())
            table_[row->second].records.push_back(recordOf(context_, component));
        else if (sequence)
            context_.log.Warning() << "Want to attach component to local column which already has a value sequence!\n";
        else if (ToInstKx* holder = createComponentValueHolder(context_, column, recordOf(context_, component), table_))
            rows_[holder] = table_.size() - 1;
    }

    const ReadContext& context_;
    ComponentTable& table_;
    /// Where the table has the sequences made here. Only these take further records.
    std::unordered_map<const ToInstKx*, size_t> rows_;
};

} // namespace

void readComponentDeclaration(const ReadContext& context, ToInstKx& column, const DOMElement* component,
                              ComponentTable& table)
{
    const StringBase identifier = childText(component, tag::kIdentifier);
    if (identifier.empty()) {
        context.log.Error() << "Component without identifier found in file!\n";
        return;
    }
    ATFComponent record;
    record.fileName = declaredFile(context, identifier);
    record.type = typespecFromName(childText(component, tag::kDatatype), context.log);
    // The text is tested, because readLayout would turn a missing length into 0. Returning here
    // leaves the column without a sequence and the table without a row.
    if (childText(component, tag::kLength).empty()) {
        context.log.Error() << "External component without length!\n";
        return;
    }
    record.description = childText(component, tag::kDescription);
    readLayout(context, component, record);
    createComponentValueHolder(context, column, std::move(record), table);
}

void attachExternalComponents(const ReadContext& context, ComponentTable& table)
{
    const ToEntityKx* base = context.model.FindEntityByName(u"aoexternalcomponent");
    if (!base)
        return;
    Attacher attacher(context, table);
    for (ToEntityKx* entity : base->Descendants())
        attacher.attachInstancesOf(*entity);
}

} // namespace ATFX
