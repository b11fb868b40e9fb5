/*
 * Translates status codes into short English texts by searching a fixed table. A code without an
 * entry gets a general text, so the lookup answers something for any value.
 */
#include "host/StatusMeaning.h"

#include <algorithm>

namespace tavhost {
namespace {

using enum Kestrix::cErrCodeKx;

// One row of the table. The view points to a string literal, so it stays valid for the whole
// program and callers may keep it.
struct Meaning {
    Kestrix::cErrCodeKx code;
    std::string_view text;
};

// The order of the rows has no effect on the result as long as each code stands here once; of two
// rows with the same code, the first would win. A code added to the enumeration without a row
// still compiles and is then shown as unknown. The texts are lower-case phrases without a full
// stop, and new ones should match.
constexpr Meaning kMeanings[] = {
    {Ok, "success"},
    {NotSupported, "the operation is not supported"},
    {BadAttributeIndex, "no attribute has this index"},
    {OutOfRange, "a position or count is out of range"},
    {BadSelectionMode, "no such selection mode"},
    {InstanceNotFound, "instance not found"},
    {Mismatch, "the data does not match its schema"},
    {WrongDataType, "a value does not fit its data type"},
    {MissingObject, "a required object is missing"},
    {InvalidObject, "an object is not valid here"},
    {WrongValueType, "a value has the wrong type"},
    {NotAvailable, "not available for this attribute"},
    {ValueUndefined, "a value is undefined"},
    {EnumerationError, "an enumeration or item is unknown or declared twice"},
    {UnclosedValueText, "a value lacks its closing parenthesis"},
    {NoStore, "no store was given"},
    {CannotCreateInstance, "an instance cannot be created"},
    {EntityNotFound, "element not found"},
    {SupertypeNotFound, "base element not found"},
    {SubtypeNotFound, "derived element not found"},
    {InvalidInstance, "the instance is not valid"},
    {AttributeNotFound, "attribute not found"},
    {NoChannel, "the attribute cannot hold values"},
    {UnknownBaseModel, "unknown base model"},
    {EntityHasInstances, "the element still has instances"},
    {InstanceFlagged, "the instance is selected"},
    {ModelChangeRefused, "the model cannot be built or changed this way"},
    {AlreadyPresent, "an element is declared twice"},
    {AttributeExists, "an attribute is declared twice"},
    {ResourceMissing, "a file cannot be created, or the host lacks a function"},
    {CannotOpenFile, "a file cannot be opened or written"},
    {Failed, "the file cannot be read or written"},
    {ReadFailed, "a file cannot be read"},
    {WriteFailed, "a file cannot be written"},
    {NumberTooLong, "a number is too long"},
    {FileOperationFailed, "a file is missing, incomplete or cannot be written"},
    {OutOfMemory, "out of memory"},
    {ReadOnly, "a file is read-only or may not be opened"},
    {NoFilterOperator, "a filter lacks an operator"},
    {NoFilter, "no filter was given"},
    {UnopenedParenthesis, "a filter closes a parenthesis that is not open"},
    {UnclosedParenthesis, "a filter leaves a parenthesis open"},
    {BadFilterExpression, "a filter is malformed"},
    {UnknownCode, "unknown operator or mode"},
    {NoConditionValue, "a filter condition has no value"},
};

} // namespace

// Neither throws nor allocates: ReadOnly, for instance, gives "a file is read-only or may not be
// opened".
std::string_view MeaningOf(Kestrix::cErrCodeKx code)
{
    // Compares only the code of each row, through the projection, and gives the end of the table
    // when none matches.
    const Meaning* found = std::ranges::find(kMeanings, code, &Meaning::code);
    return found != std::end(kMeanings) ? found->text : "unknown status";
}

} // namespace tavhost
