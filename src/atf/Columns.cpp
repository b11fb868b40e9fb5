/*
 * Finds the local columns of a store and settles whether each needs its value sequence beside its
 * generation parameters. `NormalizeColumns` changes the store: it fills in representations and
 * linear parameters and deletes sequences that this makes redundant. `SequenceToWrite` makes the
 * same comparison without changing anything, so it also covers columns that had their parameters
 * from the start. Positions of values and parameters count from 1.
 */
#include "atf/Columns.h"

#include "atf/ReadLog.h"
#include "instances/Instance.h"
#include "model/BaseNames.h"
#include "model/Structure.h"

#include <algorithm>
#include <unordered_set>

namespace Kestrix::atf {
namespace {

constexpr WideView kImplicitConstant = u"implicit_constant";
constexpr WideView kImplicitLinear = u"implicit_linear";
constexpr WideView kCalibrated[] = {u"raw_linear_calibrated", u"raw_linear_calibrated_external"};
constexpr int32_t kCalibrationParameters = 3;

StringBase RepresentationOf(const ToInstKx& column)
{
    // A missing value becomes the model's undefined text, so callers compare texts and need no
    // case for an absent one.
    return column.Value<StringBase>(names::kSequenceRepresentation).value_or(column.GetModel().UndefinedString());
}

ToInstKx* SequenceOf(const ToInstKx& column)
{
    const int32_t index = column.FindAttribute(names::kValues);
    if (column.GetDataTypeAt(index) != DataTypeCode::Reference)
        return nullptr;
    return column.ValueAt<ToInstKx*>(index).value_or(nullptr);
}

bool HoldsNumbers(const ToInstKx& sequence)
{
    return IsNumberType(sequence.GetDataType(names::kValues));
}

// Compares value n with parameter n, starting at the end. With the parameters 10 and 2, the
// sequence 10, 2 matches, while 10, 2, 2 fails at once at position 3, where a value meets no
// parameter. A shorter sequence can match too, as parameters beyond its end are not looked at.
bool RepeatsParameters(const ToInstKx& sequence, const ToInstKx& column)
{
    // An empty one says that the column has no values, which the parameters do not.
    if (sequence.GetValueCount(names::kValues) == 0)
        return false;
    for (int32_t position = sequence.GetValueCount(names::kValues); position > 0; --position) {
        if (sequence.Value<double>(names::kValues, position) !=
            column.Value<double>(names::kGenerationParameters, position))
            return false;
    }
    return HoldsNumbers(sequence);
}

void DefineRepresentation(ToInstKx& column)
{
    const ToAttributeKx* attribute = column.GetEntity().FindStoredAttribute(names::kSequenceRepresentation);
    if (!attribute || attribute->type() != DataTypeCode::String)
        return;
    const StringBase representation = RepresentationOf(column);
    // The literal text UNDEFINED counts as undefined as well. The new value is in lower case where
    // the attribute has an enumeration, and in capitals where it is a plain string.
    if (representation == u"UNDEFINED" || representation == column.GetModel().UndefinedString())
        column.SetStringValue(names::kSequenceRepresentation, attribute->enumeration() ? u"explicit" : u"EXPLICIT");
}

/// Answers whether the column has gained its parameters.
bool TakeLinearParameters(ToInstKx& column, const ToInstKx& sequence)
{
    if (RepresentationOf(column) != kImplicitLinear ||
        column.GetDataType(names::kGenerationParameters) != DataTypeCode::Double ||
        column.GetValueCount(names::kGenerationParameters) > 0 || !HoldsNumbers(sequence))
        return false;
    // A sequence with a single value offers no step, and the column then stays as it is.
    const std::optional start = sequence.Value<double>(names::kValues, 1);
    const std::optional step = sequence.Value<double>(names::kValues, 2);
    if (!start || !step)
        return false;
    const double parameters[] = {*start, *step};
    // A refused write answers false, so the caller does not release the sequence.
    return !Failed(column.SetDoubleValues(names::kGenerationParameters, parameters, 1, std::size(parameters)));
}

} // namespace

bool IsLocalColumn(const ToEntityKx& entity)
{
    return entity.DescendsFrom(entity.GetStructure().FindEntityByName(names::kLocalColumn));
}

std::vector<ToInstKx*> AllColumns(const ToStructureKx& model)
{
    std::vector<ToInstKx*> columns;
    for (const auto& entity : model.entities()) {
        if (entity->instances().empty() || !IsLocalColumn(*entity))
            continue;
        for (const auto& column : entity->instances())
            columns.push_back(column.get());
    }
    return columns;
}

void NormalizeColumns(ToStructureKx& model)
{
    // Deletion waits until all columns have been seen, since a later one may still use a sequence
    // that an earlier one released. Such a sequence lands in both collections and is kept.
    std::vector<ToInstKx*> released;
    std::unordered_set<const ToInstKx*> spared;
    for (ToInstKx* column : AllColumns(model)) {
        DefineRepresentation(*column);
        ToInstKx* sequence = SequenceOf(*column);
        // The order matters: the comparison needs the parameters that the column has just gained.
        // A column that had parameters before takes the other branch and keeps its sequence.
        if (sequence && TakeLinearParameters(*column, *sequence) && RepeatsParameters(*sequence, *column)) {
            ThrowIfFailed(column->ReleaseChannel(names::kValues));
            released.push_back(sequence);
        } else {
            // This may insert null for a column without a sequence, which changes nothing, as
            // `released` holds no null.
            spared.insert(sequence);
        }
    }
    // This also drops the repeats of a sequence that several columns have released.
    std::erase_if(released, [&](const ToInstKx* sequence) { return !spared.insert(sequence).second; });
    ThrowIfFailed(model.DeleteRecords(released));
}

void LogColumnsAnAtfxLoadLogs(const ToStructureKx& model, ReadLog& log)
{
    for (const ToInstKx* column : AllColumns(model)) {
        const StringBase representation = RepresentationOf(*column);
        if (representation.empty() || representation == column->GetModel().UndefinedString()) {
            log.Error("\n*** ERROR: Attribute 'sequence_representation' contains no values!! ***\n");
            continue;
        }
        if (std::ranges::none_of(kCalibrated, [&](WideView calibrated) { return representation == calibrated; }))
            continue;
        for (int32_t position = 1; position <= kCalibrationParameters; ++position) {
            if (!column->Value<double>(names::kGenerationParameters, position)) {
                log.Error("\n*** ERROR: Attribute 'generation_parameters' is not set. Three values required!! ***\n");
                // The first missing parameter ends the search, so a column that lacks all three is
                // still logged once.
                break;
            }
        }
    }
}

const ToInstKx* SequenceToWrite(const ToInstKx& column)
{
    const ToInstKx* sequence = SequenceOf(column);
    const StringBase representation = RepresentationOf(column);
    const bool isImplicit = representation == kImplicitConstant || representation == kImplicitLinear;
    // An implicit constant column with the parameter 5 needs no sequence if that is just 5. With
    // 5, 5 the second value has no parameter to match, so the sequence is written.
    return sequence && isImplicit && RepeatsParameters(*sequence, column) ? nullptr : sequence;
}

} // namespace Kestrix::atf
