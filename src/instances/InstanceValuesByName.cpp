// A record's values, by attribute name.

#include "instances/Instance.h"

#include "instances/ValueConverter.h"
#include "model/Structure.h"

namespace Kestrix {
namespace {

/// Calls the operation's form by index; an absent name answers `AttributeNotFound`.
template <class Record, class Operation, class... Arguments>
cErrCodeKx ByName(Record& record, Operation operation, WideView name, Arguments... arguments)
{
    // FindAttribute answers 0 for an absent name, which is free for this use because attribute
    // indexes start at 1. The operation is not called then.
    const int32_t index = record.FindAttribute(name);
    return index != 0 ? (record.*operation)(index, arguments...) : cErrCodeKx::AttributeNotFound;
}

// Reduces GetMinMax to one number with no error code, so the kinds of failure differ only in the
// value returned.
double ExtremeOf(const ToInstKx& record, WideView name, bool greatest)
{
    double min = 0.0;
    double max = 0.0;
    const cErrCodeKx code = record.GetMinMax(name, 1, std::numeric_limits<int32_t>::max(), &min, &max);
    // An absent name passes this test and returns the undefined value that GetMinMax has put in
    // both results. An attribute that exists but is empty, or whose scan fails, gives 0.0, which
    // cannot be told from a real extreme of 0.
    if (code != cErrCodeKx::AttributeNotFound && (Failed(code) || record.GetLength(name) == 0))
        return 0.0;
    return greatest ? max : min;
}

} // namespace

ToChaHandleKx* ToInstKx::GetChannel(WideView name)
{
    // An absent name becomes index 0, which GetChannelAt refuses with null.
    return GetChannelAt(FindAttribute(name));
}

cErrCodeKx ToInstKx::ReleaseChannel(WideView name)
{
    return ByName(*this, &ToInstKx::ReleaseChannelAt, name);
}

int32_t ToInstKx::GetValueCount(WideView name) const
{
    // An absent name gives 0, the same answer as an attribute without values; callers that must
    // tell them apart need FindAttribute.
    return GetValueCountAt(FindAttribute(name));
}

int32_t ToInstKx::GetDefinedCount(WideView name) const
{
    return GetDefinedCountAt(FindAttribute(name));
}

int32_t ToInstKx::GetLength(WideView name) const
{
    return GetLengthAt(FindAttribute(name));
}

int32_t ToInstKx::GetSize(WideView name) const
{
    const int32_t index = FindAttribute(name);
    // The error code comes back in place of the size, so a caller has to compare the result with
    // AttributeNotFound before using it as one.
    return index != 0 ? GetSizeAt(index) : static_cast<int32_t>(cErrCodeKx::AttributeNotFound);
}

cErrCodeKx ToInstKx::SetChannelLength(WideView name, int32_t length)
{
    return ByName(*this, &ToInstKx::SetChannelLengthAt, name, length);
}

cErrCodeKx ToInstKx::InsertInChannel(WideView name, int32_t position, int32_t count)
{
    return ByName(*this, &ToInstKx::InsertInChannelAt, name, position, count);
}

cErrCodeKx ToInstKx::DeleteInChannel(WideView name, int32_t position, int32_t count)
{
    return ByName(*this, &ToInstKx::DeleteInChannelAt, name, position, count);
}

cErrCodeKx ToInstKx::GetValues(WideView name, int32_t start, int32_t count, void* buffer, DataTypeCode type) const
{
    return ByName(*this, &ToInstKx::GetValuesAt, name, start, count, buffer, type);
}

cErrCodeKx ToInstKx::GetDouble(double* value, int32_t position, WideView name) const
{
    return GetDoubleValues(name, value, position, 1);
}

cErrCodeKx ToInstKx::SetValues(WideView name, int32_t start, int32_t count, const void* buffer, DataTypeCode type)
{
    return ByName(*this, &ToInstKx::SetValuesAt, name, start, count, buffer, type);
}

cErrCodeKx ToInstKx::AddValue(WideView name, const void* value, DataTypeCode type)
{
    // An absent name answers AttributeNotFound before any free position is sought; the other codes
    // are those of AddValueAt.
    return ByName(*this, &ToInstKx::AddValueAt, name, value, type);
}

bool ToInstKx::IsDefined(WideView name, int32_t position) const
{
    return IsDefinedAt(FindAttribute(name), position);
}

void ToInstKx::SetUndefined(WideView name, int32_t position)
{
    // There is no result to report an absent name with: it becomes index 0, and the call relies on
    // the lookup by index finding no channel there.
    SetUndefinedAt(FindAttribute(name), position);
}

void ToInstKx::SetUndefinedAfter(WideView name, int32_t position)
{
    SetUndefinedAfterAt(FindAttribute(name), position);
}

cErrCodeKx ToInstKx::GetMinMax(WideView name, int32_t first, int32_t last, double* min, double* max) const
{
    *min = *max = GetModel().GetValueConverter().undefined().Of<double>();
    // Both results already hold the undefined value at this point, so an absent name leaves them
    // defined for the caller.
    const int32_t index = FindAttribute(name);
    if (index == 0)
        return cErrCodeKx::AttributeNotFound;
    // The range is cut to the positions that exist: with a length of 5, a request for -3 to 100
    // scans 1 to 5. This lets ExtremeOf pass the largest int32_t as the end. A first position
    // beyond the length reaches the scan as an empty range, with first greater than last.
    return values_.ScanMinMax(index, std::max(first, 1), std::min(last, GetLengthAt(index)), min, max);
}

double ToInstKx::GetMinimum(WideView name) const
{
    return ExtremeOf(*this, name, false);
}

double ToInstKx::GetMaximum(WideView name) const
{
    return ExtremeOf(*this, name, true);
}

} // namespace Kestrix
